#pragma once

#include "AuditTrail.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// zeiterfassung-admin run inside the test, with every command it has, a fixed person and a
// fixed clock for its changes (the office's tests; tests/admin runs the built program).
namespace TestSupport {

class TestDatabase;

struct ToolRun
{
    int status = -1;
    QString out;
    QString err;
};

ToolRun runAdmin(const QStringList &arguments, const ChangeContext &context);

// --db, and --password where the database has one.
QStringList dbOptions(const QByteArray &main, const QByteArray &password);
QStringList dbOptions(const TestDatabase &db);

} // namespace TestSupport
