// An employee's own view: signing in, asking for corrections the office decides, and what the
// server lets an employee read. The same cases on both engines where both know them; the
// attacks on the server's rights are PostgreSQL's, SQLite has none.

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/WallClock.h"
#include "office/accountdb/AccountBook.h"
#include "office/accountdb/AccountSettings.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/employees/EmployeeChanges.h"
#include "office/reports/CsvExport.h"
#include "office/reports/MonthReport.h"
#include "office/reports/MonthReview.h"
#include "office/requests/Requests.h"
#include "office/selfservice/OwnSession.h"
#include "support/OfficeSupport.h"
#include "support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUrl>
#include <QtTest/QTest>

#include <memory>
#include <optional>

using TestSupport::at;
using TestSupport::failureOf;
using TestSupport::TestDatabase;

namespace {

// Anna's PIN. The Company constructor sets it through the office only on PostgreSQL, and
// signedIn() uses it by default.
const QString annaPin = QStringLiteral("4711");

// The tests use this to choose between the PostgreSQL cases and the SQLite cases, or to skip a
// test that has no meaning on SQLite.
bool onPostgreSQL()
{
    return TestSupport::engine() == Database::Engine::PostgreSQL;
}

// Request fields take a QDateTime, while the queries here compare columns against the value that
// `at` returns. This turns the same wall-clock text into the QDateTime form so both sides describe
// one moment.
QDateTime wall(const QString &text)
{
    return DateTimeValue::toDateTime(at(text));
}

// A PIN question that answers from a list and records what it was told.
struct Answers
{
    // PINs handed out one per question, front first. Once the list is empty, the question answers
    // nullopt, which signIn takes as the employee cancelling.
    QStringList pins;
    // The problem text of every question, in order. The tests expect an empty string for the first
    // question and the failure message for each question after a wrong PIN.
    QStringList problems;

    // The lambda captures `this`, so the Answers object must outlive the signIn call that uses it.
    // Answers remaining in `pins` after the call show how many questions were never asked.
    SelfService::PinQuestion question()
    {
        return [this](const QString &, const QString &problem) -> std::optional<QString> {
            problems << problem;
            if (pins.isEmpty())
                return std::nullopt;
            return pins.takeFirst();
        };
    }
};

// A database with the role recipe run (PostgreSQL), Anna's and Bob's records, absences and
// hours, and the office's PIN for Anna; `employee()` opens the connection "Meine Zeiten" opens:
// on PostgreSQL the clock's role, on SQLite the same file.
class Company
{
public:
    // The roles are created before the database so the recipe can run against it. The office
    // connection then writes every record, so the test data does not depend on the rights being
    // tested.
    Company()
    {
        // `roles` stays null on SQLite. employee() and operatingSystemSignIn only dereference it
        // on PostgreSQL.
        if (onPostgreSQL())
            roles = std::make_unique<TestSupport::ClusterRoles>();
        db = std::make_unique<TestDatabase>();
        if (roles)
            roles->runRecipe(*db, QStringLiteral(ZE_ROLE_RECIPE), true);
        // Each employee is added by login name. signIn later looks Anna and Bob up by the names
        // "anna" and "bob".
        anna = db->addEmployee("anna", "Anna", "Berg");
        bob = db->addEmployee("bob", "Bob", "Ohm");
        // Anna has a closed day on 2 March and an open record on 3 March (arrival only). The
        // departure requests target the open record. Bob's closed day is the foreign record in the
        // refusal tests.
        annaDay = db->addZeiten({0, anna, false, at("2026-03-02 08:00"), at("2026-03-02 16:30")});
        annaOpen = db->addZeiten({0, anna, true, at("2026-03-03 08:00")});
        bobDay = db->addZeiten({0, bob, false, at("2026-03-02 07:00"), at("2026-03-02 15:00")});
        const QSqlDatabase office = db->connection();
        AccountChanges changes(office, TestSupport::officeContext());
        // Both employees get the same contract from 1 March: 40 hours a week Monday to Friday, a
        // starting balance of 3600 seconds and 60 vacation for 2026. officeReadingThroughTheViews
        // checks the "Urlaub 60".
        for (const int maid : {anna, bob}) {
            changes.setHours(maid, {QDate(2026, 3, 1), 40 * 3600, Workdays::mondayToFriday()},
                             QStringLiteral("Vertrag"));
            changes.setBalance(maid, {QDate(2026, 3, 1), 3600, 0, 0}, QStringLiteral("Start"));
            changes.setVacation(maid, {2026, 60}, QStringLiteral("Vertrag"));
        }
        db->execute(QStringLiteral("insert into einstellungen (schluessel, wert) values "
                                   "('Bundesland', 'BY')"));
        // One sick absence from Thursday 5 March to Friday 6 March is given to both employees. The
        // "overlap" refusal runs into it, and Anna's own view must show exactly one absence.
        Absence sick;
        sick.from = QDate(2026, 3, 5);
        sick.to = QDate(2026, 3, 6);
        sick.kind = AbsenceKind::Krank;
        changes.addAbsence(bob, sick, QString(), QStringLiteral("Attest"));
        changes.addAbsence(anna, sick, QString(), QStringLiteral("Attest"));
        // The PIN is set only on PostgreSQL, because setPin on SQLite fails (see changePin).
        if (onPostgreSQL())
            SelfService::setPin(office, TestSupport::officeContext(), anna, annaPin,
                                QStringLiteral("PIN gesetzt"));
    }

