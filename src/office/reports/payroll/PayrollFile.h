#pragma once

#include "office/accountdb/PayrollSettings.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

struct PayrollData;
struct PayrollRow;

// The files payroll takes the month in: our own CSV, and the ASCII imports of DATEV LODAS,
// DATEV Lohn und Gehalt and Lexware lohn+gehalt. The layouts of the other programs follow
// what their import dialogs are known to take; the office guide says which fields a tax
// adviser may have to map.
enum class PayrollFormat { Csv, DatevLodas, DatevLug, Lexware };

namespace PayrollFormats {

// "csv", "lodas", "lug", "lexware": the command line's words.
QString key(PayrollFormat format);
std::optional<PayrollFormat> fromKey(const QString &key);
// "DATEV LODAS" and so on, as the window offers them.
QString title(PayrollFormat format);
// The formats the company has set up: the CSV always, DATEV's with the consultant's and the
// client's number, Lexware's with a wage type.
QVector<PayrollFormat> setUp(const PayrollSettings::Values &settings);

} // namespace PayrollFormats

// A figure of an employee's month under the company's wage type.
struct PayrollMovement
{
    const PayrollRow *row = nullptr;
    PayrollSettings::Figure figure;
    QString wageType;
    qint64 amount = 0; // seconds, or half days

    // "7,50" hours, or "2,5" days.
    QString value() const;
};

namespace PayrollMovements {

// The figure of the month in its unit (seconds or half days).
qint64 amount(const PayrollRow &row, const QString &figureKey);

// Every figure that is not zero, employee by employee (as the rows), figure by figure (as
// PayrollSettings::figures); those without a wage type left out and named in `untransferred`
// ("Sonntagsstunden (50 %) bei 2 Mitarbeitern").
struct List
{
    std::vector<PayrollMovement> lines;
    QStringList untransferred;
};
List of(const PayrollData &data, const PayrollSettings::Values &settings);

// Refuses (Failure) rows a file keyed by personnel numbers cannot take: an employee without
// one, one with more than `most` digits, two employees with the same number in the month.
void requireNumbers(const PayrollData &data, std::optional<int> most);
// Refuses (Failure) a DATEV file without the consultant's and the client's numbers.
void requireDatev(const PayrollSettings::Values &settings);

} // namespace PayrollMovements

// One format's writer.
class PayrollFile
{
public:
    virtual ~PayrollFile() = default;

    // Refuses (Failure), naming the employee and the value, what the target cannot take. The
    // export asks before anything is settled.
    virtual void check(const PayrollData &data) const = 0;
    virtual QByteArray render(const PayrollData &data) const = 0;
    // The figures the file leaves out for want of a wage type.
    virtual QStringList untransferred(const PayrollData &data) const;
    // "Lohnabrechnung_2026-03.csv", "DATEV_LODAS_2026-03.txt".
    virtual QString defaultName(const QDate &month) const = 0;

    static std::unique_ptr<PayrollFile> make(PayrollFormat format,
                                             const PayrollSettings::Values &settings);
};

namespace Windows1252 {

// The text in Windows-1252, or none where a character has no place there.
std::optional<QByteArray> encode(const QString &text);
// The lines, each ended by CR LF, in Windows-1252; refuses (Failure) a character that has no
// place there, naming the line.
QByteArray document(const QStringList &lines);

} // namespace Windows1252
