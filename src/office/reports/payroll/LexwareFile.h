#pragma once

#include "office/reports/payroll/PayrollFile.h"

// Lexware lohn+gehalt's ASCII import of variable wage data, Windows-1252, CR LF, no header:
// one line per employee, wage type and month with year, month, personnel number, wage type
// and value, separated by semicolons, a decimal comma ("2026;3;123;1000;160,00"). Lexware's
// import dialog maps the five fields in this order once.
class LexwareFile : public PayrollFile
{
public:
    explicit LexwareFile(PayrollSettings::Values settings);

    void check(const PayrollData &data) const override;
    QByteArray render(const PayrollData &data) const override;
    QStringList untransferred(const PayrollData &data) const override;
    QString defaultName(const QDate &month) const override;

private:
    PayrollSettings::Values m_settings;
};
