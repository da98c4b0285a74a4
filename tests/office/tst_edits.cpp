// Putting records and employees right: add, split and delete a record, rename an employee,
// give them a new login name or a leaving day; each change with its audit rows, its
// refusals, and the refusal of a change made on something that changed meanwhile.

#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Settings.h"
#include "data/TextLimits.h"
#include "data/WallClock.h"
#include "office/accountdb/AccountSettings.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeTime.h"
#include "office/common/SeenAndNow.h"
#include "office/employees/EmployeeChanges.h"
#include "office/employees/Employees.h"
#include "office/records/Addition.h"
#include "office/records/Closing.h"
#include "office/records/Correction.h"
#include "office/records/Deletion.h"
#include "office/records/Splitting.h"
#include "office/reports/MonthReport.h"
#include "support/OfficeSupport.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QtTest/QTest>

using TestSupport::at;
using TestSupport::dbOptions;
using TestSupport::TestDatabase;
using TestSupport::ToolRun;
using TestSupport::ZeitenRow;

namespace {

const QDateTime now = TestSupport::officeNow();

ChangeContext context()
{
    return TestSupport::officeContext();
}

// A departure as the clock sends it: a decimal number of 15 digits, microseconds off the
// minute.
double asTheClockSendsIt(const QString &text)
{
    return QString::number(at(text), 'g', 15).toDouble();
}

// Anna, Bob and Erik, who left at the end of February, with their records.
struct Office
{
    TestDatabase db;
    int anna
        = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    int bob = db.addEmployee(QStringLiteral("bob"), QStringLiteral("Bert"), QStringLiteral("Ohm"));
    int erik
        = db.addEmployee(QStringLiteral("erik"), QStringLiteral("Erik"), QStringLiteral("Falk"));
    int annaMorning = 0; // 2 March, 08:00-12:00, with remarks and corrections on both ends
    int annaAfternoon = 0; // 2 March, 12:30-16:30
    int annaForgotten = 0; // 9 March, 08:00, open: Anna's latest
    int bobDuplicate = 0; // 10 March, 08:29, open: an arrival booked twice
    int bobToday = 0; // 10 March, 08:30, open: Bob's latest

    Office()
    {
        ZeitenRow morning {0, anna, false, at("2026-03-02 08:00"),
                           asTheClockSendsIt("2026-03-02 12:00")};
        morning.bemerkung = QStringLiteral("Arzt um 7");
        morning.korrekturKommt = 2;
        morning.korrekturgeht = -1;
        morning.typgeht = 0;
        morning.bemerkung2 = QStringLiteral("Feierabend");
        annaMorning = db.addZeiten(morning);
        annaAfternoon = db.addZeiten(
            {0, anna, false, at("2026-03-02 12:30"), asTheClockSendsIt("2026-03-02 16:30")});
        annaForgotten = db.addZeiten({0, anna, true, at("2026-03-09 08:00")});
        bobDuplicate = db.addZeiten({0, bob, true, at("2026-03-10 08:29")});
        bobToday = db.addZeiten({0, bob, true, at("2026-03-10 08:30")});
        db.addZeiten({0, erik, false, at("2026-02-27 08:00"), at("2026-02-27 16:00")});
        db.execute(QStringLiteral("update mitarbeiter set ausgetretenab=? where id=?"),
                   {DateTimeValue::fromDate(QDate(2026, 3, 1)), erik});
    }

    // The ID a case names: a record or an employee of the fixture; 9999 for none.
    int id(const QString &name) const
    {
        const QMap<QString, int> ids {{"anna", anna},
                                      {"bob", bob},
                                      {"erik", erik},
                                      {"annaMorning", annaMorning},
                                      {"annaAfternoon", annaAfternoon},
                                      {"annaForgotten", annaForgotten},
                                      {"bobDuplicate", bobDuplicate},
                                      {"bobToday", bobToday}};
        return ids.value(name, 9999);
    }

    // "{annaMorning}" and the like replaced by the IDs.
    QString withIds(QString text) const
    {
        static const QRegularExpression name(QStringLiteral("\\{(\\w+)\\}"));
        QRegularExpressionMatch match;
        while ((match = name.match(text)).hasMatch())
            text.replace(match.captured(0), QString::number(id(match.captured(1))));
        return text;
    }

    ZeitenRow row(int id)
    {
        const QList<ZeitenRow> rows = db.zeiten();
        for (const ZeitenRow &r : rows)
            if (r.id == id)
                return r;
        return {};
    }

    int auditRows()
    {
        return db.scalar(QStringLiteral("select count(*) from aenderungen")).toInt();
    }

