/*
 * Drives the clock window end to end against a test database. Each case builds an Office with
 * employees and Zeiten rows, then starts a Session that creates the data module and the window
 * with recorded seams for the clock readings, login name and shell. It then clicks or types as a
 * user would. It compares the window's fields and panels, the recorded failures, messages and end
 * requests, and the rows left in Zeiten. Session::start must run before correct or book, since
 * both reach into the window it creates, and the cases that lose a server connection run only on
 * PostgreSQL.
 */
#include "clock/Tfmain.h"
#include "clock/UpDown.h"
#include "data/Configuration.h"
#include "data/DateTimeValue.h"
#include "data/TData.h"
#include "support/ClockFixture.h"
#include "support/CuttingProxy.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <limits>
#include <memory>

using TestSupport::ZeitenRow;

// The clock window on a real database: start-up state, correction and booking, the same
// cases on SQLite and on PostgreSQL.
class TestClockDb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZE_INIT_ENGINE(); }

    void startUpState_data();
    void startUpState();
    void loginNameIsNeverStatementText_data();
    void loginNameIsNeverStatementText();
    void leftEmployeeIsUnknown_data();
    void leftEmployeeIsUnknown();
    void failureEndsStartUpAtItsStep_data();
    void failureEndsStartUpAtItsStep();
    void arrivalBooksTheShownMinute_data();
    void arrivalBooksTheShownMinute();
    void arrivalThenDeparture();
    void departureWithoutOpenRecordSaysSo_data();
    void departureWithoutOpenRecordSaysSo();
    void arrivalWhilePresentAddsSecondOpenRecord();
    void failedBookingCanBeRepeated_data();
    void failedBookingCanBeRepeated();
    void remarkStoredAsTyped_data();
    void remarkStoredAsTyped();
    void enterInBemerkungBooks();
    void openRecordFromTheDayBefore_data();
    void openRecordFromTheDayBefore();
    void nightShiftBooksItsDeparture();
    void idsBeyond32BitsAreRefused_data();
    void idsBeyond32BitsAreRefused();
    void bookingAfterTheServerDroppedTheConnection_data();
    void bookingAfterTheServerDroppedTheConnection();
    void arrivalWhoseAnswerWasLostIsBookedOnce();
};

namespace {

// The day every Session's clock reports, so expected dates and panel texts do not depend on when
// the tests run.
const QDate today(2026, 12, 11);

// Serial date-time for a day relative to today plus a time of day; at(-1, 7, 0) is yesterday's day
// number plus 7/24.
double at(int dayOffset, int h, int m, int s = 0)
{
    return DateTimeValue::fromDate(today.addDays(dayOffset))
        + DateTimeValue::fromTime(QTime(h, m, s));
}

// True when value holds a number within toleranceMs of expected; the difference in days is scaled
// by msPerDay, so 0.5 allows half a millisecond either way. An invalid (NULL) value never matches.
bool near(const QVariant &value, double expected, double toleranceMs)
{
    return value.isValid()
        && qAbs(value.toDouble() - expected) * DateTimeValue::msPerDay <= toleranceMs;
}

// One database with two employees. Jost has a record left open from yesterday, so every
// case also shows that nothing looks at another employee's records.
struct Office
{
    TestSupport::TestDatabase db;
    // Members initialize in declaration order, so db exists before the employees are added and exe
    // is written after them.
    int ilka = db.addEmployee(QStringLiteral("ilka"), QStringLiteral("Ilka"),
                              QStringLiteral("Torwegge"));
    int jost
        = db.addEmployee(QStringLiteral("jost"), QStringLiteral("Jost"), QStringLiteral("Brandl"));
    // Id of Jost's record from yesterday, kept so cases can check it is still open afterwards.
    int jostsOpen = 0;
    // Path of a program whose configuration file points at this database; Session::start takes it.
    QString exe = TestSupport::writeIni(db.directory(), db.main(), db.password());

    Office()
    {
        ZeitenRow open;
        open.maid = jost;
        open.anwesend = true;
        open.zeitkommt = at(-1, 7, 0);
        jostsOpen = db.addZeiten(open);
    }

    // Adds an open record for maid; an invalid zeitkommt is stored as NULL.
    int open(int maid, const QVariant &zeitkommt)
    {
        ZeitenRow row;
        row.maid = maid;
        row.anwesend = true;
        row.zeitkommt = zeitkommt;
        return db.addZeiten(row);
    }

    // A finished record whose departure lies 0.25 day, that is six hours, after its arrival.
    int closed(int maid, double zeitkommt)
    {
        ZeitenRow row;
        row.maid = maid;
        row.anwesend = false;
        row.zeitkommt = zeitkommt;
        row.zeitgeht = zeitkommt + 0.25;
        return db.addZeiten(row);
    }

    // Looks the record up by id in a fresh read of Zeiten; an unknown id gives a
    // default-constructed row.
    ZeitenRow row(int id)
    {
        const QList<ZeitenRow> rows = db.zeiten();
        for (const ZeitenRow &r : rows) {
            if (r.id == id)
                return r;
        }
        return {};
    }
};

// One start of the program: the data module, the window and what the shell would see.
struct Session
{
    // Supplies the login name and clock readings to the window and records its failures, messages
    // and events, which the cases read back after each step.
    SeamsRecorder recorder;
    std::unique_ptr<TData> data;
    std::unique_ptr<Tfmain> window;

    // By default Ilka logs on and the first clock reading is 07:45:59.400 today; that first
    // reading is the moment the window captures on opening.
    explicit Session(const QString &logon = QStringLiteral("ilka"),
                     QTime time = QTime(7, 45, 59, 400))
    {
        recorder.logon = logon;
        recorder.clockReadings = {QDateTime(today, time)};
    }

