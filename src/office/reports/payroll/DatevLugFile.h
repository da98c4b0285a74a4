#pragma once

#include "office/reports/payroll/PayrollFile.h"

// DATEV Lohn und Gehalt's ASCII import of movement data, Windows-1252, CR LF. The first line
// names the consultant, the client and the month ("1234567;12345;03/2026"); then one line per
// employee, wage type and month with four fields: personnel number, wage type, hours, days
// ("123;1000;160,00;" or "123;1200;;2,5"), the unit that does not apply left empty. Lohn und
// Gehalt reads it by a record description the tax adviser sets up once (the office guide shows
// it): field 1 Personalnummer, 2 Lohnart, 3 Stunden, 4 Tage, the first line as the header.
class DatevLugFile : public PayrollFile
{
public:
    explicit DatevLugFile(PayrollSettings::Values settings);

    void check(const PayrollData &data) const override;
    QByteArray render(const PayrollData &data) const override;
    QStringList untransferred(const PayrollData &data) const override;
    QString defaultName(const QDate &month) const override;

private:
    PayrollSettings::Values m_settings;
};
