/*
 * Builds the default name of a month's export from the month, an optional login name made fit for
 * a file name, and the format's extension.
 */
#include "office/reports/ReportFiles.h"

#include "office/common/OfficeTime.h"

namespace ReportFiles {

QString defaultName(const QDate &month, Format format, const QString &logon)
{
    // Only the year and month of the ISO date are kept, so any day of the month gives the same
    // name.
    QString name = QStringLiteral("Zeiterfassung_")
        + OfficeTime::dateText(month, OfficeTime::DateForm::Iso).left(7); // "2026-12"
    if (!logon.isEmpty()) {
        // A login name may hold what a file name must not.
        QString part = logon;
        for (QChar &c : part) {
            // Letters, digits, dots and hyphens are kept, and every other character becomes an
            // underscore: "a b/c" gives "a_b_c".
            if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
                c = QLatin1Char('_');
        }
        name += QLatin1Char('_') + part;
    }
    return name + (format == Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".pdf"));
}

} // namespace ReportFiles
