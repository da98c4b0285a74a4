#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure of an operation, carrying the text exactly as the user will read it.
// Data operations throw it; only the shell's catch points catch it and show it.
class Failure : public std::exception
{
public:
    explicit Failure(const QString &message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    {
    }

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A database that refused to let the user in: a password missing or wrong, or a user it
// does not know or admit. Asking for another user name or password may help.
class SignInRefused : public Failure
{
public:
    using Failure::Failure;
};

// A commit that was sent but whose answer never came, because the connection broke: the
// change may or may not be stored, so it must never be made a second time. The text says so,
// with the engine's words; a front end names where to look whether the change is there.
class UncertainCommit : public Failure
{
public:
    explicit UncertainCommit(const QString &engineText, const QString &lookup = {})
        : Failure(text(engineText, lookup))
        , m_engineText(engineText)
    {
    }

    // The same failure, naming what shows whether the change is there
    // ("zeiterfassung-admin history 17").
    UncertainCommit lookingAt(const QString &lookup) const
    {
        return UncertainCommit(m_engineText, lookup);
    }

private:
    static QString text(const QString &engineText, const QString &lookup)
    {
        return QStringLiteral("Die Verbindung zur Datenbank brach beim Speichern ab (%1); ob die "
                              "Änderung gespeichert ist, ist unbekannt. Erst %2nachsehen, dann "
                              "gegebenenfalls wiederholen")
            .arg(engineText,
                 lookup.isEmpty() ? QString() : QStringLiteral("mit '%1' ").arg(lookup));
    }

    QString m_engineText;
};
