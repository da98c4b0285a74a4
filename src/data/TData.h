#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

struct ClockSettings;

// The data module: the program's only access to the time-recording database. It holds
// one connection ("datenbank") and two datasets on it: "Zeiten", used to insert arrival
// records, and "query", reused for every select and for every action statement.
//
// Every operation that fails throws a Failure whose message is the text the user reads.
//
// When the server dropped a connection that DataModuleCreate had opened (a restart of a
// PostgreSQL server, a broken network), the operation that meets the loss fails with the
// engine's message, and the next operation opens the connection again, once, before it
// runs. A module whose DataModuleCreate failed or found no database stays without one.
class TData
{
public:
    // executablePath is the running program's full path: the configuration file lies
    // beside it, and a database file that is missing at its configured path is looked up
    // in its directory. requestEnd asks the application to end (no database configured).
    TData(const QString &executablePath, std::function<void()> requestEnd);
    ~TData();

    TData(const TData &) = delete;
    TData &operator=(const TData &) = delete;

    // Reads the configuration and opens the connection; with no database configured it
    // makes an end request instead.
    void DataModuleCreate();

    bool connected() const;

    // Section "uhr" of the configuration, as DataModuleCreate read it; the defaults until
    // then.
    const ClockSettings &clockSettings() const;

    // Opens "query" on a select. Values in bindings are bound, in order, to the "?"
    // markers of the statement, so user input never becomes statement text.
    void OpenSelect(const QString &statement, const QVariantList &bindings = {});
    // The exact number of rows of the open result; 0 for an empty one.
    int RecordCount();
    // A column of the current row, found without regard to letter case. NULL reads as
    // 0, empty text, false and 0 (the date-time value of 30.12.1899 00:00).
    qint32 FieldAsInteger(const QString &name);
    QString FieldAsString(const QString &name);
    bool FieldAsBoolean(const QString &name);
    double FieldAsDateTime(const QString &name);
    // Whether the open result has a column of this name (without regard to letter case), for
    // a column that only newer schemas have; and whether that column of the current row is
    // NULL, which the readings above cannot tell from 0.
    bool HasField(const QString &name);
    bool FieldIsNull(const QString &name);
    void CloseSelect();

    // Inserts one Zeiten record; the k-th value fills the k-th persistent field
    // (MAid, Anwesend, Zeitkommt, KorrekturKommt, Bemerkung, Zeitgeht, Korrekturgeht,
    // Bemerkung2). Stores the whole record or nothing. When the connection broke after an
    // insert was sent, the server may have stored it; the next insert then first looks for
    // a row with exactly those values and, if there is one, stores nothing more.
    void InsertZeiten(const QVariantList &values);

    // Runs one action statement, whole or not at all; returns the count of affected rows.
    // A statement whose answer was lost is not looked for: the clock's departure sets the
    // same values again, which changes nothing.
    int ExecuteStatement(const QString &statement, const QVariantList &bindings = {});

private:
    class Private;
    std::unique_ptr<Private> d;
};