    // Returns false when FormCreate failed; the failure is recorded as the shell shows it.
    bool start(const QString &exe)
    {
        // The window is built on the data module, so data must exist and DataModuleCreate must run
        // before Tfmain is constructed.
        data = std::make_unique<TData>(exe, [] {});
        data->DataModuleCreate();
        const ClockSeams seams = recorder.seams();
        window = std::make_unique<Tfmain>(*data, seams);
        // Counting failures before and after FormCreate tells whether start-up itself failed,
        // independent of any failures recorded earlier.
        const qsizetype failures = recorder.failures.size();
        seams.runHandler([this] { window->FormCreate(); });
        return recorder.failures.size() == failures;
    }

    void correct(int minutes)
    {
        // Each click on the up or down arrow of UpDown1 moves the correction by one minute, so
        // correct(-2) clicks down twice and correct(0) clicks nothing.
        auto *upDown = window->findChild<UpDown *>(QStringLiteral("UpDown1"));
        auto *arrow = upDown->findChild<QToolButton *>(minutes > 0 ? QStringLiteral("up")
                                                                   : QStringLiteral("down"));
        for (int i = 0; i < qAbs(minutes); ++i)
            QTest::mouseClick(arrow, Qt::LeftButton);
    }

    // richtung 0 is Kommt (arrival), 1 is Geht (departure); direction, remark and correction are
    // all set before OK (BitBtn1) is clicked, so the booking sees them.
    void book(int richtung, const QString &remark = QString(), int correction = 0)
    {
        window->Richtung->setCurrentIndex(richtung);
        window->Bemerkung->setText(remark);
        correct(correction);
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    }
};

// Shown when an open record is not from today, naming the default contact people.
const QString staleMessage = QStringLiteral(
    "Gestern ist nicht ausgestempelt worden. Bitte bei Ilka Torwegge oder Jost Brandl melden");

// Another program on the office's database whose configuration has a section "uhr" with
// these lines.
QString withClockSettings(Office &office, const QByteArray &uhr)
{
    // Writes a second configuration named Nachtuhr for the same database, then appends the [uhr]
    // section with CRLF line ends; a failed open or a short write aborts the run instead of
    // testing without the settings.
    const QString exe = TestSupport::writeIni(office.db.directory(), office.db.main(),
                                              office.db.password(), QStringLiteral("Nachtuhr"));
    QFile ini(configurationPathFor(exe));
    const QByteArray section = "[uhr]\r\n" + uhr + "\r\n";
    if (!ini.open(QIODevice::Append) || ini.write(section) != section.size())
        qFatal("cannot add section uhr to the configuration fixture");
    return exe;
}

} // namespace

// Rows of Zeiten a case sets up: who, open or not, Zeitkommt (NULL when invalid).
struct Setup
{
    QString who; // "ilka" or "nobody" (MAid 0)
    bool open;
    QVariant zeitkommt;
};
// Lets QList<Setup> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Setup>)

void TestClockDb::startUpState_data()
{
    QTest::addColumn<QString>("logon");
    QTest::addColumn<QList<Setup>>("setup");
    QTest::addColumn<QString>("richtung");
    QTest::addColumn<QString>("panel1");
    QTest::addColumn<QString>("panel2");
    QTest::addColumn<int>("offenRow"); // index into setup, -1: FOffenID 0
    // The recorder's events in order: "message" for a shown message, "end" for a request to close
    // the window.
    QTest::addColumn<QStringList>("events");

    const QString name = QStringLiteral("Ilka Torwegge");
    const QStringList none;
    const QStringList end {QStringLiteral("end")};
    const QStringList stale {QStringLiteral("message"), QStringLiteral("end")};

    // A login name with no employee asks to end at once, leaving both panels empty and nothing
    // open.
    QTest::newRow("login name of no employee") << "niemand" << QList<Setup> {} << "Kommt"
                                               << ""
                                               << "" << -1 << end;
    // These names would match an employee if they became part of the lookup statement.
    QTest::newRow("login name 'logon' matches nobody") << "logon" << QList<Setup> {} << "Kommt"
                                                       << ""
                                                       << "" << -1 << end;
    QTest::newRow("login name differing in quotes")
        << "ilka\" or \"1\"=\"1" << QList<Setup> {} << "Kommt"
        << ""
        << "" << -1 << end;
    // Two employees sharing one login name count as no employee.
    QTest::newRow("two employees share the login name") << "doppelt" << QList<Setup> {} << "Kommt"
                                                        << ""
                                                        << "" << -1 << end;
    QTest::newRow("no record") << "ilka" << QList<Setup> {} << "Kommt" << name << "" << -1 << none;
    QTest::newRow("latest record closed") << "ilka" << QList<Setup> {{"ilka", false, at(0, 6, 30)}}
                                          << "Kommt" << name << "" << -1 << none;
    // Only the latest record decides: it is closed, so the older open one is ignored and Kommt is
    // offered.
    QTest::newRow("latest closed, an older one open")
        << "ilka" << QList<Setup> {{"ilka", true, at(-2, 7, 0)}, {"ilka", false, at(-1, 7, 0)}}
        << "Kommt" << name << "" << -1 << none;
    // Open since today: Geht is offered, panel 2 shows the arrival, and setup index 1's id becomes
    // FOffenID, with no message.
    QTest::newRow("open since today")
        << "ilka" << QList<Setup> {{"ilka", false, at(-1, 7, 0)}, {"ilka", true, at(0, 7, 45)}}
        << "Geht" << name << "Anwesend seit 11.12.2026 07:45:00" << 1 << none;
    // An arrival at exactly midnight is shown as the date alone.
    QTest::newRow("open since exactly midnight")
        << "ilka" << QList<Setup> {{"ilka", true, at(0, 0, 0)}} << "Geht" << name
        << "Anwesend seit 11.12.2026" << 0 << none;
    // An open record from another day, earlier or later, still offers Geht but shows the stale
    // message and asks to end.
    QTest::newRow("open since yesterday")
        << "ilka" << QList<Setup> {{"ilka", true, at(-1, 16, 5, 30)}} << "Geht" << name
        << "Anwesend seit 10.12.2026 16:05:30" << 0 << stale;
    QTest::newRow("open since tomorrow")
        << "ilka" << QList<Setup> {{"ilka", true, at(1, 7, 0)}} << "Geht" << name
        << "Anwesend seit 12.12.2026 07:00:00" << 0 << stale;
    // A NULL arrival is shown as serial day zero, 30.12.1899, and is stale.
    QTest::newRow("open without arrival time")
        << "ilka" << QList<Setup> {{"ilka", true, QVariant()}} << "Geht" << name
        << "Anwesend seit 30.12.1899" << 0 << stale;
    // With no employee, FMAid stays 0 and the record of MAid 0 is picked up as open: end, then the
    // stale message and a second end.
    QTest::newRow("no employee, but an open record of MAid 0")
        << "niemand" << QList<Setup> {{"nobody", true, at(-3, 8, 0)}} << "Geht"
        << ""
        << "Anwesend seit 08.12.2026 08:00:00" << 0
        << QStringList {QStringLiteral("end"), QStringLiteral("message"), QStringLiteral("end")};
}

