#include "data/Failure.h"
#include "office/reports/Payroll.h"
#include "office/reports/payroll/PayrollFile.h"

#include <QDir>
#include <QFile>
#include <QtTest/QTest>

// The files for DATEV LODAS, DATEV Lohn und Gehalt, Lexware lohn+gehalt and our own CSV, byte
// by byte against a file kept beside the test, from a month of plain figures: what payroll's
// programs read is the bytes, their encoding and their line ends.
class tst_PayrollFiles : public QObject
{
    Q_OBJECT

private slots:
    void goldenFiles_data();
    void goldenFiles();
    void refusedBeforeWriting_data();
    void refusedBeforeWriting();
    void windows1252();
};

namespace {

constexpr qint64 hour = 3600;

PayrollSettings::Values settings()
{
    PayrollSettings::Values values;
    values.consultant = QStringLiteral("1234567");
    values.client = QStringLiteral("12345");
    values.wageTypes = {{QStringLiteral("stunden"), QStringLiteral("1000")},
                        {QStringLiteral("ueberstunden"), QStringLiteral("1400")},
                        {QStringLiteral("nacht25"), QStringLiteral("1100")},
                        {QStringLiteral("feiertag150"), QStringLiteral("1150")},
                        {QStringLiteral("urlaub-tage"), QStringLiteral("1200")},
                        {QStringLiteral("krank-tage"), QStringLiteral("1300")}};
    return values;
}

// Jörg: hours, overtime (the month's positive Saldo), night and 150 % holiday hours, two and
// a half days of vacation. Zoë: hours,
// a sick day, no overtime, and Sunday hours, for which the company has no wage type. Names with
// letters beyond ASCII, a note of the review and a leaving day for the CSV.
PayrollData march()
{
    PayrollData data;
    data.month = QDate(2026, 3, 1);
    PayrollRow jorg;
    jorg.employee
        = Employee {7, QStringLiteral("Jörg"), QStringLiteral("Weiß"), QStringLiteral("joerg")};
    jorg.personalnummer = QStringLiteral("101");
    jorg.month.soll = 168 * hour;
    jorg.month.worked = 150 * hour + 30 * 60;
    jorg.month.ist = 170 * hour + 30 * 60;
    jorg.month.saldo = 2 * hour + 30 * 60;
    jorg.month.balance = 10 * hour;
    jorg.month.surcharges.night25 = 12 * hour + 15 * 60;
    jorg.month.surcharges.holiday150 = 8 * hour;
    jorg.month.absenceHalfDays[static_cast<int>(AbsenceKind::Urlaub)] = 5;
    PayrollRow zoe;
    zoe.employee = Employee {9, QStringLiteral("Zoë"), QStringLiteral("Łukasz; Berg"),
                             QStringLiteral("zoe")};
    zoe.personalnummer = QStringLiteral("99999");
    zoe.lastWorkingDay = QDate(2026, 3, 31);
    zoe.notes = QStringLiteral("06.03. ohne Buchung und Abwesenheit");
    zoe.month.soll = 80 * hour;
    zoe.month.worked = 72 * hour;
    zoe.month.ist = 80 * hour;
    zoe.month.surcharges.sunday50 = 4 * hour;
    zoe.month.absenceHalfDays[static_cast<int>(AbsenceKind::Krank)] = 2;
    data.rows = {jorg, zoe};
    return data;
}

QByteArray golden(const QString &name)
{
    QFile file(QStringLiteral(":/payroll/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return "(" + name.toUtf8() + " missing)";
    return file.readAll();
}

} // namespace

void tst_PayrollFiles::goldenFiles_data()
{
    QTest::addColumn<PayrollFormat>("format");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("defaultName");

    QTest::newRow("DATEV LODAS") << PayrollFormat::DatevLodas << "datev-lodas.txt"
                                 << "DATEV_LODAS_2026-03.txt";
    QTest::newRow("DATEV Lohn und Gehalt") << PayrollFormat::DatevLug << "datev-lug.txt"
                                           << "DATEV_LuG_2026-03.txt";
    QTest::newRow("Lexware") << PayrollFormat::Lexware << "lexware.txt"
                             << "Lexware_2026-03.txt";
    QTest::newRow("CSV") << PayrollFormat::Csv << "lohnabrechnung.csv"
                         << "Lohnabrechnung_2026-03.csv";
}

void tst_PayrollFiles::goldenFiles()
{
    QFETCH(PayrollFormat, format);
    QFETCH(QString, file);
    QFETCH(QString, defaultName);

    const std::unique_ptr<PayrollFile> writer = PayrollFile::make(format, settings());
    const PayrollData data = march();
    writer->check(data);
    const QByteArray written = writer->render(data);
    const QByteArray expected = golden(file);
    if (written != expected) {
        QFile out(QDir::temp().filePath(file));
        if (out.open(QIODevice::WriteOnly))
            out.write(written);
        QFAIL(qPrintable(QStringLiteral("%1 differs; written to %2").arg(file, out.fileName())));
    }
    QCOMPARE(writer->defaultName(data.month), defaultName);
    // The Sunday hours have no wage type: the files of the other programs say so, the CSV
    // holds every figure.
    QCOMPARE(writer->untransferred(data),
             format == PayrollFormat::Csv
                 ? QStringList()
                 : QStringList {QStringLiteral("Sonntagsstunden (50 %) bei 1 Mitarbeiter")});
}

void tst_PayrollFiles::refusedBeforeWriting_data()
{
    QTest::addColumn<PayrollFormat>("format");
    QTest::addColumn<QString>("number"); // Zoë's
    QTest::addColumn<QString>("consultant");
    QTest::addColumn<QString>("refusal"); // a part of it; empty: taken

    const QString none = QStringLiteral("Zoë Łukasz; Berg (zoe) hat keine Personalnummer");
    const QString six
        = QStringLiteral("Zoë Łukasz; Berg (zoe) hat die Personalnummer 123456, länger als 5 "
                         "Ziffern");
    const QString twice = QStringLiteral(
        "Zoë Łukasz; Berg (zoe) hat dieselbe Personalnummer 101 wie Jörg Weiß (joerg)");
    const QString consultant = QStringLiteral("fehlt die Beraternummer");
    QTest::newRow("LODAS, no number") << PayrollFormat::DatevLodas << ""
                                      << "1234567" << none;
    QTest::newRow("LODAS, six digits") << PayrollFormat::DatevLodas << "123456"
                                       << "1234567" << six;
    QTest::newRow("LODAS, twice") << PayrollFormat::DatevLodas << "101"
                                  << "1234567" << twice;
    QTest::newRow("LODAS, no consultant") << PayrollFormat::DatevLodas << "99999"
                                          << "" << consultant;
    QTest::newRow("LuG, six digits") << PayrollFormat::DatevLug << "123456"
                                     << "1234567" << six;
    QTest::newRow("LuG, no consultant") << PayrollFormat::DatevLug << "99999"
                                        << "" << consultant;
    QTest::newRow("Lexware, no number") << PayrollFormat::Lexware << ""
                                        << "" << none;
    QTest::newRow("Lexware, twice") << PayrollFormat::Lexware << "101"
                                    << "" << twice;
    // Lexware has no limit of five digits and needs no DATEV numbers.
    QTest::newRow("Lexware, six digits") << PayrollFormat::Lexware << "123456"
                                         << ""
                                         << "";
    // Our own CSV takes everyone.
    QTest::newRow("CSV, no number") << PayrollFormat::Csv << ""
                                    << ""
                                    << "";
}

void tst_PayrollFiles::refusedBeforeWriting()
{
    QFETCH(PayrollFormat, format);
    QFETCH(QString, number);
    QFETCH(QString, consultant);
    QFETCH(QString, refusal);

    PayrollSettings::Values values = settings();
    values.consultant = consultant;
    PayrollData data = march();
    data.rows.back().personalnummer = number;
    try {
        PayrollFile::make(format, values)->check(data);
        QVERIFY2(refusal.isEmpty(), "taken");
    } catch (const Failure &failure) {
        QVERIFY2(!refusal.isEmpty() && failure.message().contains(refusal),
                 qPrintable(failure.message()));
    }
}

void tst_PayrollFiles::windows1252()
{
    QCOMPARE(Windows1252::encode(QStringLiteral("März €5 „x“ Œ")),
             std::optional<QByteArray>("M\xE4rz \x80"
                                       "5 \x84x\x93 \x8C"));
    // Letters of Polish or Czech names have no place in it.
    QCOMPARE(Windows1252::encode(QStringLiteral("Łukasz")), std::nullopt);
    QCOMPARE(Windows1252::encode(QStringLiteral("Dvořák")), std::nullopt);
    // The five places Windows-1252 leaves empty take no control character either.
    QCOMPARE(Windows1252::encode(QString(QChar(0x81))), std::nullopt);
    try {
        Windows1252::document({QStringLiteral("Łukasz")});
        QFAIL("written");
    } catch (const Failure &failure) {
        QVERIFY(failure.message().contains(QStringLiteral("Łukasz")));
    }
}

QTEST_APPLESS_MAIN(tst_PayrollFiles)
#include "tst_payrollfiles.moc"
