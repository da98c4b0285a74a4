/*
 * Signs an employee in for their own view and handles their PIN on either database engine. On
 * SQLite, signIn only looks the login name up and checks the stored leaving value. On PostgreSQL
 * it either accepts the employee id that meine.betriebssystem() returns or runs a PIN exchange
 * with meine.anmelden. It then points the connection's search path at the own schema and reads the
 * employee again. The PIN functions turn the one-word answers of further meine functions into
 * German Failure texts.
 */
#include "office/selfservice/OwnSession.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/LeavingDay.h"
#include "data/Schema.h"
#include "office/audit/AuditTrail.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace SelfService {

namespace {

bool onPostgreSQL(const QSqlDatabase &db)
{
    return Database::engineOf(db) == Database::Engine::PostgreSQL;
}

QString unknownLogon(const QString &logon)
{
    return QStringLiteral("Der Anmeldename \u201e%1\u201c gehört zu keinem Mitarbeiter").arg(logon);
}

QString leftText(const QString &name)
{
    return QStringLiteral("%1 ist ausgetreten und sieht hier keine Zeiten mehr").arg(name);
}

QString lockedText()
{
    return QStringLiteral("Die PIN ist nach %1 falschen Versuchen gesperrt; das Büro setzt eine "
                          "neue")
        .arg(Schema::maxPinAttempts);
}

// The employee of this login name as the unqualified table Mitarbeiter shows it: the table
// itself on SQLite and for the clock's role, the own view once signed in.
std::optional<OwnEmployee> employeeOf(const QSqlDatabase &db, const QString &column,
                                      const QVariant &value, std::optional<double> *leftFrom)
{
    // column is spliced into the statement text and value is bound; the callers pass only "logon"
    // or "id". The fifth column, named by Schema, is read only when leftFrom is given.
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select id, logon, vorname, nachname, %1 from mitarbeiter where %2 = ?")
            .arg(QLatin1String(Schema::leftFromColumn), column),
        {value});
    if (!query.next())
        return std::nullopt;
    OwnEmployee employee;
    employee.id = query.value(0).toInt();
    employee.logon = query.value(1).toString();
    employee.name
        = QStringLiteral("%1 %2").arg(query.value(2).toString(), query.value(3).toString());
    // A null leaving value leaves *leftFrom untouched, so the caller's still-empty optional means
    // no leaving value is stored.
    if (leftFrom && !query.isNull(4))
        *leftFrom = query.value(4).toDouble();
    return employee;
}

OwnEmployee signInOnSqlite(const QSqlDatabase &db, const QString &logon)
{
    std::optional<double> leftFrom;
    const std::optional<OwnEmployee> employee
        = employeeOf(db, QStringLiteral("logon"), logon, &leftFrom);
    if (!employee)
        throw Failure(unknownLogon(logon));
    // On this path leaving is checked by comparing the stored value with today's date through
    // LeavingDay::hasLeft; on PostgreSQL the answer "ausgetreten" reports it.
    if (leftFrom && LeavingDay::hasLeft(*leftFrom, DateTimeValue::fromDate(QDate::currentDate())))
        throw Failure(leftText(employee->name));
    return *employee;
}

QString serverAnswer(const QSqlDatabase &db, const QString &call, const QVariantList &values)
{
    QSqlQuery query = Database::execute(db, QStringLiteral("select ") + call, values);
    // No row gives an empty string, which matches none of the answers the callers compare against.
    return query.next() ? query.value(0).toString() : QString();
}

// From here on the connection reads the own view: the office's unqualified statements name
// its views.
void readOwnView(const QSqlDatabase &db)
{
    // The setting stays in force for every later statement on this connection, so both PostgreSQL
    // paths call it only once the employee is established.
    Database::executeDirectly(
        db, QStringLiteral("set search_path to %1").arg(QLatin1String(Schema::ownSchema)));
}