    QStringList employees()
    {
        QStringList rows;
        for (const Employee &e : Employees::all(db.connection(), Employees::Order::ById))
            rows << QStringLiteral("%1 %2 %3 %4").arg(e.id).arg(e.vorname, e.nachname, e.logon);
        return rows;
    }
};

// A record's or an employee's trail as "operation column: old -> new".
QStringList trail(TestDatabase &db, const QString &table, int id)
{
    QStringList rows;
    const QVector<AuditEntry> entries = AuditTrail::history(db.connection(), table, id);
    for (const AuditEntry &entry : entries) {
        const auto shown
            = [](const QString &value) { return value.isNull() ? QStringLiteral("-") : value; };
        const char *operation[] = {"insert", "update", "delete"};
        rows << QStringLiteral("%1 %2: %3 -> %4")
                    .arg(QLatin1String(operation[entry.vorgang]), entry.spalte,
                         shown(entry.alterWert), shown(entry.neuerWert));
    }
    return rows;
}

QStringList trail(TestDatabase &db, int zeitenId)
{
    return trail(db, QStringLiteral("Zeiten"), zeitenId);
}

// Every row of the trail of a change made by Ilka at 09:00 with this reason.
void verifyOffice(TestDatabase &db, const QString &table, int id, const QString &reason)
{
    const QVector<AuditEntry> entries = AuditTrail::history(db.connection(), table, id);
    QVERIFY(!entries.isEmpty());
    for (const AuditEntry &entry : entries) {
        QCOMPARE(entry.grund, reason);
        QCOMPARE(entry.benutzer, QStringLiteral("ilka"));
        QVERIFY(TestSupport::isOfficeMoment(db, entry.zeitpunktUtc));
    }
}

// The refusals that adding, splitting and deleting share with closing and correcting are
// worded in one place (ChangeChecks.h, ZeitenRecords, StillOpen); a case names such a
// refusal with "=" and what it is about.
QString sharedRefusal(const QString &name, Office &office)
{
    const QStringList parts = name.mid(1).split(QLatin1Char('|'));
    const QString kind = parts.first();
    if (kind == QLatin1String("reason"))
        return ReasonMissing().message();
    if (kind == QLatin1String("future"))
        return TestSupport::failureOf([&] {
            requireNotFuture(at(parts.at(1)), WallClock::at(now, QTimeZone("Europe/Berlin")));
        });
    if (kind == QLatin1String("order"))
        return TestSupport::failureOf([&] { requireOrder(at(parts.at(1)), at(parts.at(2))); });
    if (kind == QLatin1String("unknown record"))
        return TestSupport::failureOf(
            [&] { ZeitenRecords::load(office.db.connection(), office.id(parts.at(1))); });
    if (kind == QLatin1String("still open"))
        return StillOpen(office.id(parts.at(1))).message();
    if (kind == QLatin1String("remark too long"))
        return Employees::problemText(
            QStringLiteral("Die Bemerkung"), parts.at(1),
            *Employees::textProblem(parts.at(1), TextLimits::remarkLength));
    return QStringLiteral("unknown shared refusal ") + name;
}

ToolRun runTool(const QStringList &arguments)
{
    return TestSupport::runAdmin(arguments, context());
}

} // namespace

class tst_Edits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZE_INIT_ENGINE(); }
    void addedRecords();
    void splitKeepsEachRemarkWithItsBooking();
    void deletedRecordLivesOnInTheTrail();
    void refusals_data();
    void refusals();
    void leavingDay_data();
    void leavingDay();
    void employeeChanges();
    void employeeRefusals_data();
    void employeeRefusals();
    void textsRefused_data();
    void textsRefused();
    void noEmployeeDeletedWhileRecordsPointToIt();
    void changedMeanwhile_data();
    void changedMeanwhile();
    void commandLine_data();
    void commandLine();
};

void tst_Edits::addedRecords()
{
    Office office;
    TestDatabase &db = office.db;
    // A forgotten day, right up to the departure the clock sent for the afternoon before.
    const int day = Addition(db.connection(), context())
                        .add(office.anna, at("2026-03-02 16:30"), at("2026-03-02 18:00"),
                             QStringLiteral("Inventur"), QStringLiteral("Zettel vom Chef"));
    QCOMPARE(office.row(day),
             (ZeitenRow {day, office.anna, false, at("2026-03-02 16:30"), at("2026-03-02 18:00"),
                         QStringLiteral("Inventur")}));
    QCOMPARE(trail(db, day),
             QStringList({"insert MAid: - -> 1", "insert Zeitkommt: - -> 2026-03-02 16:30:00",
                          "insert Zeitgeht: - -> 2026-03-02 18:00:00", "insert Anwesend: - -> nein",
                          "insert Bemerkung: - -> Inventur"}));
    verifyOffice(db, QStringLiteral("Zeiten"), day, QStringLiteral("Zettel vom Chef"));

    // Dora forgot to book her arrival today: the open record is her latest, and the clock
    // books its departure.
    const int dora
        = db.addEmployee(QStringLiteral("dora"), QStringLiteral("Dora"), QStringLiteral("Abel"));
    const int open = Addition(db.connection(), context())
                         .add(dora, at("2026-03-10 07:55"), std::nullopt, QString(),
                              QStringLiteral("Stempeln vergessen"));
    QCOMPARE(office.row(open), (ZeitenRow {open, dora, true, at("2026-03-10 07:55")}));
    QCOMPARE(
        trail(db, open),
        QStringList({QStringLiteral("insert MAid: - -> %1").arg(dora),
                     "insert Zeitkommt: - -> 2026-03-10 07:55:00", "insert Anwesend: - -> ja"}));
}

void tst_Edits::splitKeepsEachRemarkWithItsBooking()
{
    Office office;
    TestDatabase &db = office.db;
    const ZeitenRow before = office.row(office.annaMorning);
    const qsizetype fixtureRows = trail(db, office.annaMorning).size(); // its typgeht
    const int second = Splitting(db.connection(), context())
                           .split(office.annaMorning, at("2026-03-02 10:00"),
                                  at("2026-03-02 10:15"), QStringLiteral("Frühstück vergessen"));

    ZeitenRow first = before;
    first.zeitgeht = at("2026-03-02 10:00");
    first.korrekturgeht = first.typgeht = first.bemerkung2 = QVariant();
    QCOMPARE(office.row(office.annaMorning), first);
    // The departure exactly as it was stored, with what belongs to it.
    QCOMPARE(office.row(second),
             (ZeitenRow {second,
                         office.anna,
                         false,
                         at("2026-03-02 10:15"),
                         before.zeitgeht,
                         {},
                         {},
                         -1,
                         0,
                         QStringLiteral("Feierabend")}));
    QCOMPARE(trail(db, office.annaMorning).mid(fixtureRows),
             QStringList({"update Zeitgeht: 2026-03-02 12:00:00 -> 2026-03-02 10:00:00",
                          "update Korrekturgeht: -1 -> -", "update typgeht: 0 -> -",
                          "update Bemerkung2: Feierabend -> -"}));
    QCOMPARE(trail(db, second),
             QStringList({"insert MAid: - -> 1", "insert Zeitkommt: - -> 2026-03-02 10:15:00",
                          "insert Zeitgeht: - -> 2026-03-02 12:00:00", "insert Anwesend: - -> nein",
                          "insert Korrekturgeht: - -> -1", "insert typgeht: - -> 0",
                          "insert Bemerkung2: - -> Feierabend"}));
    verifyOffice(db, QStringLiteral("Zeiten"), second, QStringLiteral("Frühstück vergessen"));

    // The day lost a quarter of an hour of work; the break is no break that counts.
    const MonthReportData report
        = MonthReport::build(db.connection(), QDate(2026, 3, 1), QStringLiteral("anna"));
    QCOMPARE(report.employees.first().days.first().workedMinutes, 7 * 60 + 45);

    // Without an end of the break, the second part begins where the first ends.
    const int third = Splitting(db.connection(), context())
                          .split(office.annaAfternoon, at("2026-03-02 14:00"), std::nullopt,
                                 QStringLiteral("Baustelle"));
    QCOMPARE(office.row(third).zeitkommt.toDouble(), at("2026-03-02 14:00"));
    QCOMPARE(office.row(office.annaAfternoon).zeitgeht.toDouble(), at("2026-03-02 14:00"));
}