    // Every test declares its Company before its connections, so those QSqlDatabase handles are
    // already gone when the named connections are removed here.
    ~Company()
    {
        for (const QString &name : std::as_const(opened))
            QSqlDatabase::removeDatabase(name);
    }

    // A new connection as "Meine Zeiten" makes it, or as another role of the cluster.
    QSqlDatabase employee(const QString &role = QString(), const QByteArray &password = {})
    {
        // The name comes from the count of connections opened so far (employee0, employee1, …).
        // Each call therefore opens a separate connection, never a reused one.
        const QString name = QStringLiteral("employee%1").arg(opened.size());
        opened << name;
        // On SQLite the "employee" connection is simply the same file with the database password,
        // and there are no roles.
        if (!onPostgreSQL())
            return Database::open(name, QString::fromUtf8(db->main()), db->password(), {});
        // On PostgreSQL only the user of the main URL changes. By default it is the clock role
        // with its password; otherwise it is the given role with the given password.
        QUrl url(QString::fromUtf8(db->main()));
        url.setUserName(role.isEmpty() ? roles->uhr : role);
        return Database::open(name, url.toString(), role.isEmpty() ? "Uhr-Pw" : password, {});
    }

    // The connection gets a single PIN answer. If that PIN is wrong, the repeated question gets
    // nullopt and signIn fails with "Anmeldung abgebrochen", which changePin relies on. On SQLite
    // the PIN is never asked.
    QSqlDatabase signedIn(const QString &logon = QStringLiteral("anna"),
                          const QString &pin = annaPin)
    {
        QSqlDatabase connection = employee();
        Answers answers {{pin}, {}};
        SelfService::signIn(connection, logon, answers.question());
        return connection;
    }

    // Asks as Anna, unless the request names another employee.
    int ask(const QSqlDatabase &connection, CorrectionRequest request) const
    {
        // An employee id of 0 means "unset". The request is taken by value, so filling in Anna
        // does not change the caller's copy.
        if (request.employeeId == 0)
            request.employeeId = anna;
        return Requests::ask(connection, request);
    }