void TestClockDb::startUpState()
{
    QFETCH(QString, logon);
    QFETCH(QList<Setup>, setup);
    QFETCH(QString, richtung);
    QFETCH(QString, panel1);
    QFETCH(QString, panel2);
    QFETCH(int, offenRow);
    QFETCH(QStringList, events);

    Office office;
    if (logon == QLatin1String("doppelt")) {
        // As in a database of the first version, which did not keep logons unique.
        office.db.execute(QStringLiteral("drop index MitarbeiterLogon"));
        office.db.addEmployee(QStringLiteral("doppelt"), QStringLiteral("Erst"),
                              QStringLiteral("Eine"));
        office.db.addEmployee(QStringLiteral("doppelt"), QStringLiteral("Dann"),
                              QStringLiteral("Andere"));
    }
    QList<int> ids;
    // Every row is added open and closed afterwards by id where needed, so ids line up with setup
    // indices for offenRow.
    for (const Setup &s : setup)
        ids << office.open(s.who == QLatin1String("ilka") ? office.ilka : 0, s.zeitkommt);
    for (int i = 0; i < setup.size(); ++i) {
        if (!setup.at(i).open)
            office.db.execute(QStringLiteral("update zeiten set anwesend=? where id=?"),
                              {false, ids.at(i)});
    }
    // Start-up must only read; the table is compared with this snapshot at the end.
    const QList<ZeitenRow> before = office.db.zeiten();

    Session session(logon);
    QVERIFY(session.start(office.exe));
    Tfmain &window = *session.window;

    QCOMPARE(window.Richtung->currentText(), richtung);
    QCOMPARE(window.panelText(1), panel1);
    QCOMPARE(window.panelText(2), panel2);
    QCOMPARE(window.FOffenID, offenRow < 0 ? 0 : ids.at(offenRow));
    // An employee is found exactly when panel 1 shows a name.
    QCOMPARE(window.FMAid, panel1.isEmpty() ? 0 : office.ilka);
    QCOMPARE(window.FLogon, logon);
    QCOMPARE(session.recorder.events, events);
    if (events.contains(QStringLiteral("message")))
        QCOMPARE(session.recorder.messages, QStringList {staleMessage});
    // Seconds are cut, never carried: 07:45:59 shows 07:45.
    QCOMPARE(window.Zeit->text(), QStringLiteral("07:45"));
    // FHeute holds only the captured date and FStartzeit only the time of day, both as serial
    // values.
    QCOMPARE(window.FHeute, DateTimeValue::fromDate(today));
    QCOMPARE(window.FStartzeit, DateTimeValue::fromTime(QTime(7, 45, 59, 400)));
    QCOMPARE(office.db.zeiten(), before);
}

void TestClockDb::loginNameIsNeverStatementText_data()
{
    QTest::addColumn<QString>("logon");
    QTest::newRow("the column's own name") << "logon";
    QTest::newRow("a condition in quotes") << "x\" or \"1\"=\"1";
    QTest::newRow("a condition in single quotes") << "x' or '1'='1";
}

void TestClockDb::loginNameIsNeverStatementText()
{
    QFETCH(QString, logon);

    // With one employee, a login name that became part of the statement would match that
    // employee and book for them.
    TestSupport::TestDatabase db;
    db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    Session session(logon);
    QVERIFY(session.start(TestSupport::writeIni(db.directory(), db.main(), db.password())));
    QCOMPARE(session.window->FMAid, 0);
    QCOMPARE(session.window->panelText(1), QString());
    QCOMPARE(session.recorder.events, QStringList {QStringLiteral("end")});
}

void TestClockDb::leftEmployeeIsUnknown_data()
{
    QTest::addColumn<int>("leftFrom"); // days after today; none: no leaving day
    QTest::addColumn<bool>("firstVersion"); // the clock's tables without the column
    QTest::addColumn<bool>("known");

    // No real offset uses this minimum, so it marks a row with no leaving day.
    const int none = std::numeric_limits<int>::min();
    // The leaving day itself already counts as left; a day before it the login is still known.
    QTest::newRow("left from today") << 0 << false << false;
    QTest::newRow("left a year ago") << -365 << false << false;
    QTest::newRow("leaves tomorrow") << 1 << false << true;
    QTest::newRow("no leaving day") << none << false << true;
    // Tables without the leaving-day column treat every employee as still employed.
    QTest::newRow("a database of the first version") << none << true << true;
}

