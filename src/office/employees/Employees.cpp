/*
 * Checks, orders and reads the employees kept in mitarbeiter, and checks the company's personnel
 * numbers. Every read goes through select, which adds a where clause and an order to one query and
 * turns each row into an Employee with fromQuery. When the order is by name, all sorts again in
 * memory with one German collator that is shared under a lock. Text checks look at characters
 * first (characterProblem), then at length in code points, and login names also at blanks at
 * either end. problemText turns any of these problems into an office message.
 */
#include "office/employees/Employees.h"

#include "data/Database.h"
#include "data/Failure.h"
#include "data/IntegerValue.h"
#include "data/TextLimits.h"

#include <QCollator>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

QString Employee::name() const
{
    return QStringLiteral("%1 %2").arg(vorname, nachname);
}

QString Employee::nameFor(int maid) const
{
    return id != 0 ? name() : QStringLiteral("(kein Mitarbeiter mit ID %1)").arg(maid);
}

namespace Employees {

namespace {

// Refuses the listed direction marks and any character of category Other_Control, such as a tab
// (U+0009) or an escape (U+001B).
bool refused(char32_t c)
{
    const bool direction = c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
    return direction || QChar::category(c) == QChar::Other_Control;
}

// "U+202E", as character tables name a character.
QString codeOf(char32_t c)
{
    // Writes the code point in upper-case hex, padded to four digits: 0x1B gives "U+001B". Code
    // points above 0xFFFF keep their five or six digits, so 0x1F600 gives "U+1F600".
    return QStringLiteral("U+")
        + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// The where text is put into the SQL as it stands and must start with a space, as in " where
// logon=?". Values go in only as bindings. ByName here gives the engine's byte order, which
// callers sort again.
QVector<Employee> select(const QSqlDatabase &db, const QString &where, const QVariantList &bindings,
                         Order order = Order::ByName)
{
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select id, vorname, nachname, logon from mitarbeiter%1 order by %2")
            .arg(where,
                 order == Order::ById ? QStringLiteral("id")
                                      : QStringLiteral("nachname, vorname, id")),
        bindings);
    QVector<Employee> result;
    while (query.next())
        result.append(fromQuery(query));
    return result;
}

} // namespace

int collate(const QString &a, const QString &b)
{
    // The engines compare names by their bytes, which puts "Özdemir" after "Weber": a German
    // reader looks an umlaut up with its vowel. The window sorts on its own thread while its
    // worker reads employees, so the one collator is shared under a lock: a thread_local one
    // corrupts the heap when a MinGW-built worker thread ends and destroys it.
    static QMutex lock;
    // Built once, on the first call, by the static initialisation.
    static const QCollator german = [] {
        QCollator collator(QLocale(QLocale::German, QLocale::Germany));
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    const QMutexLocker locker(&lock);
    return german.compare(a, b);
}

bool namesInOrder(const Employee &a, const Employee &b)
{
    // Last name, first name, then the ID, so that two of the same name keep one order.
    if (const int last = collate(a.nachname, b.nachname))
        return last < 0;
    if (const int first = collate(a.vorname, b.vorname))
        return first < 0;
    return a.id < b.id;
}

QVector<Employee> all(const QSqlDatabase &db, Order order)
{
    QVector<Employee> employees = select(db, QString(), {}, order);
    // Only ByName is sorted again, because the engine's order puts umlauts after z. ById keeps the
    // query's order.
    if (order == Order::ByName)
        std::sort(employees.begin(), employees.end(), namesInOrder);
    return employees;
}

QString problemText(const QString &subject, const QString &text, const TextProblem &problem)
{
    switch (problem.kind) {
    case TextProblem::ControlCharacter:
        return QStringLiteral("%1 enthält ein Steuerzeichen (Tabulator, Zeilenumbruch)")
            .arg(subject);
    case TextProblem::DirectionCharacter:
        return QStringLiteral("%1 enthält ein Steuerzeichen der Schreibrichtung (%2)")
            .arg(subject, codeOf(problem.character));
    case TextProblem::TooLong:
        return QStringLiteral("%1 hat %2 Zeichen; erlaubt sind höchstens %3")
            .arg(subject)
            .arg(problem.length)
            .arg(problem.limit);
    // Falls through to the return below, so this message is the only one that quotes the text
    // itself.
    case TextProblem::BlankAtEnd:
        break;
    }
    return QStringLiteral("%1 '%2' beginnt oder endet mit Leerraum; ein Anmeldename tut das nie")
        .arg(subject, text);
}

std::optional<TextProblem> characterProblem(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (!refused(c))
            continue;
        // The first refused character decides the problem. The direction marks are of category
        // Format, not Other_Control, so they become DirectionCharacter.
        TextProblem problem {QChar::category(c) == QChar::Other_Control
                                 ? TextProblem::ControlCharacter
                                 : TextProblem::DirectionCharacter};
        problem.character = c;
        return problem;
    }
    return std::nullopt;
}

QString printable(const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    // When no character is refused, the text is returned as it is, with no copy built.
    if (std::none_of(characters.begin(), characters.end(), [](uint c) { return refused(c); }))
        return text;
    QString shown;
    for (const char32_t c : characters) {
        if (refused(c))
            shown += QLatin1Char('<') + codeOf(c) + QLatin1Char('>');
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

std::optional<TextProblem> textProblem(const QString &text, int limit)
{
    if (const std::optional<TextProblem> problem = characterProblem(text))
        return problem;
    // Characters as the engines count them, not UTF-16 units.
    const qsizetype length = text.toUcs4().size();
    // A character outside the Basic Multilingual Plane counts as one here, though QString::size
    // gives two for it.
    if (length > limit)
        return TextProblem {TextProblem::TooLong, length, limit};
    return std::nullopt;
}

std::optional<TextProblem> nameProblem(const QString &name)
{
    return textProblem(name, TextLimits::nameLength);
}

std::optional<TextProblem> logonProblem(const QString &logon)
{
    if (const auto problem = textProblem(logon, TextLimits::longestLogonName))
        return problem;
    // Runs only after the character checks pass, so a tab at the end is reported as
    // ControlCharacter, not BlankAtEnd. " max" fails here.
    if (logon.trimmed() != logon)
        return TextProblem {TextProblem::BlankAtEnd};
    return std::nullopt;
}

void requireLogonFree(const QSqlDatabase &db, const QString &logon, std::optional<int> except)
{
    // except leaves out the employee's own row, so that employee keeping their own login name is
    // not refused. Only the first holder is named in the message.
    const QVector<Employee> holders = except
        ? select(db, QStringLiteral(" where logon=? and id<>?"), {logon, *except})
        : select(db, QStringLiteral(" where logon=?"), {logon});
    if (!holders.isEmpty())
        throw Failure(QStringLiteral("Den Anmeldenamen '%1' hat schon %2 (ID %3)")
                          .arg(logon, holders.first().name(), QString::number(holders.first().id)));
}

Employee fromQuery(const QSqlQuery &query, int first)
{
    // Reads the columns first to first+3; the ID goes through IntegerValue::toInt32, which throws
    // for a value outside 32 bits.
    return Employee {IntegerValue::toInt32(query.value(first), QStringLiteral("id")),
                     query.value(first + 1).toString(), query.value(first + 2).toString(),
                     query.value(first + 3).toString()};
}

Employee byLogon(const QSqlDatabase &db, const QString &logon)
{
    const QVector<Employee> found = select(db, QStringLiteral(" where logon=?"), {logon});
    // No holder and several holders are separate failures; the clock can use the name only when
    // exactly one employee has it.
    if (found.isEmpty())
        throw Failure(QStringLiteral("Kein Mitarbeiter hat den Anmeldenamen '%1'").arg(logon));
    if (found.size() > 1)
        throw Failure(QStringLiteral("Mehrere Mitarbeiter haben den Anmeldenamen '%1'").arg(logon));
    return found.first();
}

} // namespace Employees

namespace PersonnelNumbers {

std::optional<QString> problem(const QString &number, std::optional<int> most)
{
    const int limit = most.value_or(TextLimits::personnelNumberLength);
    // Refuses an empty number, a leading zero such as "0123", and any character that is not a
    // digit. printable shows any refused characters in the message.
    static const QRegularExpression pattern(QStringLiteral("^[1-9][0-9]*$"));
    if (!pattern.match(number).hasMatch())
        return QStringLiteral("Die Personalnummer '%1' passt nicht: nur Ziffern, ohne führende "
                              "Null")
            .arg(Employees::printable(number));
    // Once the pattern has matched, size counts digits. With most = 5, "123456" gets the DATEV
    // message; without most, the limit is TextLimits::personnelNumberLength.
    if (number.size() > limit)
        return most ? QStringLiteral("Die Personalnummer %1 hat mehr als %2 Ziffern, die DATEV "
                                     "nimmt")
                          .arg(number)
                          .arg(limit)
                    : QStringLiteral("Die Personalnummer %1 hat mehr als %2 Ziffern")
                          .arg(number)
                          .arg(limit);
    return std::nullopt;
}

} // namespace PersonnelNumbers