    // Null on SQLite; created before `db` in the constructor.
    std::unique_ptr<TestSupport::ClusterRoles> roles;
    std::unique_ptr<TestDatabase> db;
    // The record ids returned by the test database. They stay 0 only until the constructor has
    // run.
    int anna = 0;
    int bob = 0;
    int annaDay = 0;
    int annaOpen = 0;
    int bobDay = 0;
    // The names of every connection employee() opened, removed again in the destructor.
    QStringList opened;
};

// Returns the first column of the first row. It gives -1 when the statement fails or returns no
// row, so a refused read (-1) is told apart from an empty view (0).
int count(const QSqlDatabase &db, const QString &select)
{
    QSqlQuery query(db);
    if (!query.exec(select) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Whether the statement is refused (a right missing, a function not to be run).
bool refused(const QSqlDatabase &db, const QString &statement)
{
    // Any failing exec counts as refused, whatever the cause, so the tests pass only statements
    // that would otherwise run.
    QSqlQuery query(db);
    return !query.exec(statement);
}

// Leaves `from` unset: a missing departure names the record and the new departure time only.
CorrectionRequest departureOf(int record, const QString &time, const QString &text)
{
    CorrectionRequest request;
    request.kind = CorrectionRequest::Kind::MissingDeparture;
    request.recordId = record;
    request.to = wall(time);
    request.text = text;
    return request;
}

} // namespace

class tst_SelfService : public QObject
{
    Q_OBJECT

private slots:
    // The Windows skip comes after the engine is initialised, so SQLite still runs there.
    void initTestCase()
    {
        ZE_INIT_ENGINE();
#ifdef Q_OS_WIN
        if (onPostgreSQL())
            QSKIP("psql, which runs the role recipe here, is a Linux program");
#endif
    }
    void signInRefusals_data();
    void signInRefusals();
    void requestAcceptedAndAudited();
    void requestDeclined();
    void requestRefusals_data();
    void requestRefusals();
    void acceptInSettledMonthRefused();
    void pinTriesAndLock();
    void pinNotRolledBack();
    void changePin();
    void clockRoleReadsNoHealthData();
    void viewsShowNothingWithoutSignIn();
    void signInNotReusable();
    void functionsTakeTheSignedInEmployee();
    void signedInReadsOnlyOwnRows();
    void officeReadingThroughTheViews();
    void operatingSystemSignIn();
};

void tst_SelfService::signInRefusals_data()
{
    // Each row is a login name that must be refused, paired with the exact failure text.
    QTest::addColumn<QString>("logon");
    QTest::addColumn<QString>("failure");
    QTest::newRow("unknown") << "zoe"
                             << "Der Anmeldename \u201ezoe\u201c gehört zu keinem Mitarbeiter";
    QTest::newRow("left") << "erik"
                          << "Erik Alt ist ausgetreten und sieht hier keine Zeiten mehr";
}

// Erik is added here, not in Company, and marked as having left from 1 January 2026. That makes
// him an existing but former employee.
void tst_SelfService::signInRefusals()
{
    QFETCH(QString, logon);
    QFETCH(QString, failure);
    Company company;
    const int erik = company.db->addEmployee("erik", "Erik", "Alt");
    company.db->execute(QStringLiteral("update mitarbeiter set ausgetretenab = ? where id = ?"),
                        {DateTimeValue::fromDate(QDate(2026, 1, 1)), erik});
    // Both refusals and Anna's later sign-in use this one connection, showing that a refused
    // sign-in leaves the connection usable.
    QSqlDatabase connection = company.employee();
    // Only one PIN is queued, and on PostgreSQL exactly one question is recorded. So the unknown
    // and former logons are refused before any PIN is asked.
    Answers answers {{annaPin}, {}};
    QCOMPARE(failureOf([&] { SelfService::signIn(connection, logon, answers.question()); }),
             failure);

    const SelfService::OwnEmployee anna
        = SelfService::signIn(connection, QStringLiteral("anna"), answers.question());
    QCOMPARE(anna.id, company.anna);
    QCOMPARE(anna.name, QStringLiteral("Anna Berg"));
    QCOMPARE(SelfService::usesPin(connection), onPostgreSQL());
    // SQLite asks no PIN: whoever reads the file reads everything anyway.
    QCOMPARE(answers.problems, onPostgreSQL() ? QStringList {QString()} : QStringList());
}

void tst_SelfService::requestAcceptedAndAudited()
{
    Company company;
    QSqlDatabase mine = company.signedIn();
    // Two kinds of request: a departure for Anna's open record, and a missing arrival with both
    // times on 4 March, where no record exists yet.
    const int id = company.ask(
        mine, departureOf(company.annaOpen, "2026-03-03 16:45", "Gehen vergessen, Kundentermin"));
    CorrectionRequest missing;
    missing.kind = CorrectionRequest::Kind::MissingArrival;
    missing.from = wall("2026-03-04 08:00");
    missing.to = wall("2026-03-04 12:00");
    missing.text = QStringLiteral("Karte vergessen");
    const int added = company.ask(mine, missing);

    // Nothing changes until the office decides.
    QVERIFY(
        company.db
            ->scalar(QStringLiteral("select zeitgeht from zeiten where id = ?"), {company.annaOpen})
            .isNull());
    const QSqlDatabase office = company.db->connection();
    QCOMPARE(Requests::open(office).size(), std::size_t(2));
    // The month-end review lists them on their days until they are decided.
    const auto asked = [&] {
        QStringList days;
        for (const ReviewEntry &entry :
             MonthReview::build(office, QDate(2026, 3, 1), at("2026-03-10 09:00")).employees) {
            for (const ReviewNote &note : entry.notes) {
                if (note.kind == ReviewNote::Kind::CorrectionAsked)
                    days << entry.employee.employee.logon + QLatin1Char(' ')
                            + note.date.toString(Qt::ISODate);
            }
        }
        return days;
    };
    // Each request is listed on its own day: the departure under its record's 3 March, the new
    // arrival under 4 March.
    QCOMPARE(asked(), QStringList({"anna 2026-03-03", "anna 2026-03-04"}));
    Requests::accept(office, TestSupport::officeContext(), id);
    Requests::accept(office, TestSupport::officeContext(), added);

    QCOMPARE(
        company.db
            ->scalar(QStringLiteral("select zeitgeht from zeiten where id = ?"), {company.annaOpen})
            .toDouble(),
        at("2026-03-03 16:45"));
    // Accepting the missing arrival creates exactly one new record with those two times.
    QCOMPARE(company.db
                 ->scalar(QStringLiteral("select count(*) from zeiten where maid = ? and "
                                         "zeitkommt = ? and zeitgeht = ?"),
                          {company.anna, at("2026-03-04 08:00"), at("2026-03-04 12:00")})
                 .toInt(),
             1);
    // The change carries the employee's words and the deciding person.
    const QVector<AuditEntry> trail = AuditTrail::history(office, company.annaOpen);
    QVERIFY(!trail.isEmpty());
    // The audit reason is "Antrag <id>: " followed by the employee's own text, so the trail links
    // the change back to the request.
    QCOMPARE(trail.last().grund,
             QStringLiteral("Antrag %1: Gehen vergessen, Kundentermin").arg(id));
    QCOMPARE(trail.last().benutzer, QStringLiteral("ilka"));

    const std::vector<CorrectionRequest> own = Requests::own(mine, company.anna);
    QCOMPARE(own.size(), std::size_t(2));
    // `added` was asked after `id`, so "newest first" puts it at the front and the departure
    // request at the back.
    QCOMPARE(own.front().id, added); // newest first
    QCOMPARE(own.back().state, CorrectionRequest::State::Accepted);
    QCOMPARE(own.back().decidedBy, QStringLiteral("ilka"));
    QVERIFY(own.back().decided.isValid());
    QVERIFY(Requests::open(office).empty());
    QCOMPARE(asked(), QStringList());
    // A second decision on the same request is refused by name, so a request is decided at most
    // once.
    QCOMPARE(failureOf([&] { Requests::accept(office, TestSupport::officeContext(), id); }),
             QStringLiteral("Antrag %1 ist schon entschieden").arg(id));
}

void tst_SelfService::requestDeclined()
{
    Company company;
    QSqlDatabase mine = company.signedIn();
    CorrectionRequest vacation;
    vacation.kind = CorrectionRequest::Kind::Absence;
    vacation.absenceKind = QStringLiteral("Urlaub");
    vacation.from = wall("2026-03-23 00:00");
    vacation.to = wall("2026-03-27 00:00");
    vacation.text = QStringLiteral("Osterferien");
    const int id = company.ask(mine, vacation);
    const QSqlDatabase office = company.db->connection();
    // A reason of a single space counts as missing, so whitespace-only reasons are refused like
    // empty ones.
    QCOMPARE(failureOf([&] { Requests::decline(office, TestSupport::officeContext(), id, " "); }),
             ReasonMissing().message());
    Requests::decline(office, TestSupport::officeContext(), id, QStringLiteral("Inventur"));

    const CorrectionRequest decided = Requests::own(mine, company.anna).front();
    QCOMPARE(decided.state, CorrectionRequest::State::Declined);
    QCOMPARE(decided.reason, QStringLiteral("Inventur"));
    QCOMPARE(decided.decidedBy, QStringLiteral("ilka"));
    // Declining writes no absence. The requested vacation week never reaches abwesenheiten.
    QCOMPARE(company.db
                 ->scalar(QStringLiteral("select count(*) from abwesenheiten where art = "
                                         "'Urlaub'"))
                 .toInt(),
             0);
    // The decision is in the trail too.
    QCOMPARE(company.db
                 ->scalar(QStringLiteral("select count(*) from aenderungen where tabelle = "
                                         "'Antraege' and spalte = 'Status' and neuerwert "
                                         "= 'abgelehnt' and grund = 'Inventur'"))
                 .toInt(),
             1);
}

// Each row names a way a request can break the rules, paired with the message the employee sees.
void tst_SelfService::requestRefusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("failure");
    // In this row the request's arrival lies on 27 February 2026, the month the test marks as
    // closed.
    QTest::newRow("settled month") << "settled"
                                   << "Februar 2026 ist abgeschlossen; das Büro "
                                      "nimmt dafür keinen Antrag mehr an";
    // `{bob}` is a placeholder that requestRefusals replaces with Bob's record id.
    QTest::newRow("someone else's record") << "foreign"
                                           << "Datensatz {bob} gehört nicht zu Ihren Zeiten";
    // The departure at 07:00 falls before the open record's arrival at 08:00 on 3 March.
    QTest::newRow("departure before arrival")
        << "order"
        << "Gehen Di 03.03.2026 07:00 liegt vor dem Kommen Di 03.03.2026 08:00";
    // The vacation from 6 to 9 March shares 6 March with the sick days of 5 to 6 March.
    QTest::newRow("absence over another") << "overlap"
                                          << "Die Abwesenheit überschneidet sich mit Krank Do "
                                             "05.03.2026 bis Fr 06.03.2026";
    QTest::newRow("no words") << "words"
                              << "Bitte in eigenen Worten sagen, was zu korrigieren ist";
}

void tst_SelfService::requestRefusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, failure);
    Company company;
    // February 2026 is closed for every row. Only the "settled" row asks for a February date.
    company.db->execute(QStringLiteral("insert into monatsabschluesse (monat, benutzer, "
                                       "zeitpunktutc) values (?, 'ilka', 46000)"),
                        {DateTimeValue::fromDate(QDate(2026, 2, 1))});
    QSqlDatabase mine = company.signedIn();
    // Every row starts from a valid departure request and changes just the one field it tests.
    CorrectionRequest request = departureOf(company.annaOpen, "2026-03-03 16:00", "vergessen");
    if (kind == QLatin1String("settled")) {
        request.kind = CorrectionRequest::Kind::MissingArrival;
        request.from = wall("2026-02-27 08:00");
    } else if (kind == QLatin1String("foreign")) {
        request.kind = CorrectionRequest::Kind::WrongTime;
        request.recordId = company.bobDay;
        failure.replace(QStringLiteral("{bob}"), QString::number(company.bobDay));
    } else if (kind == QLatin1String("order")) {
        request.to = wall("2026-03-03 07:00");
    } else if (kind == QLatin1String("overlap")) {
        request.kind = CorrectionRequest::Kind::Absence;
        request.absenceKind = QStringLiteral("Urlaub");
        request.from = wall("2026-03-06 00:00");
        request.to = wall("2026-03-09 00:00");
    } else {
        request.text = QStringLiteral("  ");
    }
    QCOMPARE(failureOf([&] { company.ask(mine, request); }), failure);
    // Every refusal happens before anything is stored: no request row exists afterwards.
    QCOMPARE(company.db->scalar(QStringLiteral("select count(*) from antraege")).toInt(), 0);
}

