// The data module on a real database: the same cases on SQLite and on PostgreSQL.

#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/TData.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QUrl>

#include <QtTest/QtTest>
#include <cstdio>
#include <unistd.h>

// Declared so that ZeitenRow can be used as a QTest data column, as executeStatement_data does.
Q_DECLARE_METATYPE(TestSupport::ZeitenRow)

using TestSupport::failureOf;
using TestSupport::TestDatabase;
using TestSupport::ZeitenRow;

namespace {

// 08:02 on 11.12.2025: the day's number plus 8 h 2 min as a fraction of a day.
const double day = 46002;
// (8 × 60 + 2) / 1440 = 482 / 1440 ≈ 0.3347222, so at0802 ≈ 46002.3347222.
const double at0802 = day + (8 * 60 + 2) / 1440.0;

// A data module opened on the database through an INI beside a fake executable.
struct OpenData
{
    // writeIni's result is what TData is built from. The callback adds one to ends each time the
    // module asks for the program to end.
    explicit OpenData(TestDatabase &db, const QByteArray &password)
        : data(TestSupport::writeIni(db.directory(), db.main(), password), [this] { ++ends; })
    {
    }
    // Opens with the password the test database was made with.
    explicit OpenData(TestDatabase &db)
        : OpenData(db, db.password())
    {
    }

    // Declared before data, so ends is already 0 when data is constructed and might call the
    // callback.
    int ends = 0;
    TData data;
};

// The arrival of the clock: MAid, Anwesend, Zeitkommt, KorrekturKommt, Bemerkung.
QVariantList arrival(int maid, double zeitkommt, const QString &remark)
{
    // Anwesend is always true and KorrekturKommt always -2; only the employee, the time and the
    // remark vary.
    return {maid, true, zeitkommt, -2, remark};
}

} // namespace

// Exercises TData end to end: reading fields, inserting and updating Zeiten, how it refuses bad
// input, opening and passwords, and several writers at once.
class TestTData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZE_INIT_ENGINE(); }

    void recordCount_data();
    void recordCount();
    void readsColumns_data();
    void readsColumns();
    void unknownColumn();
    void openSelectReplacesOpenResult();
    void damagedRowsFailTheSelect();

    void insertZeiten_data();
    void insertZeiten();
    void refusedRowStoresNothing();
    void insertConvertsAsReadingDoes_data();
    void insertConvertsAsReadingDoes();
    void readOnlyDataset();
    void fieldBinding_data();
    void fieldBinding();

    void executeStatement_data();
    void executeStatement();
    void refusedStatementChangesNothing();
    void textWithNulRefused_data();
    void textWithNulRefused();

    void notConnected_data();
    void notConnected();
    void emptyPath();
    void opening_data();
    void opening();
    void password_data();
    void password();
    void awkwardPassword();

    void missingDriver();
    void twoProcessesInsert();
    void openSelectDoesNotBlockWriters();
    void lockHeldByAnotherWriter();
};

// Zero rows checks the empty result, and 37 rows a result larger than a single row.
void TestTData::recordCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("no rows") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("many rows") << 37;
}

// The records of employee 5 fall on consecutive days, day + i. The one record of employee 6 must
// not be counted.
void TestTData::recordCount()
{
    QFETCH(int, rows);
    TestDatabase db;
    for (int i = 0; i < rows; ++i)
        db.addZeiten({0, 5, false, day + i, day + i + 0.3});
    db.addZeiten({0, 6, true, day + 100}); // another employee's record is not counted
    OpenData open(db);
    open.data.DataModuleCreate();

    open.data.OpenSelect(
        QStringLiteral("select * from zeiten where maid=5 order by zeitkommt desc"));
    // Calling RecordCount twice shows that counting neither uses up the result nor changes its
    // size.
    QCOMPARE(open.data.RecordCount(), rows);
    QCOMPARE(open.data.RecordCount(), rows);
    // Counting leaves the first row current: the newest record.
    QCOMPARE(open.data.FieldAsDateTime(QStringLiteral("zeitkommt")), rows ? day + rows - 1 : 0.0);
}

// Column names match in any letter case. NULL values read as 0, false, an empty string or 0.0; the
// last of these is checked in the switch's default branch, because QVariant(0.0) is a double.
void TestTData::readsColumns_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    const QString full = QStringLiteral("select * from zeiten where maid=7");
    const QString empty = QStringLiteral("select * from zeiten where maid=8");
    QTest::newRow("integer named in lower case") << full << "maid" << QVariant(7);
    QTest::newRow("integer named in capitals") << full << "KORREKTURKOMMT" << QVariant(-2);
    QTest::newRow("boolean") << full << "anwesend" << QVariant(true);
    QTest::newRow("text") << full << "BeMeRkUnG" << QVariant(QStringLiteral("Arzt"));
    // The stored time is 123.4 ms past 08:02 and reads back as 08:02:00.123, so only whole
    // milliseconds are compared.
    QTest::newRow("date-time to the millisecond")
        << full << "zeitkommt" << QVariant(DateTimeValue::toDateTime(at0802).addMSecs(123));
    // The stored value lies 1e-11 days, about 0.86 µs, past 16:30 and still reads back as exactly
    // 16:30.
    QTest::newRow("date-time from a statement's 15 digits")
        << full << "zeitgeht" << QVariant(QDateTime(QDate(2025, 12, 11), QTime(16, 30)));
    QTest::newRow("NULL integer reads 0") << empty << "korrekturgeht" << QVariant(0);
    QTest::newRow("NULL text reads empty") << empty << "bemerkung2" << QVariant(QString());
    QTest::newRow("NULL date-time reads 30.12.1899 00:00") << empty << "zeitgeht" << QVariant(0.0);
    // The case expression yields NULL on every row of employee 8, under the alias offen.
    QTest::newRow("NULL boolean reads false") << QStringLiteral(
        "select case when 1=0 then anwesend end as offen from zeiten where maid=8")
                                              << "offen" << QVariant(false);
    // Employee 9 has no records, so nothing is current and the integer reads 0.
    QTest::newRow("empty result reads NULL")
        << QStringLiteral("select * from zeiten where maid=9") << "maid" << QVariant(0);
}

