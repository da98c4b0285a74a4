#pragma once

#include "data/Database.h"
#include "data/DatabaseConnection.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

// What opening the office's connection found.
struct OpenResult
{
    bool opened = false;
    QString failure; // why it did not open
    bool passwordRefused = false; // the server wants another password (or another role)
    bool officeRights = false; // the role may do the office's work (OfficeAccess)
    Database::Engine engine = Database::Engine::SQLite;
    QString database; // as people read it (DatabaseTarget::shown)
    QString role; // PostgreSQL: the role signed in
};

// The office window's database work, on a thread of its own with a connection of its own:
// the window never waits for the server, and a slow query or an export leaves it answering
// the keyboard. Jobs run one after the other in the order they were given, each through
// DatabaseConnection::run, so a connection the server dropped is opened again. Their
// outcomes come back on the window's thread.
class OfficeWorker : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<void(const QSqlDatabase &db)>;
    using Failed = std::function<void(const QString &message)>;

    explicit OfficeWorker(QObject *parent = nullptr);
    // Waits for the job that runs, then closes the connection on its thread.
    ~OfficeWorker() override;

    // Opens a connection to target in place of the one before (which is closed).
    void open(const DatabaseTarget &target, std::function<void(const OpenResult &)> done);

    // Runs work on the connection; then done, or failed with the message to show.
    void run(Work work, std::function<void()> done, Failed failed);

    // The same for work with a result, handed to done.
    template<class Result>
    void fetch(std::function<Result(const QSqlDatabase &db)> work,
               std::function<void(const Result &)> done, Failed failed)
    {
        auto result = std::make_shared<Result>();
        run([result, work](const QSqlDatabase &db) { *result = work(db); },
            [result, done] { done(*result); }, std::move(failed));
    }

    // Whether a job is waiting or running.
    bool busy() const { return m_pending > 0; }

signals:
    void busyChanged(bool busy);

private:
    // Runs job on the worker's thread.
    void post(std::function<void()> job);
    // Runs step on the window's thread, where this object lives.
    void deliver(std::function<void()> step);
    void finished();

    QThread m_thread;
    QObject *m_onThread = nullptr; // lives on m_thread
    std::unique_ptr<DatabaseConnection> m_connection; // used on m_thread only
    int m_pending = 0;
};