void tst_SelfService::acceptInSettledMonthRefused()
{
    Company company;
    QSqlDatabase mine = company.signedIn();
    // The request is asked while March is still open, so it is accepted into the list.
    const int id
        = company.ask(mine, departureOf(company.annaOpen, "2026-03-03 16:00", "vergessen"));
    // Payroll took March meanwhile: the request stays open, the record as it was.
    company.db->execute(QStringLiteral("insert into monatsabschluesse (monat, benutzer, "
                                       "zeitpunktutc) values (?, 'ilka', 46000)"),
                        {DateTimeValue::fromDate(QDate(2026, 3, 1))});
    // What counts is that the accept does not go through. The request stays open and the record's
    // departure stays empty.
    const QSqlDatabase office = company.db->connection();
    QVERIFY(!failureOf([&] {
                 Requests::accept(office, TestSupport::officeContext(), id);
             }).contains(QStringLiteral("no failure")));
    QCOMPARE(Requests::open(office).size(), std::size_t(1));
    QVERIFY(
        company.db
            ->scalar(QStringLiteral("select zeitgeht from zeiten where id = ?"), {company.annaOpen})
            .isNull());
}

void tst_SelfService::pinTriesAndLock()
{
    if (!onPostgreSQL())
        QSKIP("SQLite signs in without a PIN");
    Company company;
    QSqlDatabase connection = company.employee();
    // A wrong PIN is asked again, saying how many tries are left.
    Answers answers {{"0000", annaPin}, {}};
    // The first PIN is wrong and the second is right. Sign-in succeeds on the second question.
    QCOMPARE(SelfService::signIn(connection, "anna", answers.question()).id, company.anna);
    // The problem after one wrong PIN says 4 tries are left, so five wrong PINs is the limit.
    QCOMPARE(answers.problems,
             QStringList({QString(), QStringLiteral("Die PIN ist falsch; noch 4 Versuche")}));

    // Five wrong ones in a row lock the PIN, the right one included.
    QSqlDatabase other = company.employee();
    // Six PINs are queued, but only five are asked. The lock is reported without a sixth question,
    // which leaves Anna's PIN in the list.
    Answers wrong {{"1111", "2222", "3333", "4444", "5555", annaPin}, {}};
    QCOMPARE(failureOf([&] { SelfService::signIn(other, "anna", wrong.question()); }),
             QStringLiteral("Die PIN ist nach 5 falschen Versuchen gesperrt; das Büro setzt eine "
                            "neue"));
    QCOMPARE(wrong.pins, QStringList {annaPin});
    // On the same connection, a locked PIN fails before the question is even put.
    Answers right {{annaPin}, {}};
    QVERIFY(failureOf([&] {
                SelfService::signIn(other, "anna", right.question());
            }).contains(QStringLiteral("gesperrt")));
    QCOMPARE(right.problems, QStringList()); // not even asked

    // The office's new PIN unlocks; the trail says it was set, never what it is.
    SelfService::setPin(company.db->connection(), TestSupport::officeContext(), company.anna,
                        "8642", QStringLiteral("gesperrt"));
    Answers fresh {{"8642"}, {}};
    QCOMPARE(SelfService::signIn(other, "anna", fresh.question()).id, company.anna);
    // Neither the new PIN nor a value beginning with "$2" appears in the PIN changes of the trail.
    // So the trail records neither the PIN nor its hash.
    QCOMPARE(company.db
                 ->scalar(QStringLiteral("select count(*) from aenderungen where tabelle = "
                                         "'MitarbeiterPins' and (alterwert like '%8642%' "
                                         "or neuerwert like '%8642%' or neuerwert like "
                                         "'$2%')"))
                 .toInt(),
             0);
    QCOMPARE(company.db
                 ->scalar(QStringLiteral("select count(*) from aenderungen where tabelle = "
                                         "'MitarbeiterPins' and grund = 'gesperrt' and "
                                         "benutzer = 'ilka'"))
                 .toInt(),
             1);
    // Stored only as a salted hash.
    QVERIFY(company.db->scalar(QStringLiteral("select pruefwert from mitarbeiterpins"))
                .toString()
                .startsWith(QLatin1String("$2a$")));
    // A PIN with a letter in it is refused with the same message as one of the wrong length.
    QCOMPARE(failureOf([&] {
                 SelfService::setPin(company.db->connection(), TestSupport::officeContext(),
                                     company.anna, "12a4", QStringLiteral("neu"));
             }),
             QStringLiteral("Die PIN besteht aus 4 bis 8 Ziffern"));
}