// Employee 7 has a record with every column filled; employee 8 has one with only ID and MAid. The
// type of the expected value picks which FieldAs accessor is compared.
void TestTData::readsColumns()
{
    QFETCH(QString, statement);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    TestDatabase db;
    // Stored a little off the millisecond, as values written by other programs may be.
    const double zeitkommt = at0802 + 123.4 / DateTimeValue::msPerDay;
    // 16:30 a microsecond late, as a departure written with 15 digits may be.
    db.addZeiten({0, 7, true, zeitkommt, day + 0.6875 + 1e-11, QStringLiteral("Arzt"), -2});
    db.addZeiten({0, 8});
    OpenData open(db);
    open.data.DataModuleCreate();
    open.data.OpenSelect(statement);

    switch (expected.typeId()) {
    case QMetaType::Int:
        QCOMPARE(open.data.FieldAsInteger(name), expected.toInt());
        break;
    case QMetaType::Bool:
        QCOMPARE(open.data.FieldAsBoolean(name), expected.toBool());
        break;
    case QMetaType::QString:
        QCOMPARE(open.data.FieldAsString(name), expected.toString());
        break;
    case QMetaType::QDateTime:
        QCOMPARE(DateTimeValue::toDateTime(open.data.FieldAsDateTime(name)), expected.toDateTime());
        break;
    default:
        QCOMPARE(open.data.FieldAsDateTime(name), expected.toDouble());
    }
}

// Only id and maid are selected, so Zeitkommt is unknown even though the table has it. The message
// repeats the name as it was asked for.
void TestTData::unknownColumn()
{
    TestDatabase db;
    db.addZeiten({0, 7, true, at0802});
    OpenData open(db);
    open.data.DataModuleCreate();

    open.data.OpenSelect(QStringLiteral("select id, maid from zeiten"));
    QCOMPARE(failureOf([&] { open.data.FieldAsString(QStringLiteral("Zeitkommt")); }),
             QStringLiteral("query: Das Feld 'Zeitkommt' wurde nicht gefunden"));
    // Closing drops the fields.
    open.data.CloseSelect();
    // After CloseSelect even Id, which the select did return, is no longer found.
    QCOMPARE(failureOf([&] { open.data.FieldAsInteger(QStringLiteral("Id")); }),
             QStringLiteral("query: Das Feld 'Id' wurde nicht gefunden"));
    open.data.CloseSelect(); // closing a closed query does nothing
}

