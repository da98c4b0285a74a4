#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QTimeZone>

// The company's settings, kept in the database (table Einstellungen, key and value) so that
// every workstation and every office machine works with the same ones.
namespace Settings {

// The value of a key; a null text when the key is not there.
QString value(const QSqlDatabase &db, const QString &key);
// Sets a key, adding it when it is not there yet.
void setValue(const QSqlDatabase &db, const QString &key, const QString &value);
// Every key with its value, by key.
QList<QPair<QString, QString>> all(const QSqlDatabase &db);

// The company's time zone, in which office computations such as durations across the change
// of summer time are made. Throws Failure when none or an unknown one is recorded.
QTimeZone timeZone(const QSqlDatabase &db);

// This machine's time zone as an IANA name ("Europe/Berlin"), for a new database.
QString machineTimeZone();
// Throws Failure for a name that names no time zone known here.
void requireKnownTimeZone(const QString &id);

} // namespace Settings
