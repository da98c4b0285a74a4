// The office window's models over data made by hand: Qt's model tester checks their shape and
// signals (the mistakes that crash views later), and a few cells show what the office reads.

#include "data/DateTimeValue.h"
#include "officewindow/models/DayRecordsModel.h"
#include "officewindow/models/EmployeesModel.h"
#include "officewindow/models/HistoryModel.h"
#include "officewindow/models/MonthModel.h"
#include "officewindow/models/OpenRecordsModel.h"
#include "officewindow/models/PresenceModel.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSortFilterProxyModel>
#include <QtTest/QTest>

namespace {

// One moment from year, month, day, hour and minute through DateTimeValue, as the records below
// store it.
double at(int year, int month, int day, int hour, int minute)
{
    return DateTimeValue::combine(DateTimeValue::fromDate(QDate(year, month, day)),
                                  DateTimeValue::fromTime(QTime(hour, minute)));
}

// A finished record of employee 1 (Anna), with its arrival and departure.
ZeitenRecord closed(int id, double kommt, double geht)
{
    ZeitenRecord record;
    record.id = id;
    record.maid = 1;
    record.zeitkommt = kommt;
    record.zeitgeht = geht;
    return record;
}

// A running record of employee 1: anwesend is set and no departure is given.
ZeitenRecord open(int id, double kommt)
{
    ZeitenRecord record;
    record.id = id;
    record.maid = 1;
    record.anwesend = true;
    record.zeitkommt = kommt;
    return record;
}

// Anna has ID 1, the maid that closed() and open() set.
const Employee anna {1, QStringLiteral("Anna"), QStringLiteral("Berg"), QStringLiteral("anna")};

// February 2026 of Anna: a normal day, a night into March's first day, an open record.
MonthSheet february()
{
    // days[i] is day i + 1 of February: days[1] is the 2nd, days[9] the 10th, days[19] the 20th
    // and days[27] the 28th.
    MonthSheet sheet;
    sheet.employee = anna;
    sheet.month = QDate(2026, 2, 1);
    // The loop stops when the day reaches 1 March, which leaves 28 days.
    for (QDate day = sheet.month; day.month() == 2; day = day.addDays(1))
        sheet.days.append(SheetDay {day, std::nullopt, {}, false});
    DayRow normal;
    normal.date = QDate(2026, 2, 2);
    normal.workedMinutes = 8 * 60;
    normal.breakMinutes = 30;
    normal.records = 2;
    sheet.days[1].figures = normal;
    sheet.days[1].records = {closed(11, at(2026, 2, 2, 8, 0), at(2026, 2, 2, 12, 0)),
                             closed(12, at(2026, 2, 2, 12, 30), at(2026, 2, 2, 16, 30))};
    DayRow night;
    night.date = QDate(2026, 2, 28);
    night.workedMinutes = 11 * 60;
    night.records = 1;
    // Flags combine bitwise. This night's 11 hours and missing break give the two notes checked at
    // row 27.
    night.flags = DayRow::Over10Hours | DayRow::BreakUnder45;
    sheet.days[27].figures = night;
    sheet.days[27].records = {closed(13, at(2026, 2, 28, 20, 0), at(2026, 3, 1, 7, 0))};
    // The office deleted the only record of the 20th: the day stays, marked.
    DayRow deleted;
    // No records and no worked minutes, only corrected. The month test expects an empty arrival
    // and the note "korrigiert".
    deleted.date = QDate(2026, 2, 20);
    deleted.corrected = true;
    sheet.days[19].figures = deleted;
    DayRow stillOpen;
    stillOpen.date = QDate(2026, 2, 10);
    stillOpen.records = 1;
    stillOpen.openRecords = 1;
    stillOpen.flags = DayRow::OpenRecord;
    sheet.days[9].figures = stillOpen;
    sheet.days[9].records = {open(14, at(2026, 2, 10, 9, 15))};
    sheet.totals.employee = anna;
    // The totals list the four days with figures in date order: 2nd, 10th, 20th, 28th.
    sheet.totals.days = {normal, stillOpen, deleted, night};
    return sheet;
}

// latest is true unless a test clears it. An age of 75 minutes is what the open and presence
// tables show as "1:15 Std".
OpenRecord openRecord(int id, const Employee &employee, double kommt, bool blocks, bool otherDay)
{
    OpenRecord record;
    record.record = open(id, kommt);
    record.record.maid = employee.id;
    record.employee = employee;
    record.latest = true;
    record.blocksClock = blocks;
    record.fromOtherDay = otherDay;
    record.ageMinutes = 75;
    return record;
}

QString text(const QAbstractItemModel &model, int row, int column)
{
    return model.index(row, column).data().toString();
}

} // namespace