// A second OpenSelect, here with a bound logon, replaces the three-row result with a one-row
// result.
void TestTData::openSelectReplacesOpenResult()
{
    TestDatabase db;
    const int anna
        = db.addEmployee(QStringLiteral("anna"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    for (int i = 0; i < 3; ++i)
        db.addZeiten({0, anna, false, day + i});
    OpenData open(db);
    open.data.DataModuleCreate();

    open.data.OpenSelect(QStringLiteral("select * from zeiten"));
    QCOMPARE(open.data.RecordCount(), 3);
    open.data.OpenSelect(
        QStringLiteral("select vorname,nachname,id from mitarbeiter where logon=?"),
        {QStringLiteral("anna")});
    QCOMPARE(open.data.RecordCount(), 1);
    QCOMPARE(open.data.FieldAsInteger(QStringLiteral("id")), anna);
    QCOMPARE(open.data.FieldAsString(QStringLiteral("Vorname")), QStringLiteral("Anna"));

    // A refused select leaves the query closed, without the earlier result.
    const QString refusal
        = failureOf([&] { open.data.OpenSelect(QStringLiteral("select * from gibtsnicht")); });
    // The refusal must name the missing table in a single line, without a trailing '.' or ')'.
    QVERIFY2(refusal.contains(QLatin1String("gibtsnicht")), qPrintable(refusal));
    // The engine's words alone: no statement excerpt, no error code added by the driver.
    QVERIFY2(!refusal.contains(QLatin1Char('\n')) && !refusal.endsWith(QLatin1Char('.'))
                 && !refusal.endsWith(QLatin1Char(')')),
             qPrintable(refusal));
    // After the refusal there are no rows and no fields, not the result of the previous select.
    QCOMPARE(open.data.RecordCount(), 0);
    QCOMPARE(failureOf([&] { open.data.FieldAsInteger(QStringLiteral("id")); }),
             QStringLiteral("query: Das Feld 'id' wurde nicht gefunden"));
}

// 400 records, each with a 50-character remark, spread Zeiten over many leaf pages. Damaging only
// its last leaf page leaves the first rows readable, so the failure comes partway through the
// result.
void TestTData::damagedRowsFailTheSelect()
{
    if (TestSupport::engine() != Database::Engine::SQLite)
        QSKIP("A damaged page is an SQLite file's matter");
    TestDatabase db;
    for (int i = 0; i < 400; ++i)
        db.addZeiten({0, 7, false, day + i, {}, QString(50, QLatin1Char('r'))});
    int page = 0;
    int pageSize = 0;
    {
        QSqlQuery query(db.connection());
        // dbstat reports page numbers starting at 1, which is why the offset below is (page - 1) ×
        // pageSize.
        const bool found = query.exec(QStringLiteral("select max(pageno) from dbstat "
                                                     "where name='Zeiten' and pagetype='leaf'"))
            && query.next();
#ifdef Q_OS_WIN
        if (!found)
            QSKIP("the Windows sqlite3.dll is built without the dbstat table that finds the page");
#endif
        QVERIFY(found);
        page = query.value(0).toInt();
        QVERIFY(query.exec(QStringLiteral("PRAGMA page_size")) && query.next());
        pageSize = query.value(0).toInt();
    }
    // The test's connection is closed before the file is overwritten with 0xff bytes.
    db.connection().close();
    // The rows of the first pages can be read, those of a later page cannot.
    QFile file(QString::fromUtf8(db.main()));
    QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(qint64(page - 1) * pageSize));
    file.write(QByteArray(pageSize, '\xff'));
    file.close();

    OpenData open(db);
    open.data.DataModuleCreate();
    // The damage may show up in OpenSelect or only while RecordCount reads on; either way the
    // lambda records SQLite's message.
    const QString failure = failureOf([&] {
        open.data.OpenSelect(QStringLiteral("select * from zeiten"));
        open.data.RecordCount();
    });
    QCOMPARE(failure, QStringLiteral("database disk image is malformed"));
    // A read that failed partway leaves no rows behind.
    QCOMPARE(open.data.RecordCount(), 0);
}

// Remarks are cut to 50 characters. For example, 48 ü plus "ßä!" is 51 characters, so the "!" is
// dropped. Likewise 49 a, a smiley and "b" are 51 characters but 52 UTF-16 units, and the cut
// keeps the smiley whole.
void TestTData::insertZeiten_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QVariant>("stored");

    const QString fifty = QString(50, QLatin1Char('x'));
    QTest::newRow("short remark") << QStringLiteral("Zahnarzt")
                                  << QVariant(QStringLiteral("Zahnarzt"));
    QTest::newRow("50 characters kept") << fifty << QVariant(fifty);
    QTest::newRow("60 characters cut to 50")
        << fifty + QStringLiteral("0123456789") << QVariant(fifty);
    QTest::newRow("empty remark stored as NULL") << QString() << QVariant();
    const QString umlauts = QString(48, QChar(0x00FC)) + QStringLiteral("ßä!");
    QTest::newRow("umlauts count as one character each") << umlauts << QVariant(umlauts.left(50));
    // U+1F600 is two UTF-16 units but one character.
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("character outside the BMP at the cut") << QString(49, QLatin1Char('a')) + smiley
            + QStringLiteral("b") << QVariant(QString(49, QLatin1Char('a')) + smiley);
    // The NUL comes after the 50th character, so the cut removes it and the insert is not refused.
    QTest::newRow("NUL beyond the cut goes with the cut")
        << fifty + QChar(0) + QStringLiteral("x") << QVariant(fifty);
}

// The earlier record of employee 3 must stay unchanged, and the new record takes the next ID,
// previous + 1.
void TestTData::insertZeiten()
{
    QFETCH(QString, remark);
    QFETCH(QVariant, stored);

    TestDatabase db;
    const ZeitenRow before {0, 3, true, day - 1};
    const int previous = db.addZeiten(before);
    OpenData open(db);
    open.data.DataModuleCreate();

    open.data.InsertZeiten(arrival(7, at0802, remark));

    const QList<ZeitenRow> rows = db.zeiten();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), (ZeitenRow {previous, 3, true, day - 1}));
    // Zeitgeht, Korrekturgeht, typgeht and Bemerkung2 were not sent: NULL.
    ZeitenRow expected {previous + 1, 7, true, {}, {}, stored, -2};
    // Zeitkommt is compared as a time to the millisecond and then copied into the expected row, so
    // the last digits of the stored double do not matter.
    QCOMPARE(DateTimeValue::toDateTime(rows.at(1).zeitkommt.toDouble()),
             QDateTime(QDate(2025, 12, 11), QTime(8, 2)));
    expected.zeitkommt = rows.at(1).zeitkommt;
    QCOMPARE(rows.at(1), expected);
}

// A NULL Anwesend must be refused by the engine and leave Zeiten exactly as it was. The same
// module must then insert a valid arrival.
void TestTData::refusedRowStoresNothing()
{
    TestDatabase db;
    db.addZeiten({0, 3, true, day});
    const QList<ZeitenRow> before = db.zeiten();
    OpenData open(db);
    open.data.DataModuleCreate();

    // Anwesend is a yes/no column: it takes no NULL, the engine refuses the row.
    const QString refusal = failureOf([&] {
        open.data.InsertZeiten({7, QVariant(), at0802, 0, QStringLiteral("x")});
    });
    // The search ignores case, so the column may be named in whichever letter case the engine
    // uses.
    QVERIFY2(refusal.contains(QLatin1String("nwesend"), Qt::CaseInsensitive), qPrintable(refusal));
    QVERIFY(!refusal.endsWith(QLatin1Char('.')));
    QCOMPARE(db.zeiten(), before);

    // The module goes on working after a refusal.
    open.data.InsertZeiten(arrival(7, at0802, QStringLiteral("Arzt")));
    QCOMPARE(db.zeiten().size(), 2);
}

