#pragma once

#include <QByteArray>
#include <QString>

// Whether a PostgreSQL server refused to let a user in, told by the server's error code and
// not by its words: a server set up in Germany says "Passwort-Authentifizierung …
// fehlgeschlagen", and Qt's driver keeps no code of a connection that failed.
namespace SignInRefusal {

// Asks the server at url once more, with password where one is given, and reads the code
// of its refusal: a password missing or wrong (28P01, or libpq finding none to send) or a
// user the server does not let in (28000). False for any other failure, a server that is not
// reached included; asked within a few seconds, since the server has just answered.
bool refusedByPostgreSQL(const QString &url, const QByteArray &password);

} // namespace SignInRefusal
