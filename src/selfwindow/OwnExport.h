#pragma once

#include "office/selfservice/OwnSession.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// "Kopie meiner Daten": everything the database holds of the signed-in employee, as tables a
// person reads and a spreadsheet opens: the records as the clock booked them, the office's
// changes of them with their reasons, the absences and the account's figures month by month.
// Read through the office's functions, so that it holds what the office sees of the employee
// and nothing of anyone else.
struct OwnCopy
{
    struct Table
    {
        QString title;
        QStringList header;
        QVector<QStringList> rows;
        QString note = {}; // said instead of rows, or below them: "Kein Arbeitszeitkonto."
    };

    QString employee; // "Anna Berg (anna)"
    QString made; // "Mo 14.12.2026 09:30"
    QVector<Table> tables;

    // Reads everything of the employee up to today (the company's day).
    static OwnCopy collect(const QSqlDatabase &db, const SelfService::OwnEmployee &employee,
                           const QDate &today, const QDateTime &now);

    // UTF-8 with a byte order mark, fields separated by semicolons, CR LF, one table after
    // another with its title on a line of its own and an empty line between them.
    QByteArray csv() const;
    // The same tables on A4 pages. Needs a QGuiApplication (fonts).
    QByteArray pdf() const;

    // Writes the copy whole or not at all, as a PDF or a CSV file. Throws Failure.
    void write(const QString &path, bool pdf) const;
    // "Zeiterfassung_Kopie_anna_2026-12-14.csv"
    static QString defaultName(const QString &logon, const QDate &today, bool pdf);
};