// Each row replaces one entry of the four-value list and gives either the value stored or the
// exact refusal.
void TestTData::insertConvertsAsReadingDoes_data()
{
    QTest::addColumn<int>("field"); // 1 Anwesend, 2 Zeitkommt, 3 KorrekturKommt
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("stored"); // invalid: refused
    QTest::addColumn<QString>("refusal");

    QTest::newRow("yes/no as the text 1") << 1 << QVariant("1") << QVariant(true) << "";
    QTest::newRow("yes/no as the text 0") << 1 << QVariant("0") << QVariant(false) << "";
    QTest::newRow("yes/no as another text")
        << 1 << QVariant("ja") << QVariant() << "'ja' ist kein gültiger Boolescher Wert";
    QTest::newRow("integer from a yes/no value") << 3 << QVariant(true) << QVariant(1) << "";
    // 3000000000 is above 2147483647, the largest 32-bit value, so it is refused instead of
    // wrapping around.
    QTest::newRow("integer beyond 32 bits")
        << 3 << QVariant(3000000000LL) << QVariant()
        << "Das Feld 'KorrekturKommt' enthält den Wert 3000000000; die Zeiterfassung verarbeitet "
           "nur ganze Zahlen von -2147483648 bis 2147483647";
    // The date 11.12.2025 is stored as 46002.0; the text "46002.25" in the next row becomes 06:00
    // on that day.
    QTest::newRow("a date alone is its midnight")
        << 2 << QVariant(QDate(2025, 12, 11)) << QVariant(day) << "";
    QTest::newRow("date-time as a number in text")
        << 2 << QVariant("46002.25") << QVariant(day + 0.25) << "";
    QTest::newRow("a yes/no value is no time")
        << 2 << QVariant(true) << QVariant() << "'true' ist kein gültiges Datum und Uhrzeit";
}

void TestTData::insertConvertsAsReadingDoes()
{
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(QVariant, stored);
    QFETCH(QString, refusal);

    // One set of conversions: the insert takes a value as FieldAs... reads it.
    TestDatabase db;
    OpenData open(db);
    open.data.DataModuleCreate();
    // Four values, with no remark, so only the replaced entry can cause a refusal.
    QVariantList values {7, true, at0802, 0};
    values[field] = value;
    const QString failure = failureOf([&] { open.data.InsertZeiten(values); });
    if (!stored.isValid()) {
        QCOMPARE(failure, refusal);
        // A refused conversion must leave the table empty.
        QVERIFY(db.zeiten().isEmpty());
        return;
    }
    QCOMPARE(failure, QStringLiteral("(no failure)"));
    const ZeitenRow row = db.zeiten().value(0);
    QCOMPARE(field == 1 ? row.anwesend : field == 2 ? row.zeitkommt : row.korrekturKommt, stored);
}

