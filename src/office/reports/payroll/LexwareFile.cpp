/*
 * Writes the Lexware import. check refuses rows without a personnel number or with a duplicate
 * one, and sets no length limit. render turns each movement from PayrollMovements::of into one
 * semicolon line and encodes the lines as Windows-1252 with CR LF. untransferred reports the
 * figures that the same list left out.
 */
#include "office/reports/payroll/LexwareFile.h"

#include "office/reports/Payroll.h"

#include <utility>

LexwareFile::LexwareFile(PayrollSettings::Values settings)
    : m_settings(std::move(settings))
{
}

void LexwareFile::check(const PayrollData &data) const
{
    PayrollMovements::requireNumbers(data, std::nullopt);
}

QByteArray LexwareFile::render(const PayrollData &data) const
{
    QStringList lines;
    // Year and month go out as plain numbers without a leading zero, so March gives "3".
    const QString year = QString::number(data.month.year());
    const QString month = QString::number(data.month.month());
    for (const PayrollMovement &movement : PayrollMovements::of(data, m_settings).lines)
        lines << QStringLiteral("%1;%2;%3;%4;%5")
                     .arg(year, month, movement.row->personalnummer, movement.wageType,
                          movement.value());
    return Windows1252::document(lines);
}

QStringList LexwareFile::untransferred(const PayrollData &data) const
{
    return PayrollMovements::of(data, m_settings).untransferred;
}

QString LexwareFile::defaultName(const QDate &month) const
{
    return QStringLiteral("Lexware_%1.txt").arg(month.toString(QStringLiteral("yyyy-MM")));
}
