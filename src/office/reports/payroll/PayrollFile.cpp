/*
 * Holds what the payroll formats share. It maps each format to its command-line key, its window
 * title and whether the company has set it up, and its factory builds each format's writer.
 * PayrollMovements turns every employee row into wage-type movements and counts the figures that
 * have no wage type. It also holds the personnel-number and DATEV checks that a writer's check can
 * call. Windows1252 turns the rendered lines into bytes. LexwareFile calls PayrollMovements::of
 * once in render and again in untransferred, and each call recomputes the list from the same data
 * and settings.
 */
#include "office/reports/payroll/PayrollFile.h"

#include "data/Failure.h"
#include "office/account/AccountFigures.h"
#include "office/common/OfficeTime.h"
#include "office/reports/Payroll.h"
#include "office/reports/payroll/CsvPayrollFile.h"
#include "office/reports/payroll/DatevLodasFile.h"
#include "office/reports/payroll/DatevLugFile.h"
#include "office/reports/payroll/LexwareFile.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace PayrollFormats {

// Lexware falls through to the return after the switch, so any value outside the four named cases
// also yields "lexware".
QString key(PayrollFormat format)
{
    switch (format) {
    case PayrollFormat::Csv:
        return QStringLiteral("csv");
    case PayrollFormat::DatevLodas:
        return QStringLiteral("lodas");
    case PayrollFormat::DatevLug:
        return QStringLiteral("lug");
    case PayrollFormat::Lexware:
        break;
    }
    return QStringLiteral("lexware");
}