void tst_SelfService::pinNotRolledBack()
{
    if (!onPostgreSQL())
        QSKIP("SQLite signs in without a PIN");
    // Rolling back each try must not undo the count, or tries could be repeated without end.
    Company company;
    // Trying PINs inside a transaction and rolling it back still counts every try.
    QSqlDatabase attacker = company.employee();
    // Each wrong PIN goes straight to the server function inside its own transaction, which is
    // then rolled back.
    for (const char *pin : {"1111", "2222", "3333", "4444", "5555"}) {
        QVERIFY(attacker.transaction());
        QSqlQuery query(attacker);
        QVERIFY(query.exec(QStringLiteral("select meine.anmelden('anna', '%1')").arg(pin)));
        // finish() releases the result set before the rollback.
        query.finish();
        QVERIFY(attacker.rollback());
    }
    QSqlQuery query(attacker);
    // After five rolled-back tries the right PIN gets "gesperrt", so the failed tries were counted
    // where the rollback does not reach.
    QVERIFY(query.exec(QStringLiteral("select meine.anmelden('anna', '%1')").arg(annaPin)));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("gesperrt"));
}

void tst_SelfService::changePin()
{
    Company company;
    // On SQLite, both changing and setting a PIN are refused, each with its own message.
    if (!onPostgreSQL()) {
        QSqlDatabase mine = company.signedIn();
        QCOMPARE(failureOf([&] { SelfService::changePin(mine, "", "1234"); }),
                 QStringLiteral("Diese Datenbank meldet Mitarbeiter ohne PIN an"));
        QCOMPARE(failureOf([&] {
                     SelfService::setPin(company.db->connection(), TestSupport::officeContext(),
                                         company.anna, "1234", QStringLiteral("neu"));
                 }),
                 QStringLiteral("Eine PIN gibt es nur auf PostgreSQL: auf SQLite liest, wer die "
                                "Datei lesen kann, ohnehin alles"));
        return;
    }
    QSqlDatabase mine = company.signedIn();
    // The new PIN's form is checked first: "12" is refused for its length.
    QCOMPARE(failureOf([&] { SelfService::changePin(mine, annaPin, "12"); }),
             QStringLiteral("Die PIN besteht aus 4 bis 8 Ziffern"));
    // With a valid new PIN, a wrong old PIN is refused.
    QCOMPARE(failureOf([&] { SelfService::changePin(mine, "9999", "123456"); }),
             QStringLiteral("Die bisherige PIN ist falsch"));
    SelfService::changePin(mine, annaPin, "123456");
    // The new PIN signs in on a fresh connection.
    QCOMPARE(company.signedIn("anna", "123456").isOpen(), true);
    // The old PIN is now wrong. The repeated question gets no answer, so sign-in ends as
    // cancelled.
    QCOMPARE(failureOf([&] { company.signedIn("anna", annaPin); }),
             QStringLiteral("Anmeldung abgebrochen"));
}

