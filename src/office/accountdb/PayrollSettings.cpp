/*
 * Keeps the settings of the payroll export as key and value rows in the payroll settings table:
 * the consultant number, the client number and one wage type per reported figure, under keys
 * "Lohnart " plus the figure's key. figures() builds the list of figures once: fixed hour figures,
 * then one days figure for each absence kind that takesDays. load reads every row into Values. The
 * problem functions check the form of one value. change checks all changes first, then writes them
 * in one audited step, and returns each change with the value it had before; an empty value means
 * the setting is unset.
 */
#include "office/accountdb/PayrollSettings.h"

#include "data/Database.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "office/account/AccountInput.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace PayrollSettings {

namespace {

// True only for text of least to most characters, all digits, whose first digit is not zero. For 4
// to 7: "0123" fails the pattern, and "12345678" fails the length.
bool digits(const QString &text, int least, int most)
{
    static const QRegularExpression pattern(QStringLiteral("^[1-9][0-9]*$"));
    return text.size() >= least && text.size() <= most && pattern.match(text).hasMatch();
}

// The keys the command line and the dialog use for the kinds taken by the day.
QString absenceKey(AbsenceKind kind)
{
    // Dienstgang breaks out to the return after the switch, so every path returns; a value outside
    // the enumerators also ends there as "dienstgang".
    switch (kind) {
    case AbsenceKind::Urlaub:
        return QStringLiteral("urlaub");
    case AbsenceKind::Krank:
        return QStringLiteral("krank");
    case AbsenceKind::Sonderurlaub:
        return QStringLiteral("sonderurlaub");
    case AbsenceKind::Freizeitausgleich:
        return QStringLiteral("freizeitausgleich");
    case AbsenceKind::UnbezahlterUrlaub:
        return QStringLiteral("unbezahlt");
    case AbsenceKind::Mutterschutz:
        return QStringLiteral("mutterschutz");
    case AbsenceKind::Elternzeit:
        return QStringLiteral("elternzeit");
    case AbsenceKind::Dienstreise:
        return QStringLiteral("dienstreise");
    case AbsenceKind::Berufsschule:
        return QStringLiteral("berufsschule");
    case AbsenceKind::Arztbesuch:
        return QStringLiteral("arztbesuch");
    case AbsenceKind::Dienstgang:
        break;
    }
    return QStringLiteral("dienstgang");
}

QVector<Figure> makeFigures()
{
    using Unit = Figure::Unit;
    QVector<Figure> list {
        {QStringLiteral("stunden"), QStringLiteral("Arbeitsstunden"), Unit::Hours},
        {QStringLiteral("ueberstunden"),
         QStringLiteral("Überstunden (Saldo des Monats, wenn "
                        "positiv)"),
         Unit::Hours},
        {QStringLiteral("nacht25"), QStringLiteral("Nachtstunden 20-6 Uhr (25 %)"), Unit::Hours},
        {QStringLiteral("nacht40"), QStringLiteral("Nachtstunden 0-4 Uhr (40 %)"), Unit::Hours},
        {QStringLiteral("sonntag50"), QStringLiteral("Sonntagsstunden (50 %)"), Unit::Hours},
        {QStringLiteral("feiertag125"), QStringLiteral("Feiertagsstunden (125 %)"), Unit::Hours},
        {QStringLiteral("feiertag150"),
         QStringLiteral("Feiertagsstunden 24.12. ab 14 Uhr, 25./26.12., 1.5. (150 %)"),
         Unit::Hours},
    };
    // Each index below absenceKindCount is taken as a kind. A kind taken by the day gets a key
    // such as "urlaub-tage", counted in days and carrying its kind.
    for (int i = 0; i < absenceKindCount; ++i) {
        const auto kind = static_cast<AbsenceKind>(i);
        if (takesDays(kind))
            list.append({absenceKey(kind) + QStringLiteral("-tage"),
                         QStringLiteral("%1 (Tage)").arg(absenceKindName(kind)), Unit::Days, kind});
    }
    return list;
}

QString valueOf(const QSqlDatabase &db, const QString &key)
{
    QSqlQuery query = Database::execute(db,
                                        QStringLiteral("select wert from %1 where schluessel=?")
                                            .arg(QLatin1String(Schema::payrollSettingsTable)),
                                        {key});
    // A missing row reads as an empty string, just like an empty value, so change treats unset and
    // empty alike.
    return query.next() ? query.value(0).toString() : QString();
}

std::optional<QString> problemOf(const QString &key, const QString &value)
{
    // An empty value always passes, because it asks for the setting to be removed.
    if (value.isEmpty())
        return std::nullopt;
    if (key == consultantKey())
        return consultantProblem(value);
    if (key == clientKey())
        return clientProblem(value);
    // The prefix is "Lohnart " with an empty figure key. For "Lohnart stunden", the part "stunden"
    // is checked as the figure key.
    const QString prefix = wageTypeKey(QString());
    if (key.startsWith(prefix))
        return wageTypeProblem(key.mid(prefix.size()), value);
    // Any key other than the two numbers and the wage types is refused.
    return QStringLiteral("Eine Einstellung '%1' gibt es für den Lohnexport nicht").arg(key);
}

} // namespace