void tst_Edits::deletedRecordLivesOnInTheTrail()
{
    // Bob pressed Up and booked a second arrival: the older one goes, the clock goes on
    // with the latest.
    Office office;
    TestDatabase &db = office.db;
    Deletion(db.connection(), context()).remove(office.bobDuplicate, QStringLiteral("doppelt"));
    QCOMPARE(office.row(office.bobDuplicate), ZeitenRow());
    QCOMPARE(trail(db, office.bobDuplicate),
             QStringList({"delete MAid: 2 -> -", "delete Zeitkommt: 2026-03-10 08:29:00 -> -",
                          "delete Anwesend: ja -> -"}));
    verifyOffice(db, QStringLiteral("Zeiten"), office.bobDuplicate, QStringLiteral("doppelt"));
    QCOMPARE(office.row(office.bobToday).anwesend, QVariant(true));
}

void tst_Edits::refusals_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("target"); // a record, or the employee of an added record
    QTest::addColumn<QString>("first"); // arrival, departure or break
    QTest::addColumn<QString>("second"); // departure or end of the break; empty: none
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("reason");
    // IDs in braces; "=" names a refusal shared with close and correct
    QTest::addColumn<QString>("message");

    const QString r = QStringLiteral("Grund");
    const auto row = [&](const char *name, const char *operation, const char *target,
                         const char *first, const char *second, const QString &message) {
        QTest::newRow(name) << operation << target << first << second << QString() << r << message;
    };

    row("add over a closed record", "add", "anna", "2026-03-02 11:00", "2026-03-02 12:15",
        "Die Zeit Mo 02.03.2026 11:00 bis Mo 02.03.2026 12:15 überschneidet sich mit Datensatz "
        "{annaMorning} (Mo 02.03.2026 08:00 bis Mo 02.03.2026 12:00)");
    row("add after the arrival of the open latest record", "add", "bob", "2026-03-10 08:40",
        "2026-03-10 08:50",
        "Die Zeit Di 10.03.2026 08:40 bis Di 10.03.2026 08:50 überschneidet sich mit Datensatz "
        "{bobToday} (ab Di 10.03.2026 08:30 (offen))");
    row("add over the arrival of an older open record", "add", "bob", "2026-03-10 08:20",
        "2026-03-10 08:30",
        "Die Zeit Di 10.03.2026 08:20 bis Di 10.03.2026 08:30 überschneidet sich mit Datensatz "
        "{bobDuplicate} (ab Di 10.03.2026 08:29 (offen))");
    row("add an open record before another one", "add", "anna", "2026-03-06 08:00", "",
        "Die Zeit ab Fr 06.03.2026 08:00 (offen) überschneidet sich mit Datensatz {annaForgotten} "
        "(ab Mo 09.03.2026 08:00 (offen))");
    row("add a departure before its arrival", "add", "anna", "2026-03-03 16:00", "2026-03-03 08:00",
        "=order|2026-03-03 16:00|2026-03-03 08:00");
    row("add a departure in the future", "add", "anna", "2026-03-10 08:00", "2026-03-10 09:01",
        "=future|2026-03-10 09:01");
    row("add for an unknown employee", "add", "nobody", "2026-03-03 08:00", "2026-03-03 16:00",
        "Es gibt keinen Mitarbeiter mit der ID 9999");
    row("add on the leaving day", "add", "erik", "2026-03-01 08:00", "2026-03-01 09:00",
        "Der letzte Arbeitstag von Erik Falk ist Sa 28.02.2026; ein Datensatz am So 01.03.2026 "
        "passt nicht dazu");
    QTest::newRow("add without a reason") << "add"
                                          << "anna"
                                          << "2026-03-03 08:00"
                                          << "2026-03-03 16:00" << QString() << " \t"
                                          << "=reason";
    const QString longRemark(TextLimits::remarkLength + 1, QLatin1Char('x'));
    QTest::newRow("add a remark longer than the column")
        << "add"
        << "anna"
        << "2026-03-03 08:00"
        << "2026-03-03 16:00" << longRemark << r << "=remark too long|" + longRemark;

    row("split an open record", "split", "annaForgotten", "2026-03-09 12:00", "",
        "=still open|annaForgotten");
    row("split at the arrival", "split", "annaMorning", "2026-03-02 08:00", "",
        "Die Teilung bei Mo 02.03.2026 08:00 liegt nicht innerhalb von Datensatz {annaMorning} "
        "(Mo 02.03.2026 08:00 bis Mo 02.03.2026 12:00)");
    // The departure lies microseconds after 12:00, as the clock sent it: still 12:00.
    row("split with a break up to the departure", "split", "annaMorning", "2026-03-02 11:00",
        "2026-03-02 12:00",
        "Die Pause von Mo 02.03.2026 11:00 bis Mo 02.03.2026 12:00 liegt nicht innerhalb von "
        "Datensatz {annaMorning} (Mo 02.03.2026 08:00 bis Mo 02.03.2026 12:00)");
    row("split with a break that ends before it begins", "split", "annaMorning", "2026-03-02 11:00",
        "2026-03-02 10:00",
        "Die Pause endet (Mo 02.03.2026 10:00) vor ihrem Beginn (Mo 02.03.2026 11:00)");
    row("split an unknown record", "split", "none", "2026-03-02 11:00", "", "=unknown record|none");
    QTest::newRow("split without a reason") << "split"
                                            << "annaMorning"
                                            << "2026-03-02 11:00"
                                            << "" << QString() << ""
                                            << "=reason";

    row("delete the open record the clock closes next", "delete", "bobToday", "", "",
        "Datensatz {bobToday} ist offen, und die Stempeluhr bucht das nächste Gehen des "
        "Mitarbeiters auf ihn: gelöscht werden kann er erst, wenn sein Gehen eingetragen ist "
        "(von zwei offenen Datensätzen lässt sich der ältere löschen)");
    row("delete an unknown record", "delete", "none", "", "", "=unknown record|none");
    QTest::newRow("delete without a reason") << "delete"
                                             << "annaMorning"
                                             << ""
                                             << "" << QString() << ""
                                             << "=reason";

    // Closing and correcting keep records apart too.
    row("close across the next record", "close", "bobDuplicate", "2026-03-10 08:45", "",
        "Die Zeit Di 10.03.2026 08:29 bis Di 10.03.2026 08:45 überschneidet sich mit Datensatz "
        "{bobToday} (ab Di 10.03.2026 08:30 (offen))");
    row("correct an arrival into the record before", "correct", "annaAfternoon", "2026-03-02 11:30",
        "",
        "Die Zeit Mo 02.03.2026 11:30 bis Mo 02.03.2026 16:30 überschneidet sich mit Datensatz "
        "{annaMorning} (Mo 02.03.2026 08:00 bis Mo 02.03.2026 12:00)");
    // An older open record is its arrival alone, moved or not; moved into the latest, it
    // overlaps.
    row("correct an older open record into the latest", "correct", "bobDuplicate",
        "2026-03-10 08:45", "",
        "Die Zeit ab Di 10.03.2026 08:45 (offen) überschneidet sich mit Datensatz {bobToday} "
        "(ab Di 10.03.2026 08:30 (offen))");
}