void TestClockDb::leftEmployeeIsUnknown()
{
    QFETCH(int, leftFrom);
    QFETCH(bool, firstVersion);
    QFETCH(bool, known);

    // Ilka is in since 07:00 (a night shift ends, a record the office added); from her
    // leaving day on the clock knows her login name no more, exactly as one that is nobody's.
    TestSupport::TestDatabase db(firstVersion ? TestSupport::TestDatabase::Tables::VersionOne
                                              : TestSupport::TestDatabase::Tables::Current);
    const int ilka = db.addEmployee(QStringLiteral("ilka"), QStringLiteral("Ilka"),
                                    QStringLiteral("Torwegge"));
    ZeitenRow open;
    open.maid = ilka;
    open.anwesend = true;
    open.zeitkommt = at(0, 7, 0);
    const int openId = db.addZeiten(open);
    if (leftFrom != std::numeric_limits<int>::min())
        db.execute(QStringLiteral("update mitarbeiter set ausgetretenab=? where id=?"),
                   {DateTimeValue::fromDate(today.addDays(leftFrom)), ilka});
    const QList<ZeitenRow> before = db.zeiten();

    Session session;
    QVERIFY(session.start(TestSupport::writeIni(db.directory(), db.main(), db.password())));
    Tfmain &window = *session.window;
    QCOMPARE(window.FMAid, known ? ilka : 0);
    QCOMPARE(window.panelText(1), known ? QStringLiteral("Ilka Torwegge") : QString());
    QCOMPARE(window.Richtung->currentText(),
             known ? QStringLiteral("Geht") : QStringLiteral("Kommt"));
    QCOMPARE(window.FOffenID, known ? openId : 0);
    QCOMPARE(session.recorder.events, known ? QStringList() : QStringList {QStringLiteral("end")});
    QCOMPARE(window.Zeit->text(), QStringLiteral("07:45"));
    QCOMPARE(db.zeiten(), before);
}

void TestClockDb::failureEndsStartUpAtItsStep_data()
{
    QTest::addColumn<QString>("drop");
    QTest::addColumn<QString>("zeit");
    QTest::addColumn<QString>("panel1");

    // Dropping mitarbeiter fails the first lookup, so Zeit keeps its "Zeit" text and no name is
    // shown; dropping zeiten fails only after the time and name are filled in.
    QTest::newRow("employee lookup fails") << "mitarbeiter"
                                           << "Zeit"
                                           << "";
    QTest::newRow("presence query fails") << "zeiten"
                                          << "07:45"
                                          << "Ilka Torwegge";
}

void TestClockDb::failureEndsStartUpAtItsStep()
{
    QFETCH(QString, drop);
    QFETCH(QString, zeit);
    QFETCH(QString, panel1);

    Office office;
    // This open record would make the window offer Geht if the presence query succeeded; Kommt and
    // FOffenID 0 show it did not.
    office.open(office.ilka, at(-1, 7, 0));
    // The employees' own view on PostgreSQL rests on the table: it goes with it.
    office.db.execute(QStringLiteral("drop table %1%2")
                          .arg(drop,
                               office.db.engine() == Database::Engine::PostgreSQL
                                   ? QStringLiteral(" cascade")
                                   : QString()));

    Session session;
    // Start-up reports exactly one non-empty failure and asks for no end, so the window stays as
    // far as it got.
    QVERIFY(!session.start(office.exe));
    Tfmain &window = *session.window;
    QCOMPARE(session.recorder.failures.size(), 1);
    QVERIFY(!session.recorder.failures.first().isEmpty());
    QCOMPARE(session.recorder.endRequests(), 0);
    QCOMPARE(window.Zeit->text(), zeit);
    QCOMPARE(window.Richtung->currentText(), QStringLiteral("Kommt"));
    QCOMPARE(window.panelText(1), panel1);
    QCOMPARE(window.panelText(2), QString());
    QCOMPARE(window.FOffenID, 0);
}

void TestClockDb::arrivalBooksTheShownMinute_data()
{
    QTest::addColumn<QTime>("opened");
    QTest::addColumn<int>("correction");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("booked");

    // 08:04:59.999 is a millisecond short of 08:05 and still books 08:04.
    QTest::newRow("08:04:59 books 08:04") << QTime(8, 4, 59, 999) << 0 << "08:04" << at(0, 8, 4);
    QTest::newRow("corrected by +5") << QTime(8, 4, 59) << 5 << "08:09" << at(0, 8, 9);
    QTest::newRow("corrected by -5") << QTime(8, 4, 59) << -5 << "07:59" << at(0, 7, 59);
    // 23:58:30 plus three minutes shows 00:01 and is booked at 00:01 of the captured date, not of
    // the next day.
    QTest::newRow("past midnight stays on the date")
        << QTime(23, 58, 30) << 3 << "00:01" << at(0, 0, 1);
    QTest::newRow("before midnight stops at 00:00")
        << QTime(0, 2, 30) << -5 << "00:00" << at(0, 0, 0);
    // Opened at 23:59:50, booked after the clock passed midnight: the booking stays on the opening
    // day at the opening minute.
    QTest::newRow("opened before midnight, booked after")
        << QTime(23, 59, 50) << 0 << "23:59" << at(0, 23, 59);
}

void TestClockDb::arrivalBooksTheShownMinute()
{
    QFETCH(QTime, opened);
    QFETCH(int, correction);
    QFETCH(QString, shown);
    QFETCH(double, booked);

    Office office;
    Session session(QStringLiteral("ilka"), opened);
    QVERIFY(session.start(office.exe));
    // The clock runs on into the next day while the window is open; the booking keeps the
    // moment it was opened.
    session.recorder.clockReadings << QDateTime(today.addDays(1), QTime(0, 0, 20));
    session.correct(correction);
    QCOMPARE(session.window->Zeit->text(), shown);
    session.book(0, QStringLiteral("Bahn"));
    QCOMPARE(session.recorder.failures, QStringList());

    const QList<ZeitenRow> rows = office.db.zeiten();
    // Two rows: Jost's open record and the new arrival, which comes last.
    QCOMPARE(rows.size(), 2);
    const ZeitenRow &arrival = rows.last();
    QCOMPARE(arrival.maid.toInt(), office.ilka);
    QCOMPARE(arrival.anwesend.toBool(), true);
    // Arrival times are checked to half a millisecond; the stored value is printed on failure.
    QVERIFY2(near(arrival.zeitkommt, booked, 0.5), qPrintable(arrival.zeitkommt.toString()));
    QCOMPARE(arrival.korrekturKommt.toInt(), correction);
    QCOMPARE(arrival.bemerkung.toString(), QStringLiteral("Bahn"));
}

