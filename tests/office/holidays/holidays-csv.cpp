// Prints the public holidays of every state for the years FROM to TO, one line each:
// STATE;YYYY-MM-DD;Name (UTF-8). Every day is asked through the fast lookup, so the
// comparison with the independent source checks what an account will see.

#include "office/holidays/FederalState.h"
#include "office/holidays/PublicHolidays.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool fromOk = false;
    bool toOk = false;
    const int from = args.value(1).toInt(&fromOk);
    const int to = args.value(2).toInt(&toOk);
    if (args.size() != 3 || !fromOk || !toOk || !PublicHolidays::covers(from)
        || !PublicHolidays::covers(to) || from > to) {
        std::fputs("usage: ze-holidays-csv FROM TO (years from 1991 on)\n", stderr);
        return 2;
    }

    QByteArray out;
    for (FederalState state : allFederalStates()) {
        const PublicHolidays holidays(state, from, to);
        const QByteArray code = federalStateCode(state).toUtf8();
        for (QDate day(from, 1, 1); day.year() <= to; day = day.addDays(1)) {
            if (holidays.isHoliday(day))
                out += code + ';' + day.toString(Qt::ISODate).toUtf8() + ';'
                    + holidays.nameOn(day).toUtf8() + '\n';
        }
    }
    if (std::fwrite(out.constData(), 1, out.size(), stdout) != std::size_t(out.size())
        || std::fflush(stdout) != 0) {
        std::fputs("ze-holidays-csv: cannot write the output\n", stderr);
        return 1;
    }
    return 0;
}
