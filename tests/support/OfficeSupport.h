#pragma once

#include "office/common/ChangeContext.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What the office's tests share: the office at work, times as fixtures write them, and
// zeiterfassung-admin run inside the test with every command it has (tests/admin runs the
// built program instead).
namespace TestSupport {

class TestDatabase;

// The office, in the company's zone, works on Tuesday, 10 March 2026, at 09:00.
QDateTime officeNow();
// Ilka makes the office's changes at officeNow.
ChangeContext officeContext();

// Whether a moment of the audit trail (a date-time value in UTC) is that of a change the office
// made just now at officeNow: that very moment on SQLite, where the program gives it; on
// PostgreSQL the server's clock, which takes no program's word for it.
bool isOfficeMoment(const TestDatabase &db, double utcValue);
// The same moment as the office reads it in the company's zone ("Di 10.03.2026 09:00:00"),
// or a text that says it is not one.
QString officeMomentText(const TestDatabase &db, double utcValue);

// A time as a fixture writes it, "2026-03-02 08:00"; a typo throws Failure.
double at(const QString &text);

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
