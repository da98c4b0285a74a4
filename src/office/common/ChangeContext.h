#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Who changes records, and when: the login name of the person running the command, a
// reading of the clock (a moment; the company's time zone makes a wall-clock time of it) and
// the program. Every change of the office takes one, and the audit trail keeps it with the
// change; tests put fixed ones in.
struct ChangeContext
{
    QString osUser;
    std::function<QDateTime()> now;
    QString program = QStringLiteral("zeiterfassung-admin");
};

// The person at this program (SystemAccount::nameForRecords) and the machine's clock.
ChangeContext systemChangeContext(const QString &program);
