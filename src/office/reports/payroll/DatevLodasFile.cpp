/*
 * Keeps the payroll settings given at construction and uses them in every step. check needs the
 * DATEV settings and the employees' personnel numbers. render writes LODAS's header sections and
 * then one record per line of PayrollMovements::of. untransferred returns what those movements
 * leave out. render and untransferred each compute the movements afresh from the same data and
 * settings. render does not call check itself.
 */
#include "office/reports/payroll/DatevLodasFile.h"

#include "office/reports/Payroll.h"

#include <utility>

DatevLodasFile::DatevLodasFile(PayrollSettings::Values settings)
    : m_settings(std::move(settings))
{
}

// The digit count that personnel numbers must fit comes from
// PayrollSettings::datevPersonnelDigits.
void DatevLodasFile::check(const PayrollData &data) const
{
    PayrollMovements::requireDatev(m_settings);
    PayrollMovements::requireNumbers(data, PayrollSettings::datevPersonnelDigits);
}

QByteArray DatevLodasFile::render(const PayrollData &data) const
{
    // The period is the month's date in the TT/MM/JJJJ form the header declares: March 2026 gives
    // "01/03/2026".
    const QString period = data.month.toString(QStringLiteral("dd/MM/yyyy"));
    QStringList lines {
        QStringLiteral("[Allgemein]"),
        QStringLiteral("Ziel=LODAS"),
        QStringLiteral("Version_SST=1.0"),
        QStringLiteral("BeraterNr=%1").arg(m_settings.consultant),
        QStringLiteral("MandantenNr=%1").arg(m_settings.client),
        QStringLiteral("Datumsformat=TT/MM/JJJJ"),
        QStringLiteral("Feldtrennzeichen=;"),
        QStringLiteral("Zahlenkomma=,"),
        QStringLiteral("Stringbegrenzer=\""),
        QStringLiteral("Kommentarzeichen=*"),
        QString(),
        QStringLiteral("* Bewegungsdaten %1").arg(data.month.toString(QStringLiteral("MM/yyyy"))),
        QStringLiteral("[Satzbeschreibung]"),
        QStringLiteral("10;u_lod_bwd_buchung_standard;abrechnung_zeitraum#bwd;bs_nr#bwd;"
                       "pnr#bwd;la_eigene#bwd;bs_wert_butab#bwd;"),
        QString(),
        QStringLiteral("[Bewegungsdaten]"),
    };
    for (const PayrollMovement &movement : PayrollMovements::of(data, m_settings).lines) {
        // Hours take processing key 1 and every other unit takes 2.
        const int key = movement.figure.unit == PayrollSettings::Figure::Unit::Hours ? 1 : 2;
        // The fields follow the order in [Satzbeschreibung], ending with a semicolon:
        // "10;01/03/2026;1;123;1000;160,00;".
        lines << QStringLiteral("10;%1;%2;%3;%4;%5;")
                     .arg(period, QString::number(key), movement.row->personalnummer,
                          movement.wageType, movement.value());
    }
    return Windows1252::document(lines);
}

QStringList DatevLodasFile::untransferred(const PayrollData &data) const
{
    return PayrollMovements::of(data, m_settings).untransferred;
}

QString DatevLodasFile::defaultName(const QDate &month) const
{
    return QStringLiteral("DATEV_LODAS_%1.txt").arg(month.toString(QStringLiteral("yyyy-MM")));
}
