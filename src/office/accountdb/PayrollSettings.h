#pragma once

#include "office/account/AccountInput.h"
#include "office/common/ChangeContext.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <map>
#include <optional>
#include <utility>

// What the payroll files need of the company: the DATEV consultant's and client's numbers
// (Beraternummer, Mandantennummer) and the wage type (Lohnart) under which each figure goes
// to payroll. Kept in the table Lohnexport, a key and its digits a row, every change audited
// with its reason. A figure without a wage type is not written to the DATEV and Lexware
// files; their export lists it as not transferred.
namespace PayrollSettings {

// A figure payroll can take, by its key on the command line ("stunden", "nacht25",
// "urlaub-tage").
struct Figure
{
    enum class Unit { Hours, Days };
    QString key;
    QString label; // "Arbeitsstunden", "Urlaubstage"
    Unit unit = Unit::Hours;
    std::optional<AbsenceKind> absence = std::nullopt; // the days of this kind
};

// Every figure, in the order the files and the dialog list them: hours worked, overtime
// (the month's positive Saldo), the five surcharge windows, then the days of each kind of
// absence that is taken by the day.
const QVector<Figure> &figures();
std::optional<Figure> figure(const QString &key);

// Stored keys in Lohnexport.
QString consultantKey(); // "Beraternummer"
QString clientKey(); // "Mandantennummer"
QString wageTypeKey(const QString &figureKey); // "Lohnart stunden"

// The most digits a personnel number may have where DATEV takes the files.
constexpr int datevPersonnelDigits = 5;

struct Values
{
    QString consultant; // empty: none
    QString client;
    std::map<QString, QString> wageTypes; // figure key -> wage type, set ones only

    // DATEV's files need both numbers.
    bool datevSetUp() const { return !consultant.isEmpty() && !client.isEmpty(); }
    // Lexware's file needs a wage type.
    bool lexwareSetUp() const { return !wageTypes.empty(); }
    QString wageType(const QString &figureKey) const;
};

Values load(const QSqlDatabase &db);

// What keeps a value from being stored, in words for the office; none where it fits:
// a Beraternummer has 4 to 7 digits, a Mandantennummer 1 to 5, a wage type 1 to 4, none
// with a leading zero.
std::optional<QString> consultantProblem(const QString &text);
std::optional<QString> clientProblem(const QString &text);
std::optional<QString> wageTypeProblem(const QString &figureKey, const QString &text);

// One change: a stored key and its new value (empty: taken away).
struct Change
{
    QString key;
    QString value;
};

// Makes the changes in one transaction with the reason, each checked as above first
// (Failure). Returns each key's value before, in the order given; a change that changes
// nothing is left out of the transaction but returned.
QVector<std::pair<Change, QString>> change(const QSqlDatabase &db, const ChangeContext &context,
                                           const QVector<Change> &changes, const QString &reason);

} // namespace PayrollSettings