void TestClockDb::arrivalThenDeparture()
{
    Office office;
    {
        // 07:58:10 corrected by +2 shows and books 08:00.
        Session morning(QStringLiteral("ilka"), QTime(7, 58, 10));
        QVERIFY(morning.start(office.exe));
        morning.book(0, QString(), 2);
        // A successful booking asks to end the window.
        QCOMPARE(morning.recorder.events, QStringList {QStringLiteral("end")});
        // A click still queued after the close must not book twice.
        QTest::mouseClick(morning.window->BitBtn1, Qt::LeftButton);
    }
    QCOMPARE(office.db.zeiten().size(), 2);
    const int arrivalId = office.db.zeiten().last().id;
    ZeitenRow expected = office.row(arrivalId);
    QVERIFY(near(expected.zeitkommt, at(0, 8, 0), 0.5));
    QCOMPARE(expected.korrekturKommt.toInt(), 2);
    // An arrival with an empty remark stores NULL in Bemerkung.
    QVERIFY(expected.bemerkung.isNull());

    // 16:32:40 corrected by -2 books 16:30 on the open record found at start-up.
    Session evening(QStringLiteral("ilka"), QTime(16, 32, 40));
    QVERIFY(evening.start(office.exe));
    QCOMPARE(evening.window->Richtung->currentText(), QStringLiteral("Geht"));
    QCOMPARE(evening.window->FOffenID, arrivalId);
    QCOMPARE(evening.window->panelText(2), QStringLiteral("Anwesend seit 11.12.2026 08:00:00"));
    evening.book(1, QStringLiteral("Arzt"), -2);
    QCOMPARE(evening.recorder.events, QStringList {QStringLiteral("end")});

    const ZeitenRow departed = office.row(arrivalId);
    // The departure time is checked to 0.005 ms; the whole row is then compared, so only anwesend,
    // zeitgeht, korrekturgeht and bemerkung2 may change.
    QVERIFY2(near(departed.zeitgeht, at(0, 16, 30), 0.005),
             qPrintable(departed.zeitgeht.toString()));
    expected.anwesend = false;
    expected.zeitgeht = departed.zeitgeht;
    expected.korrekturgeht = -2;
    expected.bemerkung2 = QStringLiteral("Arzt");
    QCOMPARE(departed, expected);
    // Another employee's open record stays open.
    QCOMPARE(office.row(office.jostsOpen).anwesend.toBool(), true);
}

void TestClockDb::departureWithoutOpenRecordSaysSo_data()
{
    QTest::addColumn<QByteArray>("uhr");
    QTest::addColumn<QString>("message");

    // Without an [uhr] section the message names the default contact people.
    QTest::newRow("the people it has always named")
        << QByteArray()
        << QStringLiteral("Es ist nicht eingestempelt worden, daher wurde kein "
                          "Gehen gebucht. Bitte bei Ilka Torwegge oder Jost "
                          "Brandl melden");
    // A configured ansprechpartner replaces the default names in the message.
    QTest::newRow("contact people configured")
        << QByteArray("ansprechpartner=\"Frau Weber im B\xC3\xBCro\"")
        << QStringLiteral("Es ist nicht eingestempelt worden, daher wurde kein Gehen gebucht. "
                          "Bitte bei Frau Weber im Büro melden");
}

void TestClockDb::departureWithoutOpenRecordSaysSo()
{
    QFETCH(QByteArray, uhr);
    QFETCH(QString, message);

    // The morning's arrival was forgotten: "Geht" books nothing, and the employee is told so
    // instead of leaving in the belief that it was booked.
    Office office;
    // A closed arrival from this morning leaves Ilka absent, so the window starts on Kommt.
    const int morning = office.closed(office.ilka, at(0, 7, 0));
    const ZeitenRow morningBefore = office.row(morning);
    const QList<ZeitenRow> before = office.db.zeiten();
    Session session(QStringLiteral("ilka"), QTime(16, 30, 10));
    QVERIFY(session.start(uhr.isEmpty() ? office.exe : withClockSettings(office, uhr)));
    QCOMPARE(session.window->Richtung->currentText(), QStringLiteral("Kommt"));
    // Geht without an open record only shows the message: no end request and no row changed.
    session.book(1, QStringLiteral("vergessen"));
    QCOMPARE(session.recorder.messages, QStringList {message});
    QCOMPARE(session.recorder.events, QStringList {QStringLiteral("message")});
    QCOMPARE(office.db.zeiten(), before);

    // The window stays with everything as it was; the arrival can still be booked.
    QCOMPARE(session.window->Richtung->currentText(), QStringLiteral("Geht"));
    QCOMPARE(session.window->Zeit->text(), QStringLiteral("16:30"));
    QCOMPARE(session.window->Bemerkung->text(), QStringLiteral("vergessen"));
    // Switching to Kommt books the arrival at the captured 16:30 and asks to end.
    session.book(0, QStringLiteral("nachgetragen"));
    QCOMPARE(session.recorder.events,
             (QStringList {QStringLiteral("message"), QStringLiteral("end")}));
    const QList<ZeitenRow> after = office.db.zeiten();
    QCOMPARE(after.size(), before.size() + 1);
    QCOMPARE(after.last().anwesend.toBool(), true);
    QVERIFY(near(after.last().zeitkommt, at(0, 16, 30), 0.5));
    QCOMPARE(office.row(morning), morningBefore);
}

