#pragma once

#include "office/common/ChangeContext.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// An employee looking at their own time ("Meine Zeiten"). The connection is opened as the
// program's configuration says; signing in on it says who is asking. From then on it shows
// only that employee's data: on PostgreSQL the server sees to it, on SQLite the program does
// (whoever can read the file can read everything in it).
namespace SelfService {

struct OwnEmployee
{
    int id = 0;
    QString logon;
    QString name; // "Vorname Nachname"
};

// Asks the employee for their PIN; `problem` is empty at the first question and says what was
// wrong with the PIN before. Nothing when the employee cancels.
using PinQuestion
    = std::function<std::optional<QString>(const QString &employeeName, const QString &problem)>;

// Signs the employee with this login name in. Where the database proves who is asking by its
// own sign-in (the operating system's, mapped to the login name), nobody is asked; where it
// needs a PIN, `pin` is asked, again after a wrong one, as often as the server allows. Throws
// Failure with the German text to show: unknown login name, left, no PIN set, PIN wrong too
// often, cancelled.
OwnEmployee signIn(const QSqlDatabase &db, const QString &logon, const PinQuestion &pin);

// Whether this database signs employees in by a PIN (PostgreSQL without the operating
// system's sign-in), so that the window offers to change it.
bool usesPin(const QSqlDatabase &db);

// The signed-in employee changes their own PIN. Throws Failure with the German text: the old
// PIN wrong, the new one not acceptable (too short, not digits, ...).
void changePin(const QSqlDatabase &db, const QString &oldPin, const QString &newPin);

// The office's side. What is wrong with a PIN (the rule: 4 to 8 digits), if anything.
std::optional<QString> pinProblem(const QString &pin);
// The office sets an employee's PIN (PostgreSQL only: SQLite signs in without one), which
// also unlocks one locked after too many wrong attempts. The audit trail keeps that it was
// set, by whom and why, never the PIN; the server keeps only its salted hash.
void setPin(const QSqlDatabase &db, const ChangeContext &context, int employeeId,
            const QString &pin, const QString &reason);

} // namespace SelfService