OwnEmployee signInOnPostgreSQL(const QSqlDatabase &db, const QString &logon, const PinQuestion &pin)
{
    // The operating system's sign-in proves the employee by the role itself.
    const QVariant proven = [&] {
        QSqlQuery query = Database::execute(db, QStringLiteral("select meine.betriebssystem()"));
        return query.next() ? query.value(0) : QVariant();
    }();
    // A non-null value is taken as the employee's id; the typed login name must then equal that
    // employee's, or the sign-in is refused.
    if (!proven.isNull()) {
        readOwnView(db);
        const std::optional<OwnEmployee> employee
            = employeeOf(db, QStringLiteral("id"), proven.toInt(), nullptr);
        if (!employee)
            throw Failure(unknownLogon(logon));
        if (employee->logon != logon)
            throw Failure(QStringLiteral("Die Anmeldung an der Datenbank gehört zu \u201e%1\u201c, "
                                         "nicht zu \u201e%2\u201c")
                              .arg(employee->logon, logon));
        return *employee;
    }

    QString name = logon;
    {
        // The clock's role reads the employees, as the clock does; a role that may not still
        // signs in, asked by the login name.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select vorname, nachname from mitarbeiter where logon = ?"));
        query.addBindValue(logon);
        // Run by hand instead of through Database::execute, so a failed or empty lookup only
        // leaves the login name as the name shown in the PIN question.
        if (query.exec() && query.next())
            name
                = QStringLiteral("%1 %2").arg(query.value(0).toString(), query.value(1).toString());
    }
    // Only the four known refusals throw; any other answer returns normally so the caller goes on.
    const auto refuse = [&](const QString &answer) {
        if (answer == QLatin1String("unbekannt"))
            throw Failure(unknownLogon(logon));
        if (answer == QLatin1String("ausgetreten"))
            throw Failure(leftText(name));
        if (answer == QLatin1String("ohne_pin"))
            throw Failure(
                QStringLiteral("Für %1 ist keine PIN gesetzt; das Büro setzt sie").arg(name));
        if (answer == QLatin1String("gesperrt"))
            throw Failure(lockedText());
    };
    // The first call carries no PIN, so an unknown, departed, PIN-less or locked employee is
    // turned away before any PIN is asked.
    refuse(serverAnswer(db, QStringLiteral("meine.anmelden(?, NULL)"), {logon}));
    QString problem;
    // The loop ends only on "ok" or by a thrown Failure: a cancelled question, or a refusal such
    // as the lock once the attempts run out.
    for (;;) {
        const std::optional<QString> given = pin(name, problem);
        if (!given)
            throw Failure(QStringLiteral("Anmeldung abgebrochen"));
        const QString answer
            = serverAnswer(db, QStringLiteral("meine.anmelden(?, ?)"), {logon, *given});
        if (answer == QLatin1String("ok"))
            break;
        refuse(answer);
        // The text after the first colon is shown as the attempts left: an answer "falsch:1" gives
        // "1" and the singular text, "falsch:3" gives "noch 3 Versuche".
        const QString left = answer.section(QLatin1Char(':'), 1);
        problem = left == QLatin1String("1")
            ? QStringLiteral("Die PIN ist falsch; noch ein Versuch")
            : QStringLiteral("Die PIN ist falsch; noch %1 Versuche").arg(left);
    }
    readOwnView(db);
    const std::optional<OwnEmployee> employee
        = employeeOf(db, QStringLiteral("logon"), logon, nullptr);
    if (!employee)
        throw Failure(unknownLogon(logon));
    return *employee;
}

} // namespace

OwnEmployee signIn(const QSqlDatabase &db, const QString &logon, const PinQuestion &pin)
{
    return onPostgreSQL(db) ? signInOnPostgreSQL(db, logon, pin) : signInOnSqlite(db, logon);
}

bool usesPin(const QSqlDatabase &db)
{
    if (!onPostgreSQL(db))
        return false;
    QSqlQuery query = Database::execute(db, QStringLiteral("select meine.betriebssystem()"));
    // This mirrors signIn's test, so a PIN is used exactly when the operating-system function
    // yields no row or null.
    return !query.next() || query.isNull(0);
}

std::optional<QString> pinProblem(const QString &pin)
{
    // Built once from Schema's bounds; with bounds 4 and 8 the pattern is ^[0-9]{4,8}$, so "123"
    // and "12a4" fail and "0042" passes.
    static const QRegularExpression digits(
        QStringLiteral("^[0-9]{%1,%2}$").arg(Schema::shortestPin).arg(Schema::longestPin));
    if (!digits.match(pin).hasMatch())
        return Schema::pinRuleText();
    return std::nullopt;
}

void changePin(const QSqlDatabase &db, const QString &oldPin, const QString &newPin)
{
    if (!onPostgreSQL(db))
        throw Failure(QStringLiteral("Diese Datenbank meldet Mitarbeiter ohne PIN an"));
    // The new PIN is checked locally first, so a PIN that breaks the rule never reaches the
    // server.
    if (const auto problem = pinProblem(newPin))
        throw Failure(*problem);
    const QString answer
        = serverAnswer(db, QStringLiteral("meine.pin_aendern(?, ?)"), {oldPin, newPin});
    if (answer == QLatin1String("ok"))
        return;
    if (answer == QLatin1String("gesperrt"))
        throw Failure(lockedText());
    // Matched by prefix, so any answer beginning with "falsch" counts as a wrong old PIN.
    if (answer.startsWith(QLatin1String("falsch")))
        throw Failure(QStringLiteral("Die bisherige PIN ist falsch"));
    if (answer == QLatin1String("ohne_pin"))
        throw Failure(QStringLiteral("Diese Anmeldung hat keine PIN"));
    if (answer == QLatin1String("ungueltig"))
        throw Failure(Schema::pinRuleText());
    // Any other answer, an empty one included, is reported as not signed in.
    throw Failure(QStringLiteral("Nicht angemeldet"));
}

void setPin(const QSqlDatabase &db, const ChangeContext &context, int employeeId,
            const QString &pin, const QString &reason)
{
    if (!onPostgreSQL(db))
        throw Failure(QStringLiteral("Eine PIN gibt es nur auf PostgreSQL: auf SQLite liest, wer "
                                     "die Datei lesen kann, ohnehin alles"));
    if (const auto problem = pinProblem(pin))
        throw Failure(*problem);
    // The server call runs inside AuditTrail::change with the given context and reason; the PIN
    // goes only as a bound value.
    AuditTrail::change(db, context, reason, [&] {
        Database::execute(db, QStringLiteral("select meine.pin_setzen(?, ?)"), {employeeId, pin});
    });
}

} // namespace SelfService
