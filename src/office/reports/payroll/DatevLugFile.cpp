/*
 * Uses the same settings and the same check as the LODAS file, but writes a plainer layout. A
 * first line holds the consultant, the client and the month. Then each line of
 * PayrollMovements::of gives one record with the personnel number, the wage type and the value in
 * the field for its unit. untransferred returns the movements' leftovers.
 */
#include "office/reports/payroll/DatevLugFile.h"

#include "office/reports/Payroll.h"

#include <utility>

DatevLugFile::DatevLugFile(PayrollSettings::Values settings)
    : m_settings(std::move(settings))
{
}

void DatevLugFile::check(const PayrollData &data) const
{
    PayrollMovements::requireDatev(m_settings);
    PayrollMovements::requireNumbers(data, PayrollSettings::datevPersonnelDigits);
}

QByteArray DatevLugFile::render(const PayrollData &data) const
{
    // For March 2026 the first line is "<consultant>;<client>;03/2026".
    QStringList lines {QStringLiteral("%1;%2;%3")
                           .arg(m_settings.consultant, m_settings.client,
                                data.month.toString(QStringLiteral("MM/yyyy")))};
    for (const PayrollMovement &movement : PayrollMovements::of(data, m_settings).lines) {
        // An hours value goes in the third field and any other unit's value in the fourth, with
        // the other field left empty. An hours value of 160,00 gives "123;1000;160,00;".
        const bool hours = movement.figure.unit == PayrollSettings::Figure::Unit::Hours;
        lines << QStringLiteral("%1;%2;%3;%4")
                     .arg(movement.row->personalnummer, movement.wageType,
                          hours ? movement.value() : QString(),
                          hours ? QString() : movement.value());
    }
    return Windows1252::document(lines);
}

QStringList DatevLugFile::untransferred(const PayrollData &data) const
{
    return PayrollMovements::of(data, m_settings).untransferred;
}

QString DatevLugFile::defaultName(const QDate &month) const
{
    return QStringLiteral("DATEV_LuG_%1.txt").arg(month.toString(QStringLiteral("yyyy-MM")));
}
