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
// change may or may not be stored, so it must never be made a second time.
class UncertainCommit : public Failure
{
public:
    using Failure::Failure;
};
