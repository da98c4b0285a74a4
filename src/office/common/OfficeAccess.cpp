#include "office/common/OfficeAccess.h"

#include "data/Database.h"

#include <QUrl>
#include <QVariant>

namespace OfficeAccess {

bool allowed(const QSqlDatabase &db)
{
    // SQLite has no roles to check, so every connection may do the office's work.
    if (Database::engineOf(db) == Database::Engine::SQLite)
        return true;
    QSqlQuery query
        = Database::execute(db,
                            QStringLiteral("select has_table_privilege('aenderungen', 'select')"
                                           " and has_table_privilege('zeiten', 'update')"
                                           " and has_table_privilege('mitarbeiter', 'insert')"));
    // No row, or any of the three rights lacking, counts as not allowed.
    return query.next() && query.value(0).toBool();
}

QString role(const QSqlDatabase &db)
{
    if (Database::engineOf(db) == Database::Engine::SQLite)
        return QString();
    QSqlQuery query = Database::execute(db, QStringLiteral("select current_user"));
    return query.next() ? query.value(0).toString() : QString();
}

DatabaseTarget asRole(const DatabaseTarget &target, const QString &role, const QByteArray &password)
{
    // The role replaces the user name in the database URL.
    QUrl url(target.path);
    url.setUserName(role);
    // Any password already in the URL is dropped, so the role's password travels only in the
    // target's password field, which passwordGiven marks as set.
    url.setPassword(QString());
    DatabaseTarget other = target;
    other.path = QString::fromUtf8(url.toEncoded());
    other.password = password;
    other.passwordGiven = true;
    return other;
}

} // namespace OfficeAccess
