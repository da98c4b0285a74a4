/*
 * Runs the admin tool inside the test process, with its output and error streams captured into the
 * returned strings, and builds the database options it needs.
 */
#include "AdminInProcess.h"

#include "AdminTool.h"
#include "TestDatabase.h"

#include <QTextStream>

namespace TestSupport {

ToolRun runAdmin(const QStringList &arguments, const ChangeContext &context)
{
    const AdminTool tool = makeAdminTool(context);
    ToolRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = tool.run(arguments, out, err);
    return run;
}

// The password option is added only when a password is given, so a database without one gets only
// --db.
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
