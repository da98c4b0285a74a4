#pragma once

#include "office/reports/payroll/PayrollFile.h"

// DATEV LODAS's ASCII import of movement data (Bewegungsdaten), Windows-1252, CR LF:
//
//   [Allgemein]             Ziel=LODAS, Version_SST=1.0, BeraterNr, MandantenNr,
//                           Datumsformat=TT/MM/JJJJ, Feldtrennzeichen=;, Zahlenkomma=,,
//                           Stringbegrenzer=", Kommentarzeichen=*
//   [Satzbeschreibung]      record 10 of table u_lod_bwd_buchung_standard: the period
//                           (abrechnung_zeitraum, the month's first day), the processing key
//                           (bs_nr: 1 hours, 2 days), the personnel number (pnr), the
//                           company's own wage type (la_eigene) and the value (bs_wert_butab)
//   [Bewegungsdaten]        one line per employee, wage type and month: "10;01/03/2026;1;
//                           123;1000;160,00;"
//
// The processing keys are the usual ones; a tax adviser whose LODAS expects others changes
// them in the record description, not in the lines.
class DatevLodasFile : public PayrollFile
{
public:
    explicit DatevLodasFile(PayrollSettings::Values settings);

    void check(const PayrollData &data) const override;
    QByteArray render(const PayrollData &data) const override;
    QStringList untransferred(const PayrollData &data) const override;
    QString defaultName(const QDate &month) const override;

private:
    PayrollSettings::Values m_settings;
};