// Tries each of the four formats against its key, ignoring case: "LODAS" and "lodas" both give
// DatevLodas, and a word that matches none gives nullopt.
std::optional<PayrollFormat> fromKey(const QString &key)
{
    for (const PayrollFormat format : {PayrollFormat::Csv, PayrollFormat::DatevLodas,
                                       PayrollFormat::DatevLug, PayrollFormat::Lexware}) {
        if (PayrollFormats::key(format).compare(key, Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

// Same layout as key: the Lexware title is also what any other value falls through to.
QString title(PayrollFormat format)
{
    switch (format) {
    case PayrollFormat::Csv:
        return QStringLiteral("CSV (alle Zahlen)");
    case PayrollFormat::DatevLodas:
        return QStringLiteral("DATEV LODAS");
    case PayrollFormat::DatevLug:
        return QStringLiteral("DATEV Lohn und Gehalt");
    case PayrollFormat::Lexware:
        break;
    }
    return QStringLiteral("Lexware lohn+gehalt");
}

// CSV comes first and is there in every case; both DATEV formats are added together on the single
// datevSetUp test, then Lexware on its own test.
QVector<PayrollFormat> setUp(const PayrollSettings::Values &settings)
{
    QVector<PayrollFormat> formats {PayrollFormat::Csv};
    if (settings.datevSetUp())
        formats << PayrollFormat::DatevLodas << PayrollFormat::DatevLug;
    if (settings.lexwareSetUp())
        formats << PayrollFormat::Lexware;
    return formats;
}

} // namespace PayrollFormats

// Chooses the formatter by the figure's unit: anything not marked Hours is treated as days, so
// amount is read as seconds or as half days to match.
QString PayrollMovement::value() const
{
    return figure.unit == PayrollSettings::Figure::Unit::Hours ? AccountFigures::hours(amount)
                                                               : AccountFigures::days(amount);
}

namespace PayrollMovements {

// The fixed keys for worked time, overtime and the five surcharges map straight to the month's
// values. Any other key is looked up among the settings' figures and counts only if it names an
// absence, giving that absence's half days, and otherwise 0.
qint64 amount(const PayrollRow &row, const QString &figureKey)
{
    const AccountMonth &month = row.month;
    if (figureKey == QLatin1String("stunden"))
        return month.worked;
    // The month's positive Saldo, as information: the account carries it on regardless.
    if (figureKey == QLatin1String("ueberstunden"))
        return std::max<qint64>(0, month.saldo);
    if (figureKey == QLatin1String("nacht25"))
        return month.surcharges.night25;
    if (figureKey == QLatin1String("nacht40"))
        return month.surcharges.night40;
    if (figureKey == QLatin1String("sonntag50"))
        return month.surcharges.sunday50;
    if (figureKey == QLatin1String("feiertag125"))
        return month.surcharges.holiday125;
    if (figureKey == QLatin1String("feiertag150"))
        return month.surcharges.holiday150;
    const std::optional<PayrollSettings::Figure> figure = PayrollSettings::figure(figureKey);
    // An unknown key gives nullopt and so 0, the same as a figure without an absence; of then
    // skips it as a zero value.
    return figure && figure->absence ? month.halfDays(*figure->absence) : 0;
}

// Walks the rows in their order and, within each, the figures in PayrollSettings::figures order,
// so the lines come grouped by employee. A zero amount is skipped before the wage type is looked
// at, so a figure nobody has is never reported as missing.
List of(const PayrollData &data, const PayrollSettings::Values &settings)
{
    List list;
    // std::map keeps the figure indices sorted, so the untransferred texts follow the figures'
    // order rather than the order in which the gaps were met.
    std::map<int, int> missing; // figure's index -> employees
    const QVector<PayrollSettings::Figure> &figures = PayrollSettings::figures();
    for (const PayrollRow &row : data.rows) {
        for (int i = 0; i < figures.size(); ++i) {
            const PayrollSettings::Figure &figure = figures.at(i);
            const qint64 value = amount(row, figure.key);
            if (value == 0)
                continue;
            const QString wageType = settings.wageType(figure.key);
            // Overtime without a wage type is what the company carries on the account rather
            // than pays: nothing is missing.
            if (wageType.isEmpty() && figure.key != QLatin1String("ueberstunden"))
                ++missing[i];
            if (wageType.isEmpty())
                continue;
            // The movement keeps a pointer into data.rows, so the list is only usable while that
            // PayrollData lives and its rows are unchanged.
            list.lines.push_back({&row, figure, wageType, value});
        }
    }
    // One text per figure with gaps; for example, two employees with night hours but no wage type
    // for them give the figure's label followed by the count, as in "bei 2 Mitarbeitern".
    for (const auto &[index, count] : missing)
        list.untransferred << QStringLiteral("%1 bei %2")
                                  .arg(figures.at(index).label,
                                       OfficeTime::counted(count, QStringLiteral("Mitarbeiter"),
                                                           QStringLiteral("Mitarbeitern")));
    return list;
}

// Collects every problem across all rows before throwing once, so the message names every employee
// at fault. An employee without a number is not checked further, while one with a number may be
// reported both as too long and as a duplicate. With most = 5, "123456" is refused as six
// characters; nullopt skips the length test.
void requireNumbers(const PayrollData &data, std::optional<int> most)
{
    QStringList wrong;
    // Maps each number to the first row that used it; a second row with that number is named
    // against the first, and so is a third.
    QHash<QString, const PayrollRow *> seen;
    for (const PayrollRow &row : data.rows) {
        const QString who = QStringLiteral("%1 (%2)").arg(row.employee.name(), row.employee.logon);
        if (row.personalnummer.isEmpty()) {
            wrong << QStringLiteral("%1 hat keine Personalnummer").arg(who);
            continue;
        }
        if (most && row.personalnummer.size() > *most)
            wrong << QStringLiteral("%1 hat die Personalnummer %2, länger als %3 Ziffern")
                         .arg(who, row.personalnummer)
                         .arg(*most);
        if (const PayrollRow *other = seen.value(row.personalnummer))
            wrong << QStringLiteral("%1 hat dieselbe Personalnummer %2 wie %3 (%4)")
                         .arg(who, row.personalnummer, other->employee.name(),
                              other->employee.logon);
        else
            seen.insert(row.personalnummer, &row);
    }
    if (!wrong.isEmpty())
        throw Failure(
            QStringLiteral("Die Lohndatei für %1 braucht für jeden Mitarbeiter eine "
                           "eigene Personalnummer: %2. Bitte zuerst die "
                           "Personalnummern eintragen ('zeiterfassung-admin employee "
                           "number' oder im Bürofenster)")
                .arg(OfficeTime::monthTitle(data.month), wrong.join(QStringLiteral("; "))));
}

// Picks the message by which field is empty: both, only the consultant's, or otherwise the
// client's.
void requireDatev(const PayrollSettings::Values &settings)
{
    if (!settings.datevSetUp())
        throw Failure(QStringLiteral("Für die DATEV-Dateien %1; einzutragen mit "
                                     "'zeiterfassung-admin settings --datev-consultant N "
                                     "--datev-client N' oder im Bürofenster unter Lohnarten")
                          .arg(settings.consultant.isEmpty() && settings.client.isEmpty()
                                   ? QStringLiteral("fehlen Berater- und Mandantennummer")
                                   : settings.consultant.isEmpty()
                                   ? QStringLiteral("fehlt die Beraternummer")
                                   : QStringLiteral("fehlt die Mandantennummer")));
}

} // namespace PayrollMovements

// A writer that does not override this returns an empty list, so no figure is reported as left
// out.
QStringList PayrollFile::untransferred(const PayrollData &) const
{
    return {};
}

// Only the CSV writer is built without the settings; an unlisted value ends in the Lexware writer,
// as in key and title.
std::unique_ptr<PayrollFile> PayrollFile::make(PayrollFormat format,
                                               const PayrollSettings::Values &settings)
{
    switch (format) {
    case PayrollFormat::Csv:
        return std::make_unique<CsvPayrollFile>();
    case PayrollFormat::DatevLodas:
        return std::make_unique<DatevLodasFile>(settings);
    case PayrollFormat::DatevLug:
        return std::make_unique<DatevLugFile>(settings);
    case PayrollFormat::Lexware:
        break;
    }
    return std::make_unique<LexwareFile>(settings);
}

namespace Windows1252 {

// Characters below 0x80 and from 0xA0 to 0xFF are copied as their own byte. Every other character
// is looked up in the table and, found at index i, written as byte 0x80 + i. A text character from
// 0x80 to 0x9F, or any character not in the table, makes the whole result nullopt. Each half of a
// surrogate pair is such a character.
std::optional<QByteArray> encode(const QString &text)
{
    // Windows-1252 is Latin-1 but for 0x80 to 0x9F, where it keeps these characters (five of
    // the places are empty).
    static const char16_t upper[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    QByteArray bytes;
    // One byte per UTF-16 unit, so the text's size is the exact length whenever encoding succeeds.
    bytes.reserve(text.size());
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes.append(static_cast<char>(code));
            continue;
        }
        const char16_t *found = std::find(std::begin(upper), std::end(upper), code);
        if (code == 0 || found == std::end(upper))
            return std::nullopt;
        bytes.append(static_cast<char>(0x80 + (found - std::begin(upper))));
    }
    return bytes;
}

// Every line ends in CR LF, the last one included. The first line that cannot be encoded stops the
// whole document with a Failure quoting that line, so no partial bytes are returned.
QByteArray document(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        const std::optional<QByteArray> encoded = encode(line);
        if (!encoded)
            throw Failure(QStringLiteral("Die Zeile '%1' enthält ein Zeichen, das die Lohndatei "
                                         "(Windows-1252) nicht fassen kann")
                              .arg(line));
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace Windows1252