void TestClockDb::arrivalWhilePresentAddsSecondOpenRecord()
{
    Office office;
    // Ilka is already present, yet a further Kommt is not refused.
    const int first = office.open(office.ilka, at(0, 7, 0));
    const ZeitenRow firstBefore = office.row(first);
    Session session;
    QVERIFY(session.start(office.exe));
    QCOMPARE(session.window->FOffenID, first);
    session.book(0);

    const QList<ZeitenRow> rows = office.db.zeiten();
    // Jost's record, the first open record and the new one.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(office.row(first), firstBefore);
    QCOMPARE(rows.last().anwesend.toBool(), true);
    QVERIFY(near(rows.last().zeitkommt, at(0, 7, 45), 0.5));
}

void TestClockDb::failedBookingCanBeRepeated_data()
{
    QTest::addColumn<int>("richtung");
    QTest::newRow("arrival") << 0;
    QTest::newRow("departure") << 1;
}

void TestClockDb::failedBookingCanBeRepeated()
{
    QFETCH(int, richtung);

    Office office;
    const int open = richtung == 1 ? office.open(office.ilka, at(0, 7, 0)) : 0;
    Session session(QStringLiteral("ilka"), QTime(12, 0, 0));
    QVERIFY(session.start(office.exe));
    const QList<ZeitenRow> before = office.db.zeiten();

    // Renaming the table makes the booking statement fail while the connection stays up.
    office.db.execute(QStringLiteral("alter table zeiten rename to zeiten_weg"));
    session.book(richtung, QStringLiteral("Mittag"), 1);
    // One failure and no end: the window keeps its corrected 12:01 and its remark for another try.
    QCOMPARE(session.recorder.failures.size(), 1);
    QCOMPARE(session.recorder.endRequests(), 0);
    QCOMPARE(session.window->Zeit->text(), QStringLiteral("12:01"));
    QCOMPARE(session.window->Bemerkung->text(), QStringLiteral("Mittag"));
    office.db.execute(QStringLiteral("alter table zeiten_weg rename to zeiten"));
    QCOMPARE(office.db.zeiten(), before);

    // A second OK books from the same state; the failure count stays at one and an end is
    // requested.
    QTest::mouseClick(session.window->BitBtn1, Qt::LeftButton);
    QCOMPARE(session.recorder.failures.size(), 1);
    QCOMPARE(session.recorder.endRequests(), 1);
    const QList<ZeitenRow> after = office.db.zeiten();
    if (richtung == 0) {
        QCOMPARE(after.size(), before.size() + 1);
        // The retry books 12:01, the minute shown, not the moment of the retry.
        QVERIFY(near(after.last().zeitkommt, at(0, 12, 1), 0.5));
    } else {
        QCOMPARE(after.size(), before.size());
        QVERIFY(near(office.row(open).zeitgeht, at(0, 12, 1), 0.005));
        QCOMPARE(office.row(open).bemerkung2.toString(), QStringLiteral("Mittag"));
    }
}

void TestClockDb::remarkStoredAsTyped_data()
{
    QTest::addColumn<int>("richtung");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");

    // Quotes, a semicolon, a colon and statement text must come back verbatim from either booking.
    const QString hostile = QStringLiteral("Termin: Arzt's'; delete from zeiten; --\"x\"");
    for (int richtung : {0, 1}) {
        const char *kind = richtung == 0 ? "arrival" : "departure";
        QTest::addRow("%s, quotes, semicolon, colon and SQL", kind)
            << richtung << hostile << QVariant(hostile);
        // 60 typed characters are stored as their first 50.
        QTest::addRow("%s, 60 characters", kind)
            << richtung << QString(60, QLatin1Char('y')) << QVariant(QString(50, QLatin1Char('y')));
    }
    // An empty remark is NULL in Bemerkung on arrival but the empty text in Bemerkung2 on
    // departure.
    QTest::newRow("arrival, empty remark") << 0 << QString() << QVariant();
    QTest::newRow("departure, empty remark") << 1 << QString() << QVariant(QString(""));
}

void TestClockDb::remarkStoredAsTyped()
{
    QFETCH(int, richtung);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);

    Office office;
    const int open = office.open(office.ilka, at(0, 7, 0));
    const QList<ZeitenRow> before = office.db.zeiten();
    Session session;
    QVERIFY(session.start(office.exe));
    session.book(richtung, typed);
    QCOMPARE(session.recorder.failures, QStringList());

    const QList<ZeitenRow> after = office.db.zeiten();
    const ZeitenRow &changed = richtung == 0 ? after.last() : office.row(open);
    const QVariant remark = richtung == 0 ? changed.bemerkung : changed.bemerkung2;
    // NULL and the empty text are told apart by checking isNull as well as the text.
    QCOMPARE(remark.isNull(), stored.isNull());
    QCOMPARE(remark.toString(), stored.toString());
    // Every other record is as it was.
    QCOMPARE(after.size(), before.size() + (richtung == 0 ? 1 : 0));
    for (const ZeitenRow &row : before) {
        // On departure the booked record itself changes and is skipped; on arrival every earlier
        // row must be unchanged.
        if (row.id != open || richtung == 0)
            QCOMPARE(office.row(row.id), row);
    }
}

void TestClockDb::enterInBemerkungBooks()
{
    Office office;
    Session session;
    QVERIFY(session.start(office.exe));
    Tfmain &window = *session.window;
    // Key events need the window shown, active and with focus in Bemerkung; QTRY_COMPARE waits
    // until the focus has arrived.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Bemerkung->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window.Bemerkung);
    QTest::keyClicks(window.Bemerkung, QStringLiteral("Zug fiel aus"));
    // Return in the remark field books like the OK button.
    QTest::keyClick(window.Bemerkung, Qt::Key_Return);

    QCOMPARE(session.recorder.events, QStringList {QStringLiteral("end")});
    const QList<ZeitenRow> rows = office.db.zeiten();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.last().bemerkung.toString(), QStringLiteral("Zug fiel aus"));
}

