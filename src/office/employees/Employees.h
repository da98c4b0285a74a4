#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVector>

#include <optional>

struct Employee
{
    int id = 0;
    QString vorname;
    QString nachname;
    QString logon;

    // "Vorname Nachname", as the clock shows it.
    QString name() const;
    // The name of the employee a record names by maid: this one's, or, where no employee
    // has that ID (this one is empty), "(kein Mitarbeiter mit ID 7)".
    QString nameFor(int maid) const;
};

// What keeps a text from being stored as a name, a login name, a remark or a reason.
struct TextProblem
{
    enum Kind {
        ControlCharacter, // a tab or a line break would also break a one-a-line listing
        DirectionCharacter, // turns the text around as it is shown (U+202E and its kin)
        TooLong, // more characters than the column holds, or than the clock reads
        BlankAtEnd, // login names never begin or end with blanks: it would match nobody
    };
    Kind kind;
    qsizetype length = 0; // characters, as the engines count them
    qsizetype limit = 0;
    char32_t character = 0; // the character refused
};

namespace Employees {

// By name as German readers look names up (namesInOrder), or by ID.
enum class Order { ByName, ById };

// How a German dictionary orders two texts, an umlaut with its vowel, whatever the case:
// negative, zero or positive, as a comes before, with or after b.
int collate(const QString &a, const QString &b);
// Whether a comes before b by name: last name, first name, each collated, then the ID.
bool namesInOrder(const Employee &a, const Employee &b);

// Every employee, by last and first name, or by ID.
QVector<Employee> all(const QSqlDatabase &db, Order order = Order::ByName);

// What keeps a text of any length from being stored: a control character (an escape
// sequence, a line break, a tab, U+0001) or one that sets the direction of writing
// (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069). Names, remarks and reasons follow
// this one rule.
std::optional<TextProblem> characterProblem(const QString &text);
// What keeps a text of at most `limit` characters from being stored: a character refused as
// above, or its length.
std::optional<TextProblem> textProblem(const QString &text, int limit);
// A text as it may be printed, in a terminal or a listing with a column per tab: each
// character that characterProblem refuses written as its code ("<U+001B>"). For texts stored
// before they were refused, or by hand.
QString printable(const QString &text);
// The same for a first or last name.
std::optional<TextProblem> nameProblem(const QString &name);
// The same for a login name, which the clock must be able to read and match.
std::optional<TextProblem> logonProblem(const QString &logon);

// A problem said of its subject ("Der Anmeldename", or a front end's own name for its input,
// such as "--logon"), with the text it is about.
QString problemText(const QString &subject, const QString &text, const TextProblem &problem);

// Refuses (Failure) a login name that an employee has, other than the one with the ID
// `except`: the clock finds nobody by a login name that two employees share.
void requireLogonFree(const QSqlDatabase &db, const QString &logon,
                      std::optional<int> except = std::nullopt);
// The one employee with this login name; throws Failure when there is none or more.
Employee byLogon(const QSqlDatabase &db, const QString &logon);
// Reads id, vorname, nachname and logon, in this order, from the query's column first on.
// Throws Failure for an ID the clock cannot hold.
Employee fromQuery(const QSqlQuery &query, int first = 0);

} // namespace Employees

// The company's personnel numbers: digits without a leading zero, at most
// TextLimits::personnelNumberLength of them; where DATEV takes the payroll files, at most
// `most` (five).
namespace PersonnelNumbers {

// What keeps a number from being stored, in words for the office ("Die Personalnummer
// '12a' ..."); none where it fits.
std::optional<QString> problem(const QString &number, std::optional<int> most = std::nullopt);

} // namespace PersonnelNumbers