void tst_Edits::refusals()
{
    QFETCH(QString, operation);
    QFETCH(QString, target);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, remark);
    QFETCH(QString, reason);
    QFETCH(QString, message);

    Office office;
    const QSqlDatabase db = office.db.connection();
    const int id = office.id(target);
    const QString expected = message.startsWith(QLatin1Char('=')) ? sharedRefusal(message, office)
                                                                  : office.withIds(message);
    const std::optional<double> until
        = second.isEmpty() ? std::nullopt : std::optional<double>(at(second));
    const QList<ZeitenRow> before = office.db.zeiten();
    const int auditRows = office.auditRows();

    const QString refusal = TestSupport::failureOf([&] {
        if (operation == QLatin1String("add"))
            Addition(db, context()).add(id, at(first), until, remark, reason);
        else if (operation == QLatin1String("split"))
            Splitting(db, context()).split(id, at(first), until, reason);
        else if (operation == QLatin1String("delete"))
            Deletion(db, context()).remove(id, reason);
        else if (operation == QLatin1String("close"))
            Closing(db, context()).close(id, at(first), reason);
        else
            Correction(db, context()).correct(id, at(first), std::nullopt, reason);
    });
    QCOMPARE(refusal, expected);
    QCOMPARE(office.db.zeiten(), before);
    QCOMPARE(office.auditRows(), auditRows);
}

void tst_Edits::leavingDay_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("first"); // correct: arrival; close and split: departure or break
    QTest::addColumn<QString>("second"); // correct: departure; split: end of the break
    QTest::addColumn<QString>("target"); // night: 28.02. 22:00-01.03. 04:00; late: open 01.03.
    QTest::addColumn<QString>("day"); // the day of the refused record; empty: the change works

    // A record counts on the day of its arrival: it may end on the leaving day, but no part
    // of it may begin there or later.
    QTest::newRow("correct an arrival onto the leaving day") << "correct"
                                                             << "2026-03-01 00:30"
                                                             << ""
                                                             << "night"
                                                             << "So 01.03.2026";
    QTest::newRow("correct a record past the leaving day") << "correct"
                                                           << "2026-03-02 08:00"
                                                           << "2026-03-02 09:00"
                                                           << "night"
                                                           << "Mo 02.03.2026";
    QTest::newRow("split after midnight") << "split"
                                          << "2026-03-01 01:00"
                                          << ""
                                          << "night"
                                          << "So 01.03.2026";
    QTest::newRow("split with a break over midnight") << "split"
                                                      << "2026-02-28 23:30"
                                                      << "2026-03-01 00:30"
                                                      << "night"
                                                      << "So 01.03.2026";
    QTest::newRow("close a record that lies on the leaving day") << "close"
                                                                 << "2026-03-01 09:00"
                                                                 << ""
                                                                 << "late"
                                                                 << "So 01.03.2026";
    QTest::newRow("split before midnight") << "split"
                                           << "2026-02-28 23:00"
                                           << ""
                                           << "night"
                                           << "";
    QTest::newRow("correct a departure onto the leaving day") << "correct"
                                                              << ""
                                                              << "2026-03-01 05:00"
                                                              << "night"
                                                              << "";
}

void tst_Edits::leavingDay()
{
    QFETCH(QString, operation);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, target);
    QFETCH(QString, day);

    // Erik left on 1 March; the open record on that day is one an older office could enter.
    Office office;
    const int id = target == QLatin1String("night")
        ? office.db.addZeiten(
            {0, office.erik, false, at("2026-02-28 22:00"), at("2026-03-01 04:00")})
        : office.db.addZeiten({0, office.erik, true, at("2026-03-01 08:00")});
    const QSqlDatabase db = office.db.connection();
    const auto time = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<double>(at(text));
    };
    const QList<ZeitenRow> before = office.db.zeiten();
    const int auditRows = office.auditRows();

    const QString refusal = TestSupport::failureOf([&] {
        if (operation == QLatin1String("split"))
            Splitting(db, context()).split(id, at(first), time(second), QStringLiteral("Pause"));
        else if (operation == QLatin1String("close"))
            Closing(db, context()).close(id, at(first), QStringLiteral("vergessen"));
        else
            Correction(db, context())
                .correct(id, time(first), time(second), QStringLiteral("falsch"));
    });
    if (day.isEmpty()) {
        QCOMPARE(refusal, QStringLiteral("(no failure)"));
        QVERIFY(office.auditRows() > auditRows);
        return;
    }
    QCOMPARE(refusal,
             QStringLiteral("Der letzte Arbeitstag von Erik Falk ist Sa 28.02.2026; ein Datensatz "
                            "am %1 passt nicht dazu")
                 .arg(day));
    QCOMPARE(office.db.zeiten(), before);
    QCOMPARE(office.auditRows(), auditRows);
}