void TestClockDb::openRecordFromTheDayBefore_data()
{
    QTest::addColumn<QByteArray>("uhr");
    QTest::addColumn<double>("arrival");
    QTest::addColumn<QTime>("opened");
    QTest::addColumn<QString>("message"); // empty: present, the window books the departure

    // With nachtschicht=10 an open record whose arrival lies fewer than 10 hours before the window
    // opened counts as present; 22:00 to 05:00:30 is 7 h.
    const QByteArray tenHours = "nachtschicht=10";
    QTest::newRow("7 h ago, night shift of 10 h")
        << tenHours << at(-1, 22, 0) << QTime(5, 0, 30) << QString();
    QTest::newRow("12 h ago, night shift of 10 h")
        << tenHours << at(-1, 17, 0) << QTime(5, 0, 30) << staleMessage;
    QTest::newRow("7 h ago, no night shift")
        << QByteArray() << at(-1, 22, 0) << QTime(5, 0, 30) << staleMessage;
    // At exactly 10 h the record is stale; a millisecond less and it still counts as present.
    QTest::newRow("exactly 10 h ago") << tenHours << at(-1, 19, 0) << QTime(5, 0) << staleMessage;
    QTest::newRow("10 h ago less a millisecond")
        << tenHours << at(-1, 19, 0) << QTime(4, 59, 59, 999) << QString();
    // An arrival 1.5 h after the window opened is stale even with a 16 h night shift.
    QTest::newRow("arrival tomorrow, night shift of 16 h")
        << QByteArray("nachtschicht=16") << at(1, 0, 30) << QTime(23, 0) << staleMessage;
    // A value that is not a whole number is ignored, as if no night shift were set.
    QTest::newRow("7 h ago, unusable night shift 10h")
        << QByteArray("nachtschicht=10h") << at(-1, 22, 0) << QTime(5, 0, 30) << staleMessage;
    QTest::newRow("12 h ago, contact people configured")
        << QByteArray("ansprechpartner=\"Frau Weber im B\xC3\xBCro\"\r\nnachtschicht=10")
        << at(-1, 17, 0) << QTime(5, 0, 30)
        << QStringLiteral(
               "Gestern ist nicht ausgestempelt worden. Bitte bei Frau Weber im Büro melden");
    // An empty ansprechpartner falls back to the default names.
    QTest::newRow("12 h ago, contact people empty")
        << QByteArray("ansprechpartner=") << at(-1, 17, 0) << QTime(5, 0, 30) << staleMessage;
}

