#pragma once

#include "officewindow/BueroPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Stands in for the window's boxes: records what it is told and answers as set up.
struct RecordingPrompts : BueroPrompts
{
    QStringList errors;
    QStringList informations;
    QList<std::optional<OfficeLogin>> logins; // answers to the sign-in, in order
    QStringList loginProblems;
    QStringList loginRoles;
    QString savePath; // the answer to the file dialog
    QString proposed; // what it offered

    void error(QWidget *, const QString &text) override { errors << text; }
    void information(QWidget *, const QString &text) override { informations << text; }
    std::optional<OfficeLogin> officeLogin(QWidget *, const QString &, const QString &role,
                                           const QString &problem) override
    {
        loginRoles << role;
        loginProblems << problem;
        return logins.isEmpty() ? std::nullopt : logins.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &, const QString &offered,
                         const QString &) override
    {
        proposed = offered;
        return savePath;
    }
};
