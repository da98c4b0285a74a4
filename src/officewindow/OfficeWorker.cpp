#include "officewindow/OfficeWorker.h"

#include "data/Failure.h"
#include "data/Schema.h"
#include "office/common/OfficeAccess.h"

#include <QMetaObject>

namespace {

// The text of whatever a job threw: a Failure carries the words to show.
QString messageOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Failure &failure) {
        return failure.message();
    } catch (const std::exception &other) {
        return QStringLiteral("Unerwarteter Fehler: %1").arg(QString::fromLocal8Bit(other.what()));
    } catch (...) {
        return QStringLiteral("Unerwarteter Fehler");
    }
}

} // namespace

OfficeWorker::OfficeWorker(QObject *parent)
    : QObject(parent)
    , m_onThread(new QObject)
{
    m_thread.setObjectName(QStringLiteral("Datenbank"));
    m_onThread->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_onThread, &QObject::deleteLater);
    m_thread.start();
}

OfficeWorker::~OfficeWorker()
{
    // The connection belongs to the worker's thread: it is closed there.
    QMetaObject::invokeMethod(
        m_onThread, [this] { m_connection.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void OfficeWorker::post(std::function<void()> job)
{
    if (++m_pending == 1)
        emit busyChanged(true);
    QMetaObject::invokeMethod(m_onThread, std::move(job), Qt::QueuedConnection);
}

void OfficeWorker::deliver(std::function<void()> step)
{
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void OfficeWorker::finished()
{
    if (--m_pending == 0)
        emit busyChanged(false);
}

void OfficeWorker::open(const DatabaseTarget &target, std::function<void(const OpenResult &)> done)
{
    post([this, target, done] {
        OpenResult result;
        result.database = target.shown();
        result.engine = Database::engineOf(target.path);
        try {
            m_connection.reset();
            // No question from the connection itself: the window asks for the role and
            // its password together, which the caller does on a refusal. The rights come
            // before the schema, which the clock's role may not even read.
            m_connection = std::make_unique<DatabaseConnection>(
                target, PasswordQuestion(), DatabaseConnection::SchemaNeed::AnyVersion);
            const QSqlDatabase db = m_connection->database();
            // Without the audit table the schema is older than the office's rights ask:
            // the schema check says what to do.
            if (!Database::hasTable(db, QStringLiteral("aenderungen")))
                Schema::requireCurrent(db);
            result.officeRights = OfficeAccess::allowed(db);
            result.role = OfficeAccess::role(db);
            if (result.officeRights)
                Schema::requireCurrent(db);
            result.opened = true;
        } catch (const SignInRefused &refused) {
            m_connection.reset();
            result.failure = refused.message();
            result.passwordRefused = true;
        } catch (...) {
            m_connection.reset();
            result.failure = messageOf(std::current_exception());
        }
        deliver([this, result, done] {
            finished();
            done(result);
        });
    });
}

void OfficeWorker::run(Work work, std::function<void()> done, Failed failed)
{
    post([this, work, done, failed] {
        QString failure;
        bool ok = false;
        try {
            if (!m_connection)
                throw Failure(QStringLiteral("Keine Verbindung zur Datenbank"));
            m_connection->run(work);
            ok = true;
        } catch (...) {
            failure = messageOf(std::current_exception());
        }
        deliver([this, ok, failure, done, failed] {
            finished();
            if (ok) {
                if (done)
                    done();
            } else if (failed) {
                failed(failure);
            }
        });
    });
}