void tst_Edits::employeeChanges()
{
    Office office;
    TestDatabase &db = office.db;
    const QSqlDatabase c = db.connection();
    // Adding an employee is recorded too, by whoever adds them; the office with its note.
    QCOMPARE(trail(db, QStringLiteral("Mitarbeiter"), office.anna),
             QStringList({"insert Vorname: - -> Anna", "insert Nachname: - -> Berg",
                          "insert logon: - -> anna"}));
    EmployeeChanges changes(c, context());
    const int dora = changes.add(QStringLiteral("Dora"), QStringLiteral("Abel"),
                                 QStringLiteral("dora"), QStringLiteral("Neueinstellung"));
    QCOMPARE(trail(db, QStringLiteral("Mitarbeiter"), dora),
             QStringList({"insert Vorname: - -> Dora", "insert Nachname: - -> Abel",
                          "insert logon: - -> dora"}));
    verifyOffice(db, QStringLiteral("Mitarbeiter"), dora, QStringLiteral("Neueinstellung"));
    // The command line adds without a reason, as scripts always did, under a note of its own.
    const ToolRun added = runTool(
        QStringList {"employee", "add", "--logon", "emil", "--first", "Emil", "--last", "Kern"}
        + dbOptions(db));
    QCOMPARE(added.status, 0);
    verifyOffice(db, QStringLiteral("Mitarbeiter"), added.out.trimmed().toInt(),
                 QStringLiteral("Neu eingetragen"));

    changes.rename(office.anna, std::nullopt, QStringLiteral("Weber"), QStringLiteral("Heirat"));
    changes.changeLogon(office.anna, QStringLiteral("aweber"), QStringLiteral("Heirat"));
    changes.leave(office.anna, QDate(2026, 4, 1), QStringLiteral("Kündigung"));
    QCOMPARE(EmployeeRecords::load(c, office.anna),
             (EmployeeRecord {{office.anna, "Anna", "Weber", "aweber"}, QDate(2026, 4, 1)}));
    // Taken back, and the old login name is free again.
    changes.leave(office.anna, std::nullopt, QStringLiteral("bleibt doch"));
    changes.changeLogon(office.bob, QStringLiteral("anna"), QStringLiteral("Wunsch"));

    QCOMPARE(trail(db, QStringLiteral("Mitarbeiter"), office.anna).mid(3),
             QStringList({"update Nachname: Berg -> Weber", "update logon: anna -> aweber",
                          "update AusgetretenAb: - -> 2026-04-01 00:00:00",
                          "update AusgetretenAb: 2026-04-01 00:00:00 -> -"}));
    const QVector<AuditEntry> entries
        = AuditTrail::history(c, QStringLiteral("Mitarbeiter"), office.anna);
    QCOMPARE(entries.at(3).grund, QStringLiteral("Heirat"));
    QCOMPARE(entries.at(3).benutzer, QStringLiteral("ilka"));
    QCOMPARE(entries.at(6).grund, QStringLiteral("bleibt doch"));
    QCOMPARE(Employees::byLogon(c, QStringLiteral("anna")).id, office.bob);
}

void tst_Edits::employeeRefusals_data()
{
    QTest::addColumn<QString>("change"); // rename, logon, leave, cancel
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message"); // "=" names a refusal worded in Employees

    const auto row = [](const char *name, const char *change, const char *employee,
                        const QString &value, const QString &message) {
        QTest::newRow(name) << change << employee << value << "Grund" << message;
    };
    row("rename to the same name", "rename", "anna", "Berg",
        "Mitarbeiter {anna} heißt schon "
        "Anna Berg");
    row("rename to a name with a line break", "rename", "anna", "Be\nrg", "=name");
    row("rename an unknown employee", "rename", "nobody", "Berg",
        "Es gibt keinen Mitarbeiter mit der ID 9999");
    row("a login name that another employee has", "logon", "anna", "bob",
        "Den Anmeldenamen 'bob' hat schon Bert Ohm (ID {bob})");
    row("the same login name", "logon", "anna", "anna",
        "Anna Berg hat den Anmeldenamen 'anna' schon");
    row("a login name ending in a blank", "logon", "anna", "anna2 ", "=logon");
    row("leaving before a record", "leave", "anna", "2026-03-09",
        "Anna Berg hat einen Datensatz am Mo 09.03.2026 (ID {annaForgotten}); der letzte "
        "Arbeitstag So 08.03.2026 passt nicht dazu");
    row("leaving on the day already entered", "leave", "erik", "2026-03-01",
        "Für Erik Falk ist schon der letzte Arbeitstag Sa 28.02.2026 eingetragen");
    row("taking back a leaving day never entered", "cancel", "anna", "",
        "Für Anna Berg ist kein Austritt eingetragen");
    QTest::newRow("leaving without a reason") << "leave"
                                              << "bob"
                                              << "2026-04-01"
                                              << " "
                                              << "=reason";
}

void tst_Edits::employeeRefusals()
{
    QFETCH(QString, change);
    QFETCH(QString, employee);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    QFETCH(QString, message);

    Office office;
    QString expected = office.withIds(message);
    if (message == QLatin1String("=name"))
        expected = Employees::problemText(QStringLiteral("Der Nachname"), value,
                                          *Employees::nameProblem(value));
    else if (message == QLatin1String("=logon"))
        expected = Employees::problemText(QStringLiteral("Der Anmeldename"), value,
                                          *Employees::logonProblem(value));
    else if (message == QLatin1String("=reason"))
        expected = ReasonMissing().message();
    const QStringList before = office.employees();
    const int auditRows = office.auditRows();

    EmployeeChanges changes(office.db.connection(), context());
    const int id = office.id(employee);
    QCOMPARE(TestSupport::failureOf([&] {
                 if (change == QLatin1String("rename"))
                     changes.rename(id, std::nullopt, value, reason);
                 else if (change == QLatin1String("logon"))
                     changes.changeLogon(id, value, reason);
                 else
                     changes.leave(id,
                                   change == QLatin1String("cancel")
                                       ? std::nullopt
                                       : std::optional<QDate>(*OfficeTime::parseDate(value)),
                                   reason);
             }),
             expected);
    QCOMPARE(office.employees(), before);
    QCOMPARE(office.auditRows(), auditRows);
}