class tst_BueroModels : public QObject
{
    Q_OBJECT

private slots:
    void monthHasARowForEveryDay();
    void dayRecords();
    void openRecordsThatBlockTheClockComeFirst();
    void presence();
    void history();
    void employeesSortAndSearch();
};

void tst_BueroModels::monthHasARowForEveryDay()
{
    MonthModel model;
    // The tester is attached before setSheet, so it checks the signals of the load itself.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSheet(february());
    QCOMPARE(model.rowCount(), 28);
    // 1 February 2026 is a Sunday without figures, so its worked cell stays empty.
    QCOMPARE(text(model, 0, MonthModel::Day), QStringLiteral("So 01.02.2026"));
    QCOMPARE(text(model, 0, MonthModel::Worked), QString());

    QCOMPARE(text(model, 1, MonthModel::Arrivals), QStringLiteral("08:00, 12:30"));
    QCOMPARE(text(model, 1, MonthModel::Departures), QStringLiteral("12:00, 16:30"));
    QCOMPARE(text(model, 1, MonthModel::Worked), QStringLiteral("8:00"));
    QCOMPARE(text(model, 1, MonthModel::Break), QStringLiteral("0:30"));
    // Without the account's figures, its columns stay empty.
    QCOMPARE(text(model, 1, MonthModel::Soll), QString());
    QCOMPARE(text(model, 1, MonthModel::DayName), QString());

    // A night's departure keeps its date; an open record reads "offen".
    QCOMPARE(text(model, 27, MonthModel::Departures), QStringLiteral("01.03.2026 07:00"));
    QCOMPARE(text(model, 27, MonthModel::Notes), QStringLiteral("über 10 Std, Pause unter 45 Min"));
    QCOMPARE(text(model, 9, MonthModel::Departures), QStringLiteral("offen"));
    QCOMPARE(text(model, 9, MonthModel::Notes), QStringLiteral("offen"));

    // A day the office changed says so, and stands out.
    QCOMPARE(text(model, 19, MonthModel::Arrivals), QString());
    QCOMPARE(text(model, 19, MonthModel::Notes), QStringLiteral("korrigiert"));
    QVERIFY(model.index(19, MonthModel::Day).data(Qt::FontRole).value<QFont>().italic());
    QVERIFY(model.index(19, MonthModel::Day).data(Qt::DecorationRole).isValid());
    QVERIFY(!model.index(1, MonthModel::Day).data(Qt::DecorationRole).isValid());

    // Rows are found by their date: the 28th is row 27.
    QCOMPARE(model.rowOfKey(QDate(2026, 2, 28)), 27);
    // An empty sheet leaves no rows.
    model.setSheet(MonthSheet());
    QCOMPARE(model.rowCount(), 0);
}

void tst_BueroModels::dayRecords()
{
    DayRecordsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const MonthSheet sheet = february();
    // The night of the 28th has a single record running into 1 March.
    model.setDay(sheet.days[27]);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(text(model, 0, DayRecordsModel::Arrival), QStringLiteral("20:00"));
    QCOMPARE(text(model, 0, DayRecordsModel::Departure), QStringLiteral("01.03.2026 07:00"));
    model.setDay(sheet.days[9]);
    QCOMPARE(text(model, 0, DayRecordsModel::Departure), QStringLiteral("offen"));
    // Rows are found by record ID: the open record 14 is row 0.
    QCOMPARE(model.rowOfKey(14), 0);
    model.setDay(SheetDay());
    QCOMPARE(model.rowCount(), 0);
}