// Opens the module through an account that may only read: on PostgreSQL a fresh role with a random
// eight-digit hex suffix and only the select grant, on SQLite a file without write permission.
// Inserting must fail with the read-only message, while selecting still works.
void TestTData::readOnlyDataset()
{
    TestDatabase db;
    QByteArray main = db.main();
    QByteArray password = db.password();
    QString role;
    if (db.engine() == Database::Engine::PostgreSQL) {
        // A role that may read Zeiten but not add to it.
        role = QStringLiteral("ze_leser_%1")
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        password = "lesen";
        db.execute(QStringLiteral("create role %1 login password 'lesen'").arg(role));
        db.execute(QStringLiteral("grant select on zeiten to %1").arg(role));
        QUrl url(QString::fromUtf8(main));
        url.setUserName(role);
        // The changed URL is encoded back into the byte string that writeIni takes.
        main = url.toEncoded();
    } else {
        if (TestSupport::writesReadOnlyFiles())
            QSKIP("root may write to a read-only file");
        QVERIFY(QFile::setPermissions(QString::fromUtf8(main),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    {
        // The module and its connection end with this block, before the role is dropped below.
        TData data(TestSupport::writeIni(db.directory(), main, password), [] {});
        data.DataModuleCreate();
        QCOMPARE(failureOf([&] { data.InsertZeiten(arrival(7, at0802, QString())); }),
                 QStringLiteral("Zeiten: Eine Datenmenge, die nur zum Lesen ist, kann nicht "
                                "geändert werden"));
        data.OpenSelect(QStringLiteral("select * from zeiten"));
        QCOMPARE(data.RecordCount(), 0);
    }
    if (!role.isEmpty()) {
        // drop owned removes the role's grant, which lets drop role succeed.
        db.execute(QStringLiteral("drop owned by %1").arg(role));
        db.execute(QStringLiteral("drop role %1").arg(role));
    }
}

void TestTData::fieldBinding_data()
{
    QTest::addColumn<QStringList>("alterations");
    QTest::addColumn<QString>("message");

    QTest::newRow("column missing")
        << QStringList {QStringLiteral("alter table zeiten drop column typgeht")}
        << QStringLiteral("Zeiten: Das Feld 'typgeht' wurde nicht gefunden");
    QTest::newRow("column of another kind")
        << QStringList {QStringLiteral("alter table zeiten drop column korrekturkommt"),
                        QStringLiteral("alter table zeiten add column korrekturkommt varchar(20)")}
        << QStringLiteral("Zeiten: Unterschiedliche Typen für Feld 'KorrekturKommt'; erwartet: "
                          "Integer, gefunden: String");
}

// Each row alters Zeiten first, then expects InsertZeiten to name the column that does not fit,
// and leave the table empty.
void TestTData::fieldBinding()
{
    QFETCH(QStringList, alterations);
    QFETCH(QString, message);

    // A database of the first version: the audit triggers of later ones hold on to columns.
    TestDatabase db(TestDatabase::Tables::VersionOne);
    for (const QString &statement : alterations)
        db.execute(statement);
    OpenData open(db);
    open.data.DataModuleCreate();

    QCOMPARE(failureOf([&] { open.data.InsertZeiten(arrival(7, at0802, QString())); }), message);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from zeiten")).toInt(), 0);
}

// closed is changed between rows, and each newRow takes a copy of it as it is at that moment. The
// last row keeps the open record as it was.
void TestTData::executeStatement_data()
{
    QTest::addColumn<QString>("statement"); // %1: the open record's ID
    QTest::addColumn<QVariantList>("bindings");
    QTest::addColumn<int>("affected");
    QTest::addColumn<ZeitenRow>("after"); // the open record afterwards; ID and MAid filled in

    const ZeitenRow open {0, 0, true, at0802, {}, QStringLiteral("Kommt")};
    ZeitenRow closed = open;
    closed.anwesend = false;
    closed.zeitgeht = day + 0.6875;
    closed.korrekturgeht = -2;

    const QString departure = QStringLiteral(
        "update zeiten set anwesend=false, zeitgeht=46002.6875, bemerkung2=?,korrekturgeht=-2 "
        "where id=%1");
    closed.bemerkung2 = QStringLiteral("Arzt");
    QTest::newRow("departure closes the open record")
        << departure << QVariantList {QStringLiteral("Arzt")} << 1 << closed;
    // The text is bound, so the quote, the semicolon and the second statement inside it are stored
    // as plain text and do not run.
    const QString hostile = QStringLiteral("O'Brien'); delete from zeiten; --");
    closed.bemerkung2 = hostile;
    QTest::newRow("bound remark stored exactly as typed")
        << departure << QVariantList {hostile} << 1 << closed;
    closed.bemerkung2 = QStringLiteral("Termin: Arzt");
    // A colon in literal text must not be taken for a placeholder when no values are bound.
    QTest::newRow("colon in a statement without bindings")
        << QStringLiteral("update zeiten set anwesend=false, zeitgeht=46002.6875, "
                          "bemerkung2='Termin: Arzt',korrekturgeht=-2 where id=%1")
        << QVariantList() << 1 << closed;
    QTest::newRow("no matching record")
        << QStringLiteral("update zeiten set anwesend=false where id=%1+1000") << QVariantList()
        << 0 << open;
}

// Employee 4's record must come through every statement unchanged. Only employee 7's record may
// change.
void TestTData::executeStatement()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, bindings);
    QFETCH(int, affected);
    QFETCH(ZeitenRow, after);

    TestDatabase db;
    const ZeitenRow other {0, 4, true, at0802, {}, QStringLiteral("Kollege")};
    const int otherId = db.addZeiten(other);
    const int openId = db.addZeiten({0, 7, true, at0802, {}, QStringLiteral("Kommt")});
    OpenData open(db);
    open.data.DataModuleCreate();
    open.data.OpenSelect(QStringLiteral("select * from zeiten")); // closed by ExecuteStatement

    QCOMPARE(open.data.ExecuteStatement(statement.arg(openId), bindings), affected);

    // No rows are left after ExecuteStatement.
    QCOMPARE(open.data.RecordCount(), 0);
    after.id = openId;
    after.maid = 7;
    ZeitenRow expectedOther = other;
    expectedOther.id = otherId;
    const QList<ZeitenRow> rows = db.zeiten();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), expectedOther);
    // In the no-match row zeitgeht is NULL and is compared exactly, through the full-row
    // comparison below.
    if (after.zeitgeht.isValid()) // written as 15 digits: compare to the millisecond
        QCOMPARE(DateTimeValue::toDateTime(rows.at(1).zeitgeht.toDouble()),
                 DateTimeValue::toDateTime(after.zeitgeht.toDouble()));
    after.zeitgeht = rows.at(1).zeitgeht;
    QCOMPARE(rows.at(1), after);
}

// Both rows match, so the update must either change both or neither.
void TestTData::refusedStatementChangesNothing()
{
    TestDatabase db;
    db.addZeiten({0, 7, true, day});
    db.addZeiten({0, 7, true, day + 1});
    const QList<ZeitenRow> before = db.zeiten();
    OpenData open(db);
    open.data.DataModuleCreate();

    // Both rows match; the remark is too long for the column, so neither may change.
    const QString refusal = failureOf([&] {
        open.data.ExecuteStatement(QStringLiteral("update zeiten set anwesend=false, bemerkung2=? "
                                                  "where maid=7"),
                                   {QString(51, QLatin1Char('x'))});
    });
    QVERIFY(refusal != QLatin1String("(no failure)"));
    QVERIFY(!refusal.endsWith(QLatin1Char('.')));
    QCOMPARE(db.zeiten(), before);
}

// Indexes into the three operations listed in textWithNulRefused.
void TestTData::textWithNulRefused_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("OpenSelect binding") << 0;
    QTest::newRow("ExecuteStatement binding") << 1;
    QTest::newRow("InsertZeiten remark") << 2;
}