void tst_Edits::textsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // Characters that would run as a terminal's commands, break a line or a column of a
    // listing, or turn the text around as it is shown.
    const struct
    {
        const char *name;
        QString text;
    } texts[] = {
        {"an escape sequence", QStringLiteral("Zettel \x1b[2J")},
        {"a carriage return", QStringLiteral("Zettel\rvom Chef")},
        {"a line feed", QStringLiteral("Zettel\nvom Chef")},
        {"a tab", QStringLiteral("Zettel\tvom Chef")},
        {"U+0001", QStringLiteral("Zettel \x01")},
        {"a right-to-left override", QStringLiteral("Zettel \u202Efehc")},
        {"a left-to-right embedding", QStringLiteral("Zettel \u202Avom Chef")},
        {"a first-strong isolate", QStringLiteral("Zettel \u2068vom Chef\u2069")},
        {"a right-to-left mark", QStringLiteral("Zettel\u200F")},
    };
    for (const char *field : {"Grund", "Nachname", "Bemerkung", "Grund der Abwesenheit"}) {
        for (const auto &text : texts)
            QTest::newRow(qPrintable(
                QStringLiteral("%1 with %2").arg(QLatin1String(field), QLatin1String(text.name))))
                << field << text.text;
    }
}

void tst_Edits::textsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);

    // Names, remarks and reasons follow one rule, worded in one place.
    Office office;
    const QSqlDatabase db = office.db.connection();
    const std::optional<TextProblem> problem = Employees::textProblem(text, 1000);
    QVERIFY(problem);
    const QString subject = field == QLatin1String("Grund der Abwesenheit")
        ? QStringLiteral("Der Grund der Abwesenheit")
        : (field == QLatin1String("Bemerkung") ? QStringLiteral("Die ") : QStringLiteral("Der "))
            + field;
    const QList<ZeitenRow> before = office.db.zeiten();
    const QStringList employees = office.employees();
    const int auditRows = office.auditRows();

    const QString refusal = TestSupport::failureOf([&] {
        if (field == QLatin1String("Grund"))
            Correction(db, context())
                .correct(office.annaMorning, at("2026-03-02 07:55"), std::nullopt, text);
        else if (field == QLatin1String("Nachname"))
            EmployeeChanges(db, context()).rename(office.anna, std::nullopt, text, "Heirat");
        else if (field == QLatin1String("Bemerkung"))
            Addition(db, context())
                .add(office.anna, at("2026-03-03 08:00"), at("2026-03-03 16:00"), text, "Zettel");
        else
            AccountChanges(db, context())
                .addAbsence(
                    office.anna,
                    Absence {0, QDate(2026, 3, 4), QDate(2026, 3, 4), AbsenceKind::Urlaub, false},
                    text, "Antrag");
    });
    QCOMPARE(refusal, Employees::problemText(subject, text, *problem));
    QCOMPARE(office.db.zeiten(), before);
    QCOMPARE(office.employees(), employees);
    QCOMPARE(office.auditRows(), auditRows);
}

void tst_Edits::noEmployeeDeletedWhileRecordsPointToIt()
{
    Office office;
    TestDatabase &db = office.db;
    const QString kept
        = QStringLiteral("Ein Mitarbeiter, auf den Datensätze in Zeiten verweisen, wird nie "
                         "gelöscht");
    // Whatever program tries, even the owner of the tables by hand.
    QVERIFY2(TestSupport::failureOf([&] {
                 db.execute(QStringLiteral("delete from mitarbeiter where id=?"), {office.anna});
             }).contains(kept),
             "an employee with records was deleted");
    QVERIFY(TestSupport::failureOf([&] {
                db.execute(QStringLiteral("update mitarbeiter set id=99 where id=?"), {office.bob});
            })
                .contains(QStringLiteral("Die ID eines Mitarbeiters, auf den Datensätze in Zeiten "
                                         "verweisen, bleibt, wie sie ist")));
    QCOMPARE(office.employees().size(), 3);

    // One without records goes, and the trail keeps them.
    const int neu
        = db.addEmployee(QStringLiteral("neu"), QStringLiteral("Nora"), QStringLiteral("Neu"));
    QCOMPARE(db.execute(QStringLiteral("delete from mitarbeiter where id=?"), {neu}), 1);
    QCOMPARE(trail(db, QStringLiteral("Mitarbeiter"), neu).mid(3),
             QStringList({"delete Vorname: Nora -> -", "delete Nachname: Neu -> -",
                          "delete logon: neu -> -"}));
}

