/*
 * Starts the self-service program from end to end. It reads the database target from the
 * configuration file beside the program, opens the connection, signs the employee in by logon name
 * with a PIN prompt, fills the window's seams and runs Qt's event loop. All setup runs in one try
 * block, so any exception there becomes a single error box and exit status 1 before a window
 * exists.
 */
#include "selfwindow/MeineProgram.h"

#include "data/DatabaseConnection.h"
#include "data/Failure.h"
#include "office/common/ChangeContext.h"
#include "office/common/CompanyDay.h"
#include "office/selfservice/OwnSession.h"
#include "selfwindow/MeinePrompts.h"
#include "selfwindow/MeineWindow.h"
#include "selfwindow/OwnTimes.h"

#include <QApplication>
#include <QDir>

#include <memory>

QString clockConfigurationIn(const QString &programDirectory)
{
    return QDir(programDirectory).filePath(QStringLiteral("Zeiterfassung.ini"));
}

int runMeine(const QString &programDirectory, const QString &logonName, MeinePrompts &prompts)
{
    std::unique_ptr<DatabaseConnection> connection;
    std::unique_ptr<OwnTimes> times;
    MeineWindow::Seams seams;
    try {
        const DatabaseTarget target
            = DatabaseTarget::fromConfiguration(clockConfigurationIn(programDirectory));
        connection = std::make_unique<DatabaseConnection>(target);
        const QSqlDatabase db = connection->database();
        const SelfService::OwnEmployee employee = SelfService::signIn(
            db, logonName,
            [&prompts](const QString &name, const QString &problem) -> std::optional<QString> {
                // A non-empty problem from signIn is put on its own line above the PIN question.
                const QString question = problem.isEmpty()
                    ? QStringLiteral("PIN für %1:").arg(name)
                    : QStringLiteral("%1\nPIN für %2:").arg(problem, name);
                return prompts.pin(nullptr, question);
            });
        // connection and times are held outside the try block, since the window uses them until
        // exec returns.
        times = std::make_unique<OwnTimes>(db, employee, target.uhr.nachtschicht);
        const ChangeContext context = systemChangeContext(QStringLiteral("zeiterfassung-meine"));
        seams.now = context.now;
        // today is fixed once at start for the whole session, while now stays a function the
        // window calls when it needs the time.
        seams.today = CompanyDay::today(db, context);
        seams.usesPin = SelfService::usesPin(db);
    } catch (const std::exception &failure) {
        prompts.error(nullptr, QString::fromUtf8(failure.what()));
        return 1;
    }
    MeineWindow window(*times, prompts, seams);
    window.show();
    return QApplication::exec();
}
