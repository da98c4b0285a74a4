#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

// The office's role and its password, as the person at the window gave them.
struct OfficeLogin
{
    QString role;
    QByteArray password; // kept in memory only, never written anywhere
};

// What the office window asks and tells the person at it in boxes of their own: failures
// and refusals, the office's sign-in, the file an export goes to. The real boxes sit behind
// this seam so that tests put a recorder in their place.
class BueroPrompts
{
public:
    virtual ~BueroPrompts() = default;

    // A failure or a refusal, in plain text, in a modal box with the window's title and the
    // stop icon; returns when the person has confirmed it.
    virtual void error(QWidget *parent, const QString &text) = 0;

    // What was done, in plain text, in a modal box with the window's title and the
    // information icon; returns when the person has confirmed it.
    virtual void information(QWidget *parent, const QString &text) = 0;

    // The role of the office and its password for database (as people read it), asked
    // because of problem (why the configured role does not do); nothing when the person
    // cancels. role is proposed.
    virtual std::optional<OfficeLogin> officeLogin(QWidget *parent, const QString &database,
                                                   const QString &role, const QString &problem)
        = 0;

    // Where an export goes: proposed is the path offered, filter the file type ("CSV-Datei
    // (*.csv)"). Empty when the person cancels.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                 const QString &filter)
        = 0;
};