void tst_Edits::changedMeanwhile_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("meanwhile"); // a change by someone else; {id}: the target
    QTest::addColumn<QString>("message"); // {id}: the target

    QTest::newRow("correct a record whose departure changed")
        << "correct"
        << "update zeiten set zeitgeht=? where id={id}"
        << "Datensatz {id} wurde inzwischen geändert; nichts wurde gespeichert. Gehen: gesehen "
           "Mo 02.03.2026 12:00, jetzt Mo 02.03.2026 12:30";
    QTest::newRow("correct a record whose arrival moved by a second")
        << "correct"
        << "update zeiten set zeitkommt=zeitkommt+1.0/86400 where id={id}"
        << "Datensatz {id} wurde inzwischen geändert; nichts wurde gespeichert. Kommen: gesehen "
           "Mo 02.03.2026 08:00, jetzt Mo 02.03.2026 08:00:01";
    QTest::newRow("close a record that the clock closed")
        << "close"
        << "update zeiten set anwesend=false, zeitgeht=? where id={id}"
        << "Datensatz {id} wurde inzwischen geändert; nichts wurde gespeichert. anwesend: "
           "gesehen ja, jetzt nein; Gehen: gesehen (leer), jetzt Mo 02.03.2026 12:30";
    QTest::newRow("split a record whose remark changed")
        << "split"
        << "update zeiten set bemerkung='anders' where id={id}"
        << "Datensatz {id} wurde inzwischen geändert; nichts wurde gespeichert. Bemerkung: "
           "gesehen 'Arzt um 7', jetzt 'anders'";
    QTest::newRow("delete a record deleted meanwhile")
        << "delete"
        << "delete from zeiten where id={id}"
        << "Datensatz {id} wurde inzwischen gelöscht; nichts wurde gespeichert";
    QTest::newRow("rename an employee renamed meanwhile")
        << "rename"
        << "update mitarbeiter set nachname='Weber' where id={id}"
        << "Mitarbeiter {id} wurde inzwischen geändert; nichts wurde gespeichert. Nachname: "
           "gesehen 'Berg', jetzt 'Weber'";
    QTest::newRow("new login name for an employee who left meanwhile")
        << "logon"
        << "update mitarbeiter set ausgetretenab=46113 where id={id}"
        << "Mitarbeiter {id} wurde inzwischen geändert; nichts wurde gespeichert. letzter "
           "Arbeitstag: gesehen (kein), jetzt Di 31.03.2026";
}

void tst_Edits::changedMeanwhile()
{
    QFETCH(QString, operation);
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);

    // Two office windows: each change says what its window showed, and the second one,
    // made on what the first changed, is refused with both values.
    Office office;
    const QSqlDatabase db = office.db.connection();
    const bool onEmployee
        = operation == QLatin1String("rename") || operation == QLatin1String("logon");
    // Close works on Anna's open record, moved to the 2nd so that 12:30 is its departure.
    int id = office.annaMorning;
    if (onEmployee)
        id = office.anna;
    else if (operation == QLatin1String("close"))
        id = office.db.addZeiten({0, office.bob, true, at("2026-03-02 08:00")});
    const std::optional<ZeitenRecord> seenRecord = ZeitenRecords::find(db, id);
    const std::optional<EmployeeRecord> seenEmployee = EmployeeRecords::find(db, id);

    const QString statement
        = QString(meanwhile).replace(QLatin1String("{id}"), QString::number(id));
    if (statement.contains(QLatin1Char('?')))
        office.db.execute(statement, {at("2026-03-02 12:30")});
    else
        office.db.execute(statement);
    const QList<ZeitenRow> before = office.db.zeiten();
    const QStringList employeesBefore = office.employees();
    const int auditRows = office.auditRows();

    const auto change = [&](const std::optional<ZeitenRecord> &seen,
                            const std::optional<EmployeeRecord> &seenE) {
        if (operation == QLatin1String("correct"))
            Correction(db, context())
                .correct(id, at("2026-03-02 07:45"), std::nullopt, QStringLiteral("Zettel"), seen);
        else if (operation == QLatin1String("close"))
            Closing(db, context()).close(id, at("2026-03-02 12:15"), QStringLiteral("r"), seen);
        else if (operation == QLatin1String("split"))
            Splitting(db, context())
                .split(id, at("2026-03-02 10:00"), std::nullopt, QStringLiteral("r"), seen);
        else if (operation == QLatin1String("delete"))
            Deletion(db, context()).remove(id, QStringLiteral("r"), seen);
        else if (operation == QLatin1String("rename"))
            EmployeeChanges(db, context())
                .rename(id, QStringLiteral("Ann"), std::nullopt, QStringLiteral("r"), seenE);
        else
            EmployeeChanges(db, context())
                .changeLogon(id, QStringLiteral("aberg"), QStringLiteral("r"), seenE);
    };
    QString refusal;
    try {
        change(onEmployee ? std::nullopt : seenRecord, onEmployee ? seenEmployee : std::nullopt);
        refusal = QStringLiteral("(no refusal)");
    } catch (const ChangedMeanwhile &changed) {
        refusal = changed.message();
    }
    QCOMPARE(refusal, QString(message).replace(QLatin1String("{id}"), QString::number(id)));
    QCOMPARE(office.db.zeiten(), before);
    QCOMPARE(office.employees(), employeesBefore);
    QCOMPARE(office.auditRows(), auditRows);

    // Made on what is there now, the change goes through.
    if (operation != QLatin1String("delete") && operation != QLatin1String("close")) {
        change(ZeitenRecords::find(db, id), EmployeeRecords::find(db, id));
        QVERIFY(office.auditRows() > auditRows);
    }
}