void tst_BueroModels::openRecordsThatBlockTheClockComeFirst()
{
    OpenRecordsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const Employee bob {2, QStringLiteral("Bert"), QStringLiteral("Ohm"), QStringLiteral("bob")};
    const Employee nobody;
    // Oldest first, as the library lists them. A later arrival follows the first and the
    // third: the clock books on neither.
    OpenRecord older = openRecord(5, nobody, at(2026, 3, 2, 8, 0), false, true);
    older.latest = false;
    OpenRecord twiceToday = openRecord(8, bob, at(2026, 3, 10, 8, 0), false, false);
    twiceToday.latest = false;
    model.setRecords({older, openRecord(6, anna, at(2026, 3, 9, 8, 0), true, true), twiceToday,
                      openRecord(7, bob, at(2026, 3, 10, 8, 30), false, false)});
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(text(model, 0, OpenRecordsModel::Id), QStringLiteral("6"));
    QCOMPARE(text(model, 0, OpenRecordsModel::State), QStringLiteral("sperrt die Uhr"));
    QCOMPARE(text(model, 0, OpenRecordsModel::Arrival), QStringLiteral("Mo 09.03.2026 08:00"));
    QCOMPARE(text(model, 0, OpenRecordsModel::Age), QStringLiteral("1:15 Std"));
    // A default Employee has ID 0, and that ID goes into the name cell.
    QCOMPARE(text(model, 1, OpenRecordsModel::Name), QStringLiteral("(kein Mitarbeiter mit ID 0)"));
    QCOMPARE(text(model, 1, OpenRecordsModel::State), QStringLiteral("späteres Kommen folgt"));
    QCOMPARE(text(model, 2, OpenRecordsModel::State), QStringLiteral("späteres Kommen folgt"));
    // Record 7 is the latest of a day that is not another day, and it reads "heute".
    QCOMPARE(text(model, 3, OpenRecordsModel::State), QStringLiteral("heute"));
    // record() returns the whole entry for a row, including its employee.
    QCOMPARE(model.record(3).employee.logon, QStringLiteral("bob"));
    model.setRecords({});
    QCOMPARE(model.rowCount(), 0);
}

void tst_BueroModels::presence()
{
    PresenceModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The arrival is on the same day, so only its time shows.
    model.setPresent({openRecord(7, anna, at(2026, 3, 10, 7, 45), false, false)});
    QCOMPARE(text(model, 0, PresenceModel::Name), QStringLiteral("Anna Berg"));
    // "Anwesend seit" the arrival, not a duration that reads like a time of day.
    QCOMPARE(model.headerData(PresenceModel::Arrival, Qt::Horizontal).toString(),
             QStringLiteral("Anwesend seit"));
    QCOMPARE(text(model, 0, PresenceModel::Arrival), QStringLiteral("07:45"));
    QCOMPARE(model.headerData(PresenceModel::Present, Qt::Horizontal).toString(),
             QStringLiteral("Dauer"));
    QCOMPARE(text(model, 0, PresenceModel::Present), QStringLiteral("1:15 Std"));
    // A night shift came on the day before: its date shows.
    model.setPresent({openRecord(8, anna, at(2026, 3, 9, 22, 0), false, true)});
    QCOMPARE(text(model, 0, PresenceModel::Arrival), QStringLiteral("Mo 09.03.2026 22:00"));
}