void TestTData::textWithNulRefused()
{
    QFETCH(int, operation);

    TestDatabase db;
    const int openId = db.addZeiten({0, 7, true, at0802});
    const QList<ZeitenRow> before = db.zeiten();
    OpenData open(db);
    open.data.DataModuleCreate();

    // PostgreSQL would answer with a syntax error about the statement cut short at the NUL,
    // SQLite would store the text: both refuse it in the same words.
    const QString nul = QStringLiteral("vor") + QChar(0) + QStringLiteral("nach");
    // Each entry sends the same text containing a NUL, through a different path.
    const std::function<void()> operations[] = {
        [&] {
            open.data.OpenSelect(QStringLiteral("select * from zeiten where bemerkung=?"), {nul});
        },
        [&] {
            open.data.ExecuteStatement(
                QStringLiteral("update zeiten set anwesend=false, bemerkung2=? where id=%1")
                    .arg(openId),
                {nul});
        },
        [&] { open.data.InsertZeiten(arrival(7, at0802, nul)); },
    };
    QCOMPARE(failureOf(operations[operation]),
             QStringLiteral("Ein Text enthält das Zeichen NUL (#0); die Datenbank nimmt ihn "
                            "nicht an"));
    // The refusal happens before anything is written.
    QCOMPARE(db.zeiten(), before);

    // Nothing half-done is left behind: the module goes on working.
    open.data.InsertZeiten(arrival(7, at0802, QStringLiteral("vor")));
    QCOMPARE(db.zeiten().size(), 2);
}

// OpenSelect and InsertZeiten share one message; ExecuteStatement has its own.
void TestTData::notConnected_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    const QString recordset
        = QStringLiteral("TKADaoTable.OpenDaoRecordset: Database is NOT connected");
    QTest::newRow("OpenSelect") << 0 << recordset;
    QTest::newRow("InsertZeiten") << 1 << recordset;
    QTest::newRow("ExecuteStatement")
        << 2
        << QStringLiteral("TKADaoTable.ExecuteSQL: Cannot execute SQL query while Database is not "
                          "Assigned or Connected!");
}

// Every operation on a module that has no connection fails with its own message and leaves no
// rows.
void TestTData::notConnected()
{
    QFETCH(int, operation);
    QFETCH(QString, message);

    // Path "*": no database configured. The end request is made once and nothing opened.
    TestDatabase db;
    int ends = 0;
    // ends here is a local captured by reference, since no OpenData is used.
    TData data(TestSupport::writeIni(db.directory(), "*", db.password()), [&] { ++ends; });
    data.DataModuleCreate();
    QCOMPARE(ends, 1);
    QVERIFY(!data.connected());

    const std::function<void()> operations[] = {
        [&] { data.OpenSelect(QStringLiteral("select * from zeiten")); },
        [&] { data.InsertZeiten(arrival(7, at0802, QString())); },
        [&] { data.ExecuteStatement(QStringLiteral("delete from zeiten")); },
    };
    QCOMPARE(failureOf(operations[operation]), message);
    QCOMPARE(data.RecordCount(), 0);
}

// An empty path, unlike "*", makes DataModuleCreate itself fail. Later operations then report that
// no database is connected.
void TestTData::emptyPath()
{
    TestDatabase db;
    TData data(TestSupport::writeIni(db.directory(), "", db.password()), [] {});
    QCOMPARE(failureOf([&] { data.DataModuleCreate(); }),
             QStringLiteral("TKADaoDatabase.F_Set_Active: Database property is not defined!"));
    QVERIFY(!data.connected());
    QCOMPARE(failureOf([&] { data.OpenSelect(QStringLiteral("select * from zeiten")); }),
             QStringLiteral("TKADaoTable.OpenDaoRecordset: Database is NOT connected"));
}

// Characters that mean something in a URI; '?' has no place in a Windows file name.
const QString uriCharactersName = QString::fromUtf8(
#ifdef Q_OS_WIN
    "/Zeit & Co #1;m\xC3\xA4rz=%25.db"
#else
    "/Zeit & Co #1?m\xC3\xA4rz=%25.db"
#endif
);

// On SQLite a missing file falls back to a file of the same name in the program's directory, and
// the failure names that fallback path. On PostgreSQL the test's own URL, or one with a database
// name that does not exist, is used.
void TestTData::opening_data()
{
    // main: the configured path, "{dir}" standing for the test database's directory and
    // "{server}" for the PostgreSQL server's host and port.
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("message"); // empty: opens; "{dir}" as above, "{name}" its name

    if (TestSupport::engine() == Database::Engine::SQLite) {
        QTest::newRow("file at its path") << "{dir}/zeiterfassung.db" << QString();
        QTest::newRow("missing file found in the program's directory")
            << "/nonexistent/elsewhere/zeiterfassung.db" << QString();
        QTest::newRow("missing Windows path found in the program's directory")
            << "X:\\zeit\\zeiterfassung.db" << QString();
        QTest::newRow("missing drive-relative Windows path found in the program's directory")
            << "X:zeiterfassung.db" << QString();
        QTest::newRow("missing file nowhere")
            << "/nonexistent/elsewhere/fehlt.db"
            << QStringLiteral("Cannot find Database:\r\n{dir}/fehlt.db");
        // A directory is looked for as a file of its own name inside itself, hence {dir}/{name}.
        QTest::newRow("a directory is no database file")
            << "{dir}" << QStringLiteral("Cannot find Database:\r\n{dir}/{name}");
        QTest::newRow("not a database")
            << "{dir}/kein.db" << QStringLiteral("file is not a database");
        QTest::newRow("blanks, umlauts and URI characters in the name")
            << QString::fromUtf8("{dir}") + uriCharactersName << QString();
    } else {
        QTest::newRow("server database") << QString() << QString();
        QTest::newRow("database that does not exist")
            << "postgresql://zetest@{server}/gibtsnicht"
            << QStringLiteral("database \"gibtsnicht\" does not exist");
    }
}

