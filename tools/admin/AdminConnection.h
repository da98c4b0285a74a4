#pragma once

#include "data/DatabaseConnection.h"

class QCommandLineParser;

// The options through which a command names its database: --db with an optional
// --password, or, where allowed, --ini with the configuration file the clock reads.
//
// A password need not stand on the command line: without --password it comes from the
// environment variable DatabaseTarget::passwordVariable, and otherwise from a question on
// the terminal when standard input is one.
namespace DatabaseOptions {

enum class Sources { DbOnly, DbOrIni };

void add(QCommandLineParser &parser, Sources sources);
QString synopsis(Sources sources);
// Throws UsageError when the options are missing or contradict each other, Failure when
// the configuration file names no database. With Sources::DbOnly (init and config, which
// set and store the password) and no password given, a terminal is asked twice.
DatabaseTarget target(const QCommandLineParser &parser, Sources sources);

// Asks on the terminal, without echo, where standard input is one.
PasswordQuestion terminalQuestion();

} // namespace DatabaseOptions

// The connection of one command, asking on the terminal when the database wants a password
// that nobody gave.
class AdminConnection : public DatabaseConnection
{
public:
    explicit AdminConnection(const DatabaseTarget &target, SchemaNeed need = SchemaNeed::Current)
        : DatabaseConnection(target, DatabaseOptions::terminalQuestion(), need)
    {
    }
};