void tst_BueroModels::history()
{
    HistoryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    AuditEntry changed;
    changed.zeitenId = 11;
    changed.spalte = QStringLiteral("Zeitgeht");
    changed.alterWert = QStringLiteral("2026-02-02 12:00:00");
    changed.neuerWert = QStringLiteral("2026-02-02 12:15:00");
    changed.grund = QStringLiteral("Zettel");
    changed.benutzer = QStringLiteral("ilka");
    changed.programm = QStringLiteral("zeiterfassung-buero");
    changed.zeitpunktUtc = at(2026, 3, 10, 8, 0); // 09:00 in Berlin
    AuditEntry byHand;
    byHand.zeitenId = 12;
    // This entry has no reason and no user set, so it reads "(ohne Grund)" and "unbekannt".
    byHand.vorgang = AuditEntry::Delete;
    byHand.spalte = QStringLiteral("Bemerkung");
    byHand.zeitpunktUtc = at(2026, 3, 10, 8, 5);
    const QTimeZone berlin("Europe/Berlin");
    model.setEntries({changed, byHand}, berlin);
    QCOMPARE(model.rowCount(), 2);
    // As the office reads the trail everywhere: the library's words and times.
    QCOMPARE(text(model, 0, HistoryModel::Day), QString());
    QCOMPARE(text(model, 0, HistoryModel::Moment), QStringLiteral("Di 10.03.2026 09:00:00"));
    QCOMPARE(text(model, 0, HistoryModel::Change),
             QStringLiteral("Geht: Mo 02.02.2026 12:00 -> Mo 02.02.2026 12:15"));
    QCOMPARE(text(model, 0, HistoryModel::Who), QStringLiteral("ilka (zeiterfassung-buero)"));
    QCOMPARE(text(model, 1, HistoryModel::Change), QStringLiteral("Bemerkung Kommt war (leer)"));
    QCOMPARE(text(model, 1, HistoryModel::Reason), QStringLiteral("(ohne Grund)"));
    QCOMPARE(text(model, 1, HistoryModel::Who), QStringLiteral("unbekannt"));

    // A month's changes, a row per changed column, with the day of the record.
    OfficeChange deletion;
    deletion.zeitenId = 12;
    deletion.day = QDate(2026, 2, 2);
    deletion.vorgang = AuditEntry::Delete;
    AuditEntry arrival;
    arrival.zeitenId = 12;
    arrival.vorgang = AuditEntry::Delete;
    arrival.spalte = QStringLiteral("Zeitkommt");
    arrival.alterWert = QStringLiteral("2026-02-02 12:30:00");
    arrival.grund = QStringLiteral("doppelt");
    // One deletion with two entries becomes two rows. The MAid entry reads as the whole record
    // being deleted, named by the text given to setChanges, and the reason comes from the entries.
    deletion.entries = {arrival, arrival};
    deletion.entries[1].spalte = QStringLiteral("MAid");
    deletion.entries[1].alterWert = QStringLiteral("1");
    model.setChanges({deletion}, berlin, QStringLiteral("Anna Berg (anna)"));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(text(model, 0, HistoryModel::Day), QStringLiteral("Mo 02.02.2026"));
    QCOMPARE(text(model, 0, HistoryModel::Change), QStringLiteral("Kommt war Mo 02.02.2026 12:30"));
    QCOMPARE(text(model, 1, HistoryModel::Change),
             QStringLiteral("Datensatz von Anna Berg (anna) gelöscht"));
    QCOMPARE(text(model, 1, HistoryModel::Reason), QStringLiteral("doppelt"));
}

void tst_BueroModels::employeesSortAndSearch()
{
    EmployeesModel model;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // A column of -1 searches every column, and case-insensitive matching lets "OHM" find "Ohm".
    proxy.setFilterKeyColumn(-1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Sorting uses the model's SortRole values instead of the shown text: IDs as numbers, leaving
    // days as dates.
    proxy.setSortRole(EmployeesModel::SortRole);
    const Employee bob {10, QStringLiteral("Bert"), QStringLiteral("Ohm"), QStringLiteral("bob")};
    const Employee dora {9, QStringLiteral("Dora"), QStringLiteral("Abel"), QStringLiteral("dora")};
    model.setEmployees(
        {{anna, std::nullopt}, {bob, QDate(2026, 12, 1)}, {dora, QDate(2026, 3, 31)}});
    // Bert's clock knows him no more from 01.12.: he works until the day before.
    QCOMPARE(model.headerData(EmployeesModel::LastWorkingDay, Qt::Horizontal).toString(),
             QStringLiteral("Letzter Arbeitstag"));
    // Before any sort the proxy keeps the source order (Anna, Bert, Dora), so row 1 is Bert.
    QCOMPARE(text(proxy, 1, EmployeesModel::LastWorkingDay), QStringLiteral("Mo 30.11.2026"));
    QCOMPARE(text(proxy, 0, EmployeesModel::LastWorkingDay), QString());
    // IDs sort as numbers: 9 before 10; leaving days as days, those who stay last.
    proxy.sort(EmployeesModel::Id);
    QCOMPARE(text(proxy, 0, EmployeesModel::Id), QStringLiteral("1"));
    QCOMPARE(text(proxy, 1, EmployeesModel::Id), QStringLiteral("9"));
    // Dora's last working day (30 March) comes before Bert's (30 November), and Anna, who stays,
    // sorts last.
    proxy.sort(EmployeesModel::LastWorkingDay);
    QCOMPARE(text(proxy, 0, EmployeesModel::Logon), QStringLiteral("dora"));
    QCOMPARE(text(proxy, 2, EmployeesModel::Logon), QStringLiteral("anna"));
    proxy.setFilterFixedString(QStringLiteral("OHM"));
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(text(proxy, 0, EmployeesModel::Logon), QStringLiteral("bob"));
}

QTEST_MAIN(tst_BueroModels)
#include "tst_bueromodels.moc"