void tst_Edits::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // IDs in braces
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // a line of standard output, or of standard error

    const auto help = [](const QString &command) {
        return QStringList(command.split(QLatin1Char(' '))) << QStringLiteral("--help");
    };
    const QStringList commands {"add",
                                "split",
                                "delete",
                                "employee rename",
                                "employee logon",
                                "employee leave",
                                "employee history"};
    for (const QString &command : commands)
        QTest::newRow(qPrintable(command + QStringLiteral(" --help")))
            << help(command) << 0 << QStringLiteral("Aufruf: zeiterfassung-admin %1").arg(command);

    QTest::newRow("add") << QStringList {"add",         "anna",
                                         "--arrival",   "2026-03-03 08:00",
                                         "--departure", "2026-03-03 16:00",
                                         "--reason",    "vergessen"}
                         << 0
                         << "angelegt: Anna Berg, Di 03.03.2026 08:00 bis Di 03.03.2026 16:00\n";
    QTest::newRow("add an open record")
        << QStringList {"add", "bob", "--arrival", "2026-03-10 08:45", "--reason", "vergessen"} << 1
        << "zeiterfassung-admin add: Die Zeit ab Di 10.03.2026 08:45 (offen) überschneidet sich "
           "mit "
           "Datensatz {bobToday} (ab Di 10.03.2026 08:30 (offen))\n";
    QTest::newRow("add with a time that is none")
        << QStringList {"add", "anna", "--arrival", "morgen", "--reason", "r"} << 2
        << "zeiterfassung-admin add: --arrival 'morgen' ist keine Zeitangabe der Form "
           "TT.MM.JJJJ HH:MM oder JJJJ-MM-TT HH:MM";
    QTest::newRow("add with a blank reason")
        << QStringList {"add", "anna", "--arrival", "2026-03-03 08:00", "--reason", " "} << 1
        << "(--reason)\n";
    QTest::newRow("split")
        << QStringList {"split",    "{annaMorning}",    "--at",     "2026-03-02 10:00",
                        "--resume", "2026-03-02 10:15", "--reason", "Pause vergessen"}
        << 0
        << "Datensatz {annaMorning} endet jetzt Mo 02.03.2026 10:00; Datensatz {new} beginnt "
           "Mo 02.03.2026 10:15\n";
    QTest::newRow("split an open record")
        << QStringList {"split", "{annaForgotten}", "--at", "2026-03-09 10:00", "--reason", "r"}
        << 1
        << "zeiterfassung-admin split: Datensatz {annaForgotten} ist noch offen: das fehlende "
           "Gehen mit 'close' nachtragen\n";
    QTest::newRow("split without an ID")
        << QStringList {"split", "--at", "2026-03-09 10:00", "--reason", "r"} << 2
        << "zeiterfassung-admin split: Datensatz-ID fehlt";
    QTest::newRow("delete") << QStringList {"delete", "{bobDuplicate}", "--reason", "doppelt"} << 0
                            << "Datensatz {bobDuplicate} gelöscht; 'history {bobDuplicate}' "
                               "zeigt seine Werte\n";
    QTest::newRow("delete two records")
        << QStringList {"delete", "{bobDuplicate}", "{bobToday}", "--reason", "doppelt"} << 2
        << "zeiterfassung-admin delete: unerwartetes Argument '{bobToday}'";
    QTest::newRow("employee rename")
        << QStringList {"employee", "rename", "anna", "--last", "Weber", "--reason", "Heirat"} << 0
        << "Mitarbeiter {anna} (anna) heißt jetzt Anna Weber\n";
    QTest::newRow("employee rename without a name")
        << QStringList {"employee", "rename", "anna", "--reason", "Heirat"} << 2
        << "zeiterfassung-admin employee rename: --first, --last oder beide angeben";
    QTest::newRow("employee rename to a name too long")
        << QStringList {"employee", "rename", "anna", "--first", QString(51, 'A'), "--reason", "r"}
        << 1 << "--first";
    QTest::newRow("employee logon")
        << QStringList {"employee", "logon", "anna", "aweber", "--reason", "Heirat"} << 0
        << "Mitarbeiter {anna} (Anna Berg) hat jetzt den Anmeldenamen 'aweber'\n";
    QTest::newRow("employee logon without the new one")
        << QStringList {"employee", "logon", "anna", "--reason", "Heirat"} << 2
        << "zeiterfassung-admin employee logon: neuer Anmeldename fehlt";
    // Payroll reads the day as the last one worked; scripts keep the first day away.
    QTest::newRow("employee leave")
        << QStringList {"employee",   "leave",    "bob",      "--last-day",
                        "2026-03-31", "--reason", "Kündigung"}
        << 0
        << "Bert Ohm arbeitet bis Di 31.03.2026; vom Mi 01.04.2026 an kennt die Uhr 'bob' nicht "
           "mehr\n";
    QTest::newRow("employee leave from the first day away")
        << QStringList {"employee", "leave", "bob", "--from", "2026-04-01", "--reason", "Kündigung"}
        << 0
        << "Bert Ohm arbeitet bis Di 31.03.2026; vom Mi 01.04.2026 an kennt die Uhr 'bob' nicht "
           "mehr\n";
    QTest::newRow("employee leave taken back")
        << QStringList {"employee", "leave", "erik", "--cancel", "--reason", "Irrtum"} << 0
        << "Der Austritt von Erik Falk ist zurückgenommen\n";
    QTest::newRow("employee leave with a day and taken back")
        << QStringList {"employee", "leave",      "erik",     "--cancel",
                        "--from",   "2026-04-01", "--reason", "Irrtum"}
        << 2
        << "zeiterfassung-admin employee leave: entweder --last-day, --from oder --cancel angeben";
    QTest::newRow("employee leave with both days")
        << QStringList {"employee", "leave",      "erik",     "--last-day", "2026-03-31",
                        "--from",   "2026-04-01", "--reason", "Irrtum"}
        << 2
        << "zeiterfassung-admin employee leave: entweder --last-day, --from oder --cancel angeben";
    QTest::newRow("employee leave on a day that is none")
        << QStringList {"employee", "leave", "bob", "--from", "2026-02-30", "--reason", "r"} << 2
        << "--from '2026-02-30' nennt einen Tag, den es nicht gibt";
    QTest::newRow("employee history")
        << QStringList {"employee", "history", "erik"} << 0
        << "Mitarbeiter {erik}\terik\tErik Falk\tletzter Arbeitstag Sa 28.02.2026\n";
    // A change by hand, in the office's words.
    QTest::newRow("employee history's rows")
        << QStringList {"employee", "history", "erik"} << 0
        << "\tLetzter Arbeitstag: (leer) -> Sa 28.02.2026\t(ohne Grund)\n";
}

void tst_Edits::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);

    Office office;
    const int newRecord
        = office.db.scalar(QStringLiteral("select max(id) from zeiten")).toInt() + 1;
    const auto withIds = [&](QString text) {
        return office.withIds(text.replace(QLatin1String("{new}"), QString::number(newRecord)));
    };
    for (QString &argument : arguments)
        argument = withIds(argument);
    if (!arguments.contains(QStringLiteral("--help")))
        arguments += dbOptions(office.db);

    const ToolRun run = runTool(arguments);
    QCOMPARE(run.status, status);
    const QString &stream = status == 0 ? run.out : run.err;
    QVERIFY2(stream.contains(withIds(output)), qPrintable(stream));
    if (status != 0)
        QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Edits)
#include "tst_edits.moc"
