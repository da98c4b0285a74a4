#pragma once

#include "data/Failure.h"

#include <QString>
#include <QStringList>

// A record or an employee that changed after the editor read it. Two office windows never
// overwrite each other's change silently: an editor that says what it saw gets this refusal,
// with the seen and the current values, when someone else changed the same thing meanwhile.
class ChangedMeanwhile : public Failure
{
public:
    using Failure::Failure;
};

// What an editor saw of a record or an employee, compared with what is there now, value by
// value; the refusal (ChangedMeanwhile) says every value that differs.
class SeenAndNow
{
public:
    // subject names what was seen: "Datensatz 7", "Mitarbeiter 3".
    explicit SeenAndNow(QString subject);

    // Notes a value that was seen and is now as these texts, when they differ.
    void compare(const char *what, const QString &seen, const QString &now);
    // Notes a value that differs, as these texts: "Gehen: gesehen …, jetzt …".
    void differs(const char *what, const QString &seen, const QString &now);

    // Refuses the change when a value differs.
    void refuseIfChanged() const;
    // Refuses the change of something that is gone meanwhile.
    [[noreturn]] void refuseGone() const;

private:
    QString m_subject;
    QStringList m_differences;
};
