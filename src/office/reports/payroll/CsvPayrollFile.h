#pragma once

#include "office/reports/payroll/PayrollFile.h"

// Our own file: every figure of the month in a column of its own, the names of the columns
// in the first line (Payroll::header), as the report's CSV is written (UTF-8 with byte
// order mark, semicolons, CR LF). Needs no setting and takes every employee, with or without
// a personnel number.
class CsvPayrollFile : public PayrollFile
{
public:
    void check(const PayrollData &data) const override;
    QByteArray render(const PayrollData &data) const override;
    QString defaultName(const QDate &month) const override;
};