// Creates a non-database file, kein.db, of 4096 'z' bytes. On SQLite the database is also copied
// under a name full of URI characters. The configured path is then built from the row.
void TestTData::opening()
{
    QFETCH(QString, main);
    QFETCH(QString, message);

    TestDatabase db;
    const QString dir = db.directory();
    QFile notADatabase(dir + QStringLiteral("/kein.db"));
    QVERIFY(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write(QByteArray(4096, 'z'));
    notADatabase.close();
    if (db.engine() == Database::Engine::SQLite)
        QVERIFY(QFile::copy(QString::fromUtf8(db.main()), dir + uriCharactersName));

    const QUrl url(QString::fromUtf8(db.main()));
    // On SQLite the URL has no host, but {server} appears only in PostgreSQL rows.
    const QString server = QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
    QString path = main.isEmpty() ? QString::fromUtf8(db.main())
                                  : QString(main)
                                        .replace(QLatin1String("{dir}"), dir)
                                        .replace(QLatin1String("{server}"), server);
    TData data(TestSupport::writeIni(dir, path.toUtf8(), db.password()), [] {});
    const QString failure = failureOf([&] { data.DataModuleCreate(); });
    if (message.isEmpty()) {
        QCOMPARE(failure, QStringLiteral("(no failure)"));
        QVERIFY(data.connected());
        data.OpenSelect(QStringLiteral("select count(*) as n from zeiten"));
        QCOMPARE(data.FieldAsInteger(QStringLiteral("n")), 0);
    } else {
        const QString expected = QString(message)
                                     .replace(QLatin1String("{dir}"), dir)
                                     .replace(QLatin1String("{name}"), QDir(dir).dirName());
        // Accepts either the exact message or one that contains it, as long as it has no trailing
        // '.'.
        QVERIFY2(failure == expected || (failure.contains(expected) && !failure.endsWith('.')),
                 qPrintable(failure));
        QVERIFY(!data.connected());
        // A failed opening must not create the missing file, nor any folder of the missing path.
        QVERIFY(!QFile::exists(dir + QStringLiteral("/fehlt.db"))); // never created
        QVERIFY(!QFile::exists(QStringLiteral("/nonexistent")));
    }
}

// SQLite refuses a missing password in the same words as a wrong one; PostgreSQL says that no
// password was supplied.
void TestTData::password_data()
{
    QTest::addColumn<QByteArray>("protection"); // SQLite: the password kept in the file
    QTest::addColumn<bool>("right"); // configure the right password, or another
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QString>("refusal");

    const bool sqlite = TestSupport::engine() == Database::Engine::SQLite;
    const QString wrong = sqlite
        ? QStringLiteral("Not a valid password")
        : QStringLiteral("password authentication failed for user \"zetest\"");
    QTest::newRow("right password") << QByteArray("Geheim!1") << true << QByteArray() << QString();
    QTest::newRow("wrong password")
        << QByteArray("Geheim!1") << false << QByteArray("geheim!1") << wrong;
    QTest::newRow("no password") << QByteArray("Geheim!1") << false << QByteArray()
                                 << (sqlite ? wrong : QStringLiteral("no password supplied"));
    // A file made without protection opens whatever password is configured.
    if (sqlite)
        QTest::newRow("unprotected file opens with any password")
            << QByteArray() << false << QByteArray("irgendwas") << QString();
}

// When opening succeeds, the one record must be readable. When it is refused, the module stays
// unconnected.
void TestTData::password()
{
    QFETCH(QByteArray, protection);
    QFETCH(bool, right);
    QFETCH(QByteArray, other);
    QFETCH(QString, refusal);

    TestDatabase db(protection);
    db.addZeiten({0, 7, true, day});
    OpenData open(db, right ? db.password() : other);
    const QString failure = failureOf([&] { open.data.DataModuleCreate(); });
    if (refusal.isEmpty()) {
        QCOMPARE(failure, QStringLiteral("(no failure)"));
        open.data.OpenSelect(QStringLiteral("select * from zeiten"));
        QCOMPARE(open.data.RecordCount(), 1);
    } else {
        QVERIFY2(failure == refusal || (failure.contains(refusal) && !failure.endsWith('.')),
                 qPrintable(failure));
        QVERIFY(!open.data.connected());
    }
}

// On PostgreSQL a fresh role gets the awkward password, with every single quote doubled for the
// SQL literal; SQLite keeps it in the file.
void TestTData::awkwardPassword()
{
    // Blanks, quotes, a backslash, a semicolon and an equals sign: nothing in it may end the
    // password early or add a setting to the connection.
    const QByteArray awkward("a b'c\"d\\e;f=g ");
    TestDatabase db(awkward);
    QByteArray main = db.main();
    QString role;
    if (db.engine() == Database::Engine::PostgreSQL) {
        role = QStringLiteral("ze_kennwort_%1")
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QString literal = QString::fromLatin1(awkward);
        literal.replace(QLatin1Char('\''), QLatin1String("''"));
        db.execute(QStringLiteral("create role %1 login password '%2'").arg(role, literal));
        QUrl url(QString::fromUtf8(main));
        url.setUserName(role);
        main = url.toEncoded();
    }
    // Only the exact bytes may connect. The trimmed form drops the trailing blank, and left(6) is
    // "a b'c\"", which stops right after the double quote.
    for (const QByteArray &password : {awkward, awkward.trimmed(), awkward.left(6)}) {
        TData data(TestSupport::writeIni(db.directory(), main, password), [] {});
        const QString failure = failureOf([&] { data.DataModuleCreate(); });
        QVERIFY2(data.connected() == (password == awkward), qPrintable(failure));
    }
    // The role has no grants, so drop role alone is enough.
    if (!role.isEmpty())
        db.execute(QStringLiteral("drop role %1").arg(role));
}

// Runs this executable again as a child, with an empty plugin folder. The child must exit with 0
// and print exactly the missing driver's name and package.
void TestTData::missingDriver()
{
    TestDatabase db;
    const QString exe = TestSupport::writeIni(db.directory(), db.main(), db.password());
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--without-drivers"), exe, db.directory()});
    // A minute is allowed for the child to finish.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString driver = db.engine() == Database::Engine::SQLite
        ? QStringLiteral("QSQLITE is not installed (package libqt6sql6-sqlite)")
        : QStringLiteral("QPSQL is not installed (package libqt6sql6-psql)");
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
             QStringLiteral("The Qt SQL driver ") + driver);
}

