/*
 * Fixes the office's working moment and, from it, builds change contexts, checks and texts for
 * audit moments, fixture times, in-process runs of the admin tool and its database options.
 */
#include "support/OfficeSupport.h"

#include "admin/AdminTool.h"
#include "data/Failure.h"
#include "data/WallClock.h"
#include "office/common/OfficeTime.h"
#include "support/TestDatabase.h"

#include <QTextStream>
#include <QTimeZone>

namespace TestSupport {

QDateTime officeNow()
{
    return QDateTime(QDate(2026, 3, 10), QTime(9, 0), QTimeZone(companyTimeZone));
}

ChangeContext officeContext()
{
    return ChangeContext {QStringLiteral("ilka"), [] { return officeNow(); }};
}

// On SQLite, the stored value must equal officeNow's value exactly. On PostgreSQL, any value
// within 1.0/24 of the value of the current UTC time counts.
bool isOfficeMoment(const TestDatabase &db, double utcValue)
{
    if (db.engine() == Database::Engine::SQLite)
        return utcValue == WallClock::utcValue(officeNow());
    return qAbs(utcValue - WallClock::utcValue(QDateTime::currentDateTimeUtc())) < 1.0 / 24;
}

// Only moments that isOfficeMoment accepts are formatted. Any other value is shown with six
// decimals, so a failed comparison shows what was stored.
QString officeMomentText(const TestDatabase &db, double utcValue)
{
    if (!isOfficeMoment(db, utcValue))
        return QStringLiteral("(%1 is no moment of the office's change)").arg(utcValue, 0, 'f', 6);
    return OfficeTime::momentText(
        WallClock::fromUtcValue(utcValue).toTimeZone(QTimeZone(companyTimeZone)));
}

double at(const QString &text)
{
    const std::optional<double> value = OfficeTime::parse(text);
    if (!value)
        throw Failure(QStringLiteral("bad fixture time ") + text);
    return *value;
}

// Runs the admin tool in this process with the given context; its status and its output and error
// text are returned in one ToolRun.
ToolRun runAdmin(const QStringList &arguments, const ChangeContext &context)
{
    const AdminTool tool = makeAdminTool(context);
    ToolRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = tool.run(arguments, out, err);
    return run;
}

// --password is added only when the password is not empty.
QStringList dbOptions(const QByteArray &main, const QByteArray &password)
{
    QStringList options {QStringLiteral("--db"), QString::fromUtf8(main)};
    if (!password.isEmpty())
        options << QStringLiteral("--password") << QString::fromUtf8(password);
    return options;
}

QStringList dbOptions(const TestDatabase &db)
{
    return dbOptions(db.main(), db.password());
}

} // namespace TestSupport