const QVector<Figure> &figures()
{
    // Built on the first call and shared by every later call; figure() and wageTypeProblem search
    // this same list.
    static const QVector<Figure> list = makeFigures();
    return list;
}

std::optional<Figure> figure(const QString &key)
{
    // A linear search by key that returns a copy of the figure, or none for an unknown key.
    for (const Figure &known : figures()) {
        if (known.key == key)
            return known;
    }
    return std::nullopt;
}

QString consultantKey()
{
    return QStringLiteral("Beraternummer");
}

QString clientKey()
{
    return QStringLiteral("Mandantennummer");
}

QString wageTypeKey(const QString &figureKey)
{
    return QStringLiteral("Lohnart ") + figureKey;
}

QString Values::wageType(const QString &figureKey) const
{
    const auto found = wageTypes.find(figureKey);
    return found == wageTypes.end() ? QString() : found->second;
}

Values load(const QSqlDatabase &db)
{
    Values values;
    QSqlQuery query
        = Database::execute(db,
                            QStringLiteral("select schluessel, wert from %1 order by schluessel")
                                .arg(QLatin1String(Schema::payrollSettingsTable)));
    // load ignores rows whose key is neither number nor a wage type.
    const QString prefix = wageTypeKey(QString());
    while (query.next()) {
        const QString key = query.value(0).toString();
        const QString value = query.value(1).toString();
        if (key == consultantKey())
            values.consultant = value;
        else if (key == clientKey())
            values.client = value;
        else if (key.startsWith(prefix))
            values.wageTypes[key.mid(prefix.size())] = value;
    }
    return values;
}

std::optional<QString> consultantProblem(const QString &text)
{
    if (digits(text, 4, 7))
        return std::nullopt;
    return QStringLiteral("Die Beraternummer '%1' passt nicht: DATEV nimmt 4 bis 7 Ziffern, "
                          "ohne führende Null")
        .arg(text);
}

std::optional<QString> clientProblem(const QString &text)
{
    if (digits(text, 1, 5))
        return std::nullopt;
    return QStringLiteral("Die Mandantennummer '%1' passt nicht: DATEV nimmt 1 bis 5 Ziffern, "
                          "ohne führende Null")
        .arg(text);
}

std::optional<QString> wageTypeProblem(const QString &figureKey, const QString &text)
{
    // An unknown figure key is refused with every known key listed, so the office can see what it
    // may use.
    if (!figure(figureKey)) {
        QStringList keys;
        for (const Figure &known : figures())
            keys << known.key;
        return QStringLiteral("Eine Lohnart für '%1' gibt es nicht; möglich sind %2")
            .arg(figureKey, keys.join(QStringLiteral(", ")));
    }
    if (digits(text, 1, 4))
        return std::nullopt;
    return QStringLiteral("Die Lohnart '%1' für %2 passt nicht: 1 bis 4 Ziffern, ohne führende "
                          "Null")
        .arg(text, figureKey);
}

QVector<std::pair<Change, QString>> change(const QSqlDatabase &db, const ChangeContext &context,
                                           const QVector<Change> &changes, const QString &reason)
{
    // Every change is checked before the reason and before any write, so one bad entry leaves the
    // table untouched.
    for (const Change &one : changes) {
        if (const std::optional<QString> problem = problemOf(one.key, one.value))
            throw Failure(*problem);
    }
    const QString grund = requireReason(reason);
    QVector<std::pair<Change, QString>> done;
    AuditTrail::change(db, context, grund, [&] {
        const QString table = QLatin1String(Schema::payrollSettingsTable);
        for (const Change &one : changes) {
            // The value before is read inside the audited step. If a key appears twice, the second
            // change sees what the first one wrote.
            const QString before = valueOf(db, one.key);
            done.append({one, before});
            // An unchanged value writes nothing, but it is still returned with its value before.
            if (before == one.value)
                continue;
            // Empty deletes the row. Because an empty value is never stored, an empty value before
            // means there is no row, so the change inserts one; otherwise it updates the existing
            // row.
            if (one.value.isEmpty())
                Database::execute(
                    db, QStringLiteral("delete from %1 where schluessel=?").arg(table), {one.key});
            else if (before.isEmpty())
                Database::execute(
                    db,
                    QStringLiteral("insert into %1 (schluessel, wert) values (?, ?)").arg(table),
                    {one.key, one.value});
            else
                Database::execute(
                    db, QStringLiteral("update %1 set wert=? where schluessel=?").arg(table),
                    {one.value, one.key});
        }
    });
    return done;
}

} // namespace PayrollSettings