// Two children insert 40 arrivals each, at the same time and through their own modules. Both must
// exit normally with 0, and all 80 rows must arrive, none lost to the other writer.
void TestTData::twoProcessesInsert()
{
    TestDatabase db;
    const QString exe = TestSupport::writeIni(db.directory(), db.main(), db.password());
    const int each = 40;
    QProcess first, second;
    for (QProcess *process : {&first, &second}) {
        // Children's messages, such as the qCritical from insertArrivals, appear in this test's
        // output.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--insert"), exe, QString::number(each)});
    }
    for (QProcess *process : {&first, &second}) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }
    QCOMPARE(db.zeiten().size(), 2 * each);
}

// While the reader's select stays open with its newest row, day + 49, current, a second module
// must be able to insert. The reader's 50 rows must still be readable afterwards.
void TestTData::openSelectDoesNotBlockWriters()
{
    TestDatabase db;
    for (int i = 0; i < 50; ++i)
        db.addZeiten({0, 7, false, day + i});
    OpenData reader(db);
    reader.data.DataModuleCreate();
    // The window keeps its query open while it is shown when a read failed half-way.
    reader.data.OpenSelect(
        QStringLiteral("select * from zeiten where maid=7 order by zeitkommt desc"));
    QCOMPARE(reader.data.FieldAsDateTime(QStringLiteral("zeitkommt")), day + 49);

    OpenData writer(db);
    writer.data.DataModuleCreate();
    QCOMPARE(failureOf([&] { writer.data.InsertZeiten(arrival(8, at0802, QString())); }),
             QStringLiteral("(no failure)"));
    QCOMPARE(reader.data.RecordCount(), 50);
}

// The test's own connection holds the lock. The insert must fail with a message that mentions a
// lock, and once the lock is rolled back, the same module inserts normally.
void TestTData::lockHeldByAnotherWriter()
{
    TestDatabase db;
    OpenData open(db);
    open.data.DataModuleCreate();

    // Another user takes the whole database (SQLite) or the table (PostgreSQL) and keeps it.
    QSqlDatabase other = db.connection();
    const bool sqlite = db.engine() == Database::Engine::SQLite;
    QVERIFY(QSqlQuery(other).exec(sqlite ? QStringLiteral("BEGIN EXCLUSIVE")
                                         : QStringLiteral("BEGIN")));
    if (!sqlite)
        QVERIFY(
            QSqlQuery(other).exec(QStringLiteral("LOCK TABLE zeiten IN ACCESS EXCLUSIVE MODE")));

    // The arrival waits a while, then gives up in the engine's words instead of hanging.
    const QString failure
        = failureOf([&] { open.data.InsertZeiten(arrival(7, at0802, QStringLiteral("x"))); });
    QVERIFY2(failure.contains(QLatin1String("lock"), Qt::CaseInsensitive), qPrintable(failure));

    QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
    open.data.InsertZeiten(arrival(7, at0802, QStringLiteral("x")));
    QCOMPARE(db.zeiten().size(), 1);
}

// The other side of twoProcessesInsert: inserts `count` arrivals through its own data module.
static int insertArrivals(const QString &executable, int count)
{
    // Any Failure is printed and ends the child with 1, which twoProcessesInsert checks. MAid is
    // the process ID modulo 1000, and each arrival is i days after the first.
    try {
        TData data(executable, [] {});
        data.DataModuleCreate();
        for (int i = 0; i < count; ++i)
            data.InsertZeiten(arrival(QCoreApplication::applicationPid() % 1000, at0802 + i,
                                      QStringLiteral("parallel")));
    } catch (const Failure &failure) {
        qCritical("%s", qPrintable(failure.message()));
        return 1;
    }
    return 0;
}

// The same executable also serves as the child process. Four arguments with one of the two flags
// pick a child role; anything else runs the tests.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--insert"))
        return insertArrivals(arguments.at(2), arguments.at(3).toInt());
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--without-drivers")) {
        // The other side of missingDriver: Qt finds its plugins in an empty folder only.
        QCoreApplication::setLibraryPaths({arguments.at(3)});
        TData data(arguments.at(2), [] {});
        // Prints the failure message, which missingDriver reads from standard output. The exit
        // code is 0 either way.
        std::printf("%s\n", qPrintable(failureOf([&] { data.DataModuleCreate(); })));
        return 0;
    }
    TestTData test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tdata.moc"