void tst_SelfService::clockRoleReadsNoHealthData()
{
    if (!onPostgreSQL())
        QSKIP("SQLite has no roles: whoever reads the file reads everything");
    Company company;
    QSqlDatabase clock = company.employee();
    // The clock role must be refused each of these tables, among them absences with sick days, the
    // trail, requests, PINs and sign-ins.
    for (const char *table : {"Abwesenheiten", "Sollstunden", "Urlaubsanspruch", "Anfangssaldo",
                              "PausenregelnMitarbeiter", "Aenderungen", "Antraege",
                              "MitarbeiterPins", "MeineSitzungen", "Monatsabschluesse"})
        QVERIFY2(refused(clock, QStringLiteral("select count(*) from %1").arg(table)), table);
    // The clock finds the employee and the open record, as it always did.
    QCOMPARE(count(clock, QStringLiteral("select count(*) from mitarbeiter")), 2);
    // Nor does a signed-in employee read the tables themselves.
    QSqlDatabase mine = company.signedIn();
    // Even after signing in, the public tables stay closed. Only the own views are readable.
    QVERIFY(refused(mine, QStringLiteral("select count(*) from public.abwesenheiten")));
    QVERIFY(refused(mine, QStringLiteral("select count(*) from public.aenderungen")));
}

void tst_SelfService::viewsShowNothingWithoutSignIn()
{
    if (!onPostgreSQL())
        QSKIP("the own view is PostgreSQL's");
    Company company;
    QSqlDatabase clock = company.employee();
    // Setting the search path and the sign-in's setting by hand proves nobody.
    QVERIFY(!refused(clock, QStringLiteral("set search_path to meine")));
    QVERIFY(!refused(clock, QStringLiteral("set zeiterfassung.anmeldung to 'anna'")));
    // Every own view returns 0 rows without a real sign-in, not an error.
    for (const char *view : {"zeiten", "abwesenheiten", "sollstunden", "mitarbeiter", "aenderungen",
                             "antraege", "einstellungen", "monatsabschluesse"})
        QCOMPARE(count(clock, QStringLiteral("select count(*) from meine.%1").arg(view)), 0);
    // Writing through an own view is refused.
    QVERIFY(refused(clock, QStringLiteral("insert into meine.zeiten (maid) values (1)")));
}

