#include "data/Settings.h"

#include "data/Database.h"
#include "data/Failure.h"
#include "data/Schema.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace Settings {

namespace {

QString table()
{
    return QLatin1String(Schema::settingsTable);
}

} // namespace

QString value(const QSqlDatabase &db, const QString &key)
{
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select Wert from %1 where Schluessel=?").arg(table()), {key});
    if (!query.next())
        return {};
    // A key that is there with no value reads as empty, not as missing.
    const QString text = query.value(0).toString();
    return text.isNull() ? QStringLiteral("") : text;
}

void setValue(const QSqlDatabase &db, const QString &key, const QString &value)
{
    QSqlQuery update = Database::execute(
        db, QStringLiteral("update %1 set Wert=? where Schluessel=?").arg(table()), {value, key});
    if (update.numRowsAffected() == 0)
        Database::execute(
            db, QStringLiteral("insert into %1 (Schluessel, Wert) values (?, ?)").arg(table()),
            {key, value});
}

QList<QPair<QString, QString>> all(const QSqlDatabase &db)
{
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select Schluessel, Wert from %1 order by Schluessel").arg(table()));
    QList<QPair<QString, QString>> settings;
    while (query.next())
        settings.append({query.value(0).toString(), query.value(1).toString()});
    return settings;
}

QTimeZone timeZone(const QSqlDatabase &db)
{
    const QString id = value(db, QLatin1String(Schema::timeZoneKey));
    if (id.isEmpty())
        throw Failure(QStringLiteral("In der Datenbank ist keine Zeitzone der Firma eingetragen; "
                                     "bitte mit 'zeiterfassung-admin settings --timezone ZONE' "
                                     "eintragen"));
    const QTimeZone zone(id.toUtf8());
    if (!zone.isValid())
        throw Failure(QStringLiteral("Die in der Datenbank eingetragene Zeitzone '%1' ist auf "
                                     "diesem Rechner unbekannt")
                          .arg(id));
    return zone;
}

QString machineTimeZone()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(id);
}

void requireKnownTimeZone(const QString &id)
{
    // A name of the time zone database ("Europe/Berlin", "Etc/UTC"), which every machine
    // knows by the same name; not a rule in the notation of the TZ variable, and not the
    // machine's own zone under a name of its own.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+)*$"));
    const bool known = name.match(id).hasMatch() && id != QLatin1String("localtime")
        && id != QLatin1String("posixrules") && QTimeZone(id.toUtf8()).isValid();
    if (!known)
        throw Failure(QStringLiteral("Unbekannte Zeitzone '%1' (erwartet wird ein Name wie "
                                     "Europe/Berlin)")
                          .arg(id));
}

} // namespace Settings