void TestClockDb::openRecordFromTheDayBefore()
{
    QFETCH(QByteArray, uhr);
    QFETCH(double, arrival);
    QFETCH(QTime, opened);
    QFETCH(QString, message);

    Office office;
    const int open = office.open(office.ilka, arrival);
    const QString exe = withClockSettings(office, uhr);
    Session session(QStringLiteral("ilka"), opened);
    QVERIFY(session.start(exe));
    Tfmain &window = *session.window;

    // Stale or not, the record is taken as open: Geht is offered, its id kept and its arrival
    // shown with seconds.
    QCOMPARE(window.Richtung->currentText(), QStringLiteral("Geht"));
    QCOMPARE(window.FOffenID, open);
    QCOMPARE(
        window.panelText(2),
        QStringLiteral("Anwesend seit ")
            + DateTimeValue::toDateTime(arrival).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (message.isEmpty()) {
        QCOMPARE(session.recorder.events, QStringList());
    } else {
        QCOMPARE(session.recorder.messages, QStringList {message});
        QCOMPARE(session.recorder.events,
                 (QStringList {QStringLiteral("message"), QStringLiteral("end")}));
    }
}

void TestClockDb::nightShiftBooksItsDeparture()
{
    Office office;
    // Arrival yesterday 22:00 and a window at 06:02:40 corrected by -2 lie 8 h apart, inside the
    // 10 h night shift.
    const int open = office.open(office.ilka, at(-1, 22, 0));
    ZeitenRow expected = office.row(open);
    const QList<ZeitenRow> before = office.db.zeiten();

    Session session(QStringLiteral("ilka"), QTime(6, 2, 40));
    QVERIFY(session.start(withClockSettings(office, "nachtschicht=10")));
    session.book(1, QStringLiteral("Nachtschicht"), -2);
    QCOMPARE(session.recorder.events, QStringList {QStringLiteral("end")});

    // Today's date and the time shown; the arrival keeps its day.
    const ZeitenRow departed = office.row(open);
    QVERIFY2(near(departed.zeitgeht, at(0, 6, 0), 0.005), qPrintable(departed.zeitgeht.toString()));
    expected.anwesend = false;
    expected.zeitgeht = departed.zeitgeht;
    expected.korrekturgeht = -2;
    expected.bemerkung2 = QStringLiteral("Nachtschicht");
    QCOMPARE(departed, expected);
    for (const ZeitenRow &row : before) {
        if (row.id != open)
            QCOMPARE(office.row(row.id), row);
    }
}

void TestClockDb::idsBeyond32BitsAreRefused_data()
{
    QTest::addColumn<QString>("logon");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("richtung");

    // Wrapped to 32 bits, 4294967297 is 1, Ilka's ID, and 3000000000 a negative number.
    QTest::newRow("employee ID") << "gross"
                                 << "Das Feld 'id' enthält den Wert 4294967297; die Zeiterfassung "
                                    "verarbeitet nur ganze Zahlen von -2147483648 bis 2147483647"
                                 << "Kommt";
    QTest::newRow("open record's ID")
        << "ilka"
        << "Das Feld 'id' enthält den Wert 3000000000; die Zeiterfassung verarbeitet nur ganze "
           "Zahlen von -2147483648 bis 2147483647"
        << "Geht";
}

void TestClockDb::idsBeyond32BitsAreRefused()
{
    QFETCH(QString, logon);
    QFETCH(QString, message);
    QFETCH(QString, richtung);

    Office office;
    // IDs become 64-bit so values beyond the int range can be stored.
    office.db.widenIdsTo64Bits();
    office.db.execute(QStringLiteral("insert into mitarbeiter (id, vorname, nachname, logon) "
                                     "values (4294967297, 'Gro', 'Ss', 'gross')"));
    // Ilka is in since 07:00; Gross, were his ID wrapped, would find her record.
    office.open(office.ilka, at(0, 7, 0));
    // In the open-record case Ilka's record gets an id above 2147483647, found by its other
    // fields.
    if (logon == QLatin1String("ilka"))
        office.db.execute(QStringLiteral("update zeiten set id=3000000000 where maid=? and "
                                         "anwesend=? and zeitkommt=?"),
                          {office.ilka, true, at(0, 7, 0)});
    const QList<ZeitenRow> before = office.db.zeiten();

    Session session(logon);
    // Start-up fails with the range message instead of going on with a wrapped id.
    QVERIFY(!session.start(office.exe));
    QCOMPARE(session.recorder.failures, QStringList {message});
    // For Ilka Geht is still offered, while FOffenID stays 0 in both cases.
    QCOMPARE(session.window->Richtung->currentText(), richtung);
    QCOMPARE(session.window->FOffenID, 0);
    // Whatever the employee does next, nothing is booked on anybody's record.
    QTest::mouseClick(session.window->BitBtn1, Qt::LeftButton);
    QCOMPARE(office.db.zeiten(), before);
}

void TestClockDb::bookingAfterTheServerDroppedTheConnection_data()
{
    QTest::addColumn<int>("richtung");
    QTest::newRow("arrival") << 0;
    QTest::newRow("departure") << 1;
}

void TestClockDb::bookingAfterTheServerDroppedTheConnection()
{
    QFETCH(int, richtung);
    if (TestSupport::engine() != Database::Engine::PostgreSQL)
        QSKIP("an SQLite file has no connection to lose");

    Office office;
    const int open = richtung == 1 ? office.open(office.ilka, at(0, 7, 0)) : 0;
    Session session(QStringLiteral("ilka"), QTime(12, 0, 0));
    QVERIFY(session.start(office.exe));
    const QList<ZeitenRow> before = office.db.zeiten();

    // The server ends the clock's connection, as a restart of the server does.
    office.db.execute(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                     "where datname=current_database() and pid<>pg_backend_pid()"));
    // The first booking meets the ended connection: one failure, no end, nothing written.
    session.book(richtung, QStringLiteral("Mittag"), 1);
    QCOMPARE(session.recorder.failures.size(), 1);
    QCOMPARE(session.recorder.endRequests(), 0);
    QCOMPARE(office.db.zeiten(), before);

    // The next OK opens the connection again and books, once, at the minute captured when
    // the window opened.
    QTest::mouseClick(session.window->BitBtn1, Qt::LeftButton);
    QCOMPARE(session.recorder.failures.size(), 1);
    QCOMPARE(session.recorder.endRequests(), 1);
    const QList<ZeitenRow> after = office.db.zeiten();
    if (richtung == 0) {
        QCOMPARE(after.size(), before.size() + 1);
        QVERIFY(near(after.last().zeitkommt, at(0, 12, 1), 0.5));
    } else {
        QCOMPARE(after.size(), before.size());
        QVERIFY(near(office.row(open).zeitgeht, at(0, 12, 1), 0.005));
        QCOMPARE(office.row(open).anwesend.toBool(), false);
    }
}

void TestClockDb::arrivalWhoseAnswerWasLostIsBookedOnce()
{
    if (TestSupport::engine() != Database::Engine::PostgreSQL)
        QSKIP("an SQLite file has no connection to lose");

    // The clock reaches the server through a relay that drops the connection right after
    // the server stored the arrival, before its answer comes back.
    Office office;
    // The relay listens on its own port; the configuration points the clock at the relay instead
    // of the server.
    QUrl url(QString::fromUtf8(office.db.main()));
    TestSupport::CuttingProxy proxy(url.host(), url.port());
    url.setPort(proxy.port());
    const QString exe = TestSupport::writeIni(office.db.directory(), url.toEncoded(),
                                              office.db.password(), QStringLiteral("Relayed"));
    Session session(QStringLiteral("ilka"), QTime(12, 0, 0));
    QVERIFY(session.start(exe));
    const QList<ZeitenRow> before = office.db.zeiten();

    // "INSERT 0 1" is PostgreSQL's reply to a one-row insert; the relay cuts the connection when
    // that reply comes through.
    proxy.cutAnswer("INSERT 0 1");
    session.book(0, QStringLiteral("Mittag"));
    QCOMPARE(proxy.cuts(), 1);
    QCOMPARE(session.recorder.failures.size(), 1);
    QCOMPARE(session.recorder.endRequests(), 0);
    // The clock reports a failure, yet the arrival row is already in the table.
    QCOMPARE(office.db.zeiten().size(), before.size() + 1);

    // The next OK finds the arrival stored and books no second one.
    QTest::mouseClick(session.window->BitBtn1, Qt::LeftButton);
    QCOMPARE(session.recorder.failures.size(), 1);
    QCOMPARE(session.recorder.endRequests(), 1);
    const QList<ZeitenRow> after = office.db.zeiten();
    // Still one new row, carrying the remark from the first attempt.
    QCOMPARE(after.size(), before.size() + 1);
    QCOMPARE(after.last().bemerkung.toString(), QStringLiteral("Mittag"));
}

QTEST_MAIN(TestClockDb)
#include "tst_clockdb.moc"