void tst_SelfService::signInNotReusable()
{
    if (!onPostgreSQL())
        QSKIP("the own view is PostgreSQL's");
    Company company;
    QSqlDatabase mine = company.signedIn();
    QString key;
    {
        QSqlQuery query(mine);
        // The sign-in leaves its value in this setting. The test reads it to reuse it on another
        // connection.
        QVERIFY(query.exec(QStringLiteral("select current_setting('zeiterfassung.anmeldung')")));
        QVERIFY(query.next());
        key = query.value(0).toString();
    }
    QVERIFY(!key.isEmpty());
    // The signed-in connection sees records through the unqualified name.
    QVERIFY(count(mine, QStringLiteral("select count(*) from zeiten")) > 0);
    // Another connection that claims the key is still nobody.
    QSqlDatabase other = company.employee();
    // Copying the value onto another connection is allowed as a setting but proves nothing: that
    // connection still sees no records.
    QVERIFY(!refused(other, QStringLiteral("set zeiterfassung.anmeldung to '%1'").arg(key)));
    QCOMPARE(count(other, QStringLiteral("select count(*) from meine.zeiten")), 0);
    // meine.ich() answers 0 there, meaning no employee is signed in.
    QCOMPARE(count(other, QStringLiteral("select meine.ich()")), 0);
}

