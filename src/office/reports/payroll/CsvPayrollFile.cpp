/*
 * Passes rendering and naming to Payroll. check accepts any data, so this format never refuses an
 * export.
 */
#include "office/reports/payroll/CsvPayrollFile.h"

#include "office/reports/Payroll.h"

void CsvPayrollFile::check(const PayrollData &) const { }

QByteArray CsvPayrollFile::render(const PayrollData &data) const
{
    return Payroll::render(data);
}

QString CsvPayrollFile::defaultName(const QDate &month) const
{
    return Payroll::defaultName(month);
}