void tst_SelfService::functionsTakeTheSignedInEmployee()
{
    if (!onPostgreSQL())
        QSKIP("the own view is PostgreSQL's");
    Company company;
    QSqlDatabase mine = company.signedIn();
    // A request for Bob's record, asked past the program, is refused by the server.
    QVERIFY(refused(mine,
                    QStringLiteral("select meine.antrag('Zeit', %1, 46083.3, NULL, NULL, "
                                   "'x')")
                        .arg(company.bobDay)));
    // The request's employee is the signed-in one, whatever the program says.
    CorrectionRequest request = departureOf(company.annaOpen, "2026-03-03 16:00", "vergessen");
    // The program naming Bob as the employee is refused with a "not yours" message.
    request.employeeId = company.bob;
    QVERIFY(failureOf([&] { Requests::ask(mine, request); }).contains(QLatin1String("nicht zu")));
    request.employeeId = company.anna;
    Requests::ask(mine, request);
    // The stored request belongs to Anna.
    QCOMPARE(company.db->scalar(QStringLiteral("select maid from antraege")).toInt(), company.anna);
    // Only the office sets PINs; signing in with another login name proves nothing but that.
    QVERIFY(refused(mine, QStringLiteral("select meine.pin_setzen(%1, '1234')").arg(company.bob)));
    QSqlQuery query(mine);
    // Bob has no PIN, so the sign-in attempt answers "ohne_pin", and the next query shows it
    // changes nothing.
    QVERIFY(query.exec(QStringLiteral("select meine.anmelden('bob', '1234')")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("ohne_pin"));
    // After that attempt the connection is still signed in as Anna.
    QCOMPARE(count(mine, QStringLiteral("select meine.ich()")), company.anna);
}

void tst_SelfService::signedInReadsOnlyOwnRows()
{
    if (!onPostgreSQL())
        QSKIP("the own view is PostgreSQL's");
    Company company;
    QSqlDatabase mine = company.signedIn();
    const QString anna = QString::number(company.anna);
    // For each view, a failure would give -1, so ">= 0" shows the view is readable, and no row
    // belongs to another employee.
    for (const char *view : {"zeiten", "abwesenheiten", "sollstunden", "urlaubsanspruch",
                             "anfangssaldo", "pausenregelnmitarbeiter", "antraege"}) {
        QVERIFY2(count(mine, QStringLiteral("select count(*) from %1").arg(view)) >= 0, view);
        QCOMPARE(
            count(mine, QStringLiteral("select count(*) from %1 where maid <> %2").arg(view, anna)),
            0);
    }
    // Unqualified names give Anna's share: 2 records (the closed day and the open one), 1 absence
    // and her own employee row.
    QCOMPARE(count(mine, QStringLiteral("select count(*) from zeiten")), 2);
    QCOMPARE(count(mine, QStringLiteral("select count(*) from abwesenheiten")), 1);
    QCOMPARE(count(mine, QStringLiteral("select count(*) from mitarbeiter")), 1);
    // The settings view does not show this key to the employee.
    QCOMPARE(count(mine,
                   QStringLiteral("select count(*) from einstellungen where schluessel = "
                                  "'Selbstauskunftsgruppe'")),
             0);
    // The trail: Anna's own rows, nothing of Bob's sick days or records.
    QVERIFY(count(mine, QStringLiteral("select count(*) from aenderungen")) > 0);
    // The subquery names public.abwesenheiten, so the whole statement is refused and count() gives
    // -1.
    QCOMPARE(count(mine,
                   QStringLiteral("select count(*) from aenderungen where (tabelle = "
                                  "'Abwesenheiten' and datensatzid in (select id from "
                                  "public.abwesenheiten where maid = %1)) or (tabelle = "
                                  "'Mitarbeiter' and datensatzid = %1) or (tabelle = "
                                  "'Zeiten' and datensatzid = %2)")
                       .arg(company.bob)
                       .arg(company.bobDay)),
             -1); // reading the table itself is refused
    // Every employee column in the trail she can read holds Anna's own id.
    QCOMPARE(count(mine,
                   QStringLiteral("select count(*) from aenderungen where spalte = 'MAid' "
                                  "and coalesce(neuerwert, alterwert) <> '%1'")
                       .arg(anna)),
             0);
    // Through the employee's connection, the program's own readers also find nothing of Bob's.
    QVERIFY(AuditTrail::history(mine, company.bobDay).isEmpty());
    QVERIFY(AccountSettings::absences(mine, company.bob).isEmpty());
}

void tst_SelfService::officeReadingThroughTheViews()
{
    Company company;
    QSqlDatabase mine = company.signedIn();
    const QSqlDatabase office = company.db->connection();
    const QDate march(2026, 3, 1);
    // The month as the office's report shows it, day by day.
    QCOMPARE(CsvExport::render(MonthReport::build(mine, march, "anna", QDate(2026, 3, 10))),
             CsvExport::render(MonthReport::build(office, march, "anna", QDate(2026, 3, 10))));
    // The balance and vacation as the office's account counts them.
    const auto accountOf = [&](const QSqlDatabase &db) {
        const EmployeeRecord anna = EmployeeRecords::load(db, company.anna);
        const AccountBook book = AccountBook::compute(db, {anna}, march, QDate(2026, 12, 1),
                                                      Account::Detail::Months, QDate(2026, 3, 10));
        const EmployeeAccount &account = book.employees.front().account;
        const AccountMonth &month = account.months.front();
        return QStringLiteral("Soll %1 Ist %2 Saldo %3 Urlaub %4")
            .arg(month.soll)
            .arg(month.ist)
            .arg(month.balance)
            .arg(account.years.back().vacation ? account.years.back().vacation->remaining : -1);
    };
    // Both connections must compute the same account.
    QCOMPARE(accountOf(mine), accountOf(office));
    // Vacation remains at the 60 granted, since none is booked.
    QVERIFY(accountOf(office).contains(QLatin1String("Urlaub 60")));
}

void tst_SelfService::operatingSystemSignIn()
{
    if (!onPostgreSQL())
        QSKIP("the operating system's sign-in is PostgreSQL's");
    Company company;
    // The employee's own role, named like the login name, member of the group role.
    const QString role = QStringLiteral("ze_anna_") + company.roles->uhr.mid(7);
    TestSupport::onCluster(QStringLiteral("create role %1 login password 'Anna-Pw' in role %2")
                               .arg(role, company.roles->meine));
    // Dropping the role happens in a destructor so it also runs when a failed check leaves the
    // function early. Failures are swallowed because a destructor must not throw.
    struct Drop
    {
        QString role;
        ~Drop()
        {
            try {
                TestSupport::onCluster(QStringLiteral("drop role if exists %1").arg(role));
            } catch (const Failure &) {
            }
        }
    };
    const Drop drop {role};
    // Anna's login name is set to the role's name, which is how signIn matches the database login
    // to the employee.
    company.db->execute(QStringLiteral("update mitarbeiter set logon = ? where id = ?"),
                        {role, company.anna});
    {
        QSqlDatabase own = company.employee(role, "Anna-Pw");
        // Signed in as her own role, no PIN is used and none is asked.
        QVERIFY(!SelfService::usesPin(own));
        Answers none;
        QCOMPARE(SelfService::signIn(own, role, none.question()).id, company.anna);
        QCOMPARE(none.problems, QStringList());
        QCOMPARE(count(own, QStringLiteral("select count(*) from zeiten")), 2);
        // Her own role reads her two records through the views but not the public table.
        QVERIFY(refused(own, QStringLiteral("select count(*) from public.zeiten")));
        // The database login fixes the employee: naming Bob on this connection is refused.
        QCOMPARE(failureOf([&] { SelfService::signIn(own, "bob", none.question()); }),
                 QStringLiteral("Die Anmeldung an der Datenbank gehört zu \u201e%1\u201c, nicht zu "
                                "\u201ebob\u201c")
                     .arg(role));
        // The connection is closed inside this scope, before the database and the role go away.
        own.close();
    }
    company.db->disconnect();
    company.db.reset(); // the database goes before the roles
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_SelfService)
#include "tst_selfservice.moc"
