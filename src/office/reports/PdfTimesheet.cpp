/*
 * Draws the monthly report as an A4 PDF timesheet, one section per employee, and hands the
 * finished bytes to OutputFile::write. A Page holds the painter, the writer and a vertical cursor
 * in points. The drawing helpers (text, paragraph, row, chart, signatures) paint at that cursor
 * and move it on, and makeRoom starts a new page when a block would not fit. employeePage draws
 * the header, the day table from everyDay, the totals, a bar chart of the listed days and the
 * signature lines. changesSection can follow with the office's changes. write paints everything
 * into memory first and requires a QGuiApplication.
 */
#include "office/reports/PdfTimesheet.h"

#include "data/Failure.h"
#include "data/OutputFile.h"
#include "office/account/AccountFigures.h"
#include "office/common/OfficeTime.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace PdfTimesheet {

namespace {

// At 72 dots per inch one unit of the painter is one typographic point.
constexpr int resolution = 72;
// Bars of days without a flag use this colour, and flagged days use the red below, as the chart's
// caption explains.
const QColor plainBar(90, 120, 160);
const QColor flaggedBar(200, 70, 60);

// Every text of the PDF uses this one family, in the given point size and weight.
QFont font(qreal points, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The cursor m_y starts at 0 on each new Page, and only makeRoom moves it back to 0 after starting
// a new page.
class Page
{
public:
    Page(QPainter &painter, QPdfWriter &writer, qreal width, qreal height)
        : m_painter(painter)
        , m_writer(writer)
        , m_width(width)
        , m_height(height)
    {
    }

    // Goes on at the top of a new page where fewer than `points` are left on this one.
    void makeRoom(qreal points)
    {
        // At the top of a page (m_y 0) nothing happens, so a block taller than a page is drawn
        // there, not pushed onto page after page.
        if (m_y > 0 && m_y + points > m_height) {
            m_writer.newPage();
            m_y = 0;
        }
    }

    // The height of a text broken into lines at blanks.
    qreal paragraphHeight(qreal width, const QString &text, const QFont &f) const
    {
        // The 10000-point-high rectangle leaves the height open, so only the width breaks the text
        // into lines.
        const QFontMetricsF metrics(f, m_painter.device());
        return metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
    }

    // A text broken into lines at blanks, as long as it needs; returns its height.
    qreal paragraph(qreal x, qreal width, const QString &text, const QFont &f)
    {
        m_painter.setFont(f);
        const qreal height = paragraphHeight(width, text, f);
        m_painter.drawText(QRectF(x, m_y, width, height),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        return height;
    }

    void text(qreal x, qreal width, const QString &text, const QFont &f,
              Qt::Alignment align = Qt::AlignLeft)
    {
        m_painter.setFont(f);
        // Measured on the PDF itself: the screen's metrics would cut texts short.
        const QFontMetricsF metrics(f, m_painter.device());
        // A text wider than `width` is cut at the right with an ellipsis, because a single line
        // never wraps.
        const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
        m_painter.drawText(QRectF(x, m_y, width, metrics.height()), align | Qt::AlignVCenter,
                           shown);
    }

    // Nothing here checks for the page end. Callers call makeRoom first where a block must stay on
    // one page.
    void advance(qreal points) { m_y += points; }
    qreal y() const { return m_y; }
    qreal width() const { return m_width; }
    QPainter &painter() { return m_painter; }

private:
    QPainter &m_painter;
    QPdfWriter &m_writer;
    qreal m_width;
    qreal m_height;
    qreal m_y = 0;
};

// A width of 0 marks the last column, which takes whatever room the others leave.
struct Column
{
    const char *title;
    qreal width;
    Qt::Alignment align;
};

// The fixed columns add up to 399 points. Their order must match the cells of dayCells and the
// titles built in employeePage.
const Column columns[] = {
    {"Datum", 50, Qt::AlignLeft},        {"Tag", 20, Qt::AlignLeft},
    {"Kommt", 32, Qt::AlignLeft},        {"Geht", 50, Qt::AlignLeft},
    {"Arbeitszeit", 52, Qt::AlignRight}, {"Pause", 32, Qt::AlignRight},
    {"Abzug", 33, Qt::AlignRight},       {"Gezählt", 38, Qt::AlignRight},
    {"Soll", 30, Qt::AlignRight},        {"Ist", 28, Qt::AlignRight},
    {"Saldo", 34, Qt::AlignRight},       {"Hinweise", 0, Qt::AlignLeft},
};

// A day without work of the employee's (DayRow::isDayOff) is shaded.
const QColor dayOff(236, 236, 236);

// Worked-time cells are filled only where the day shows worked time, and Soll, Ist and Saldo only
// where it shows the account. Blank cells keep days without figures empty.
QStringList dayCells(const DayRow &day)
{
    const bool worked = day.showsWorkedTime();
    const bool counted = day.showsAccount();
    QStringList notes = day.notes();
    // The day's name, when it has one, goes first in the notes cell, ahead of the day's other
    // notes.
    if (!day.dayName().isEmpty())
        notes.prepend(day.dayName());
    return {OfficeTime::dateText(day.date, OfficeTime::DateForm::Numeric),
            OfficeTime::weekdayText(day.date),
            day.arrivalText(),
            day.departureText(OfficeTime::DateForm::DayMonth),
            worked ? OfficeTime::hoursMinutes(day.workedMinutes) : QString(),
            worked ? OfficeTime::hoursMinutes(day.breakMinutes) : QString(),
            worked ? OfficeTime::hoursMinutes(day.deductedMinutes) : QString(),
            worked ? OfficeTime::hoursMinutes(day.countedMinutes()) : QString(),
            counted ? OfficeTime::hoursMinutesOfSeconds(day.account->soll) : QString(),
            counted ? OfficeTime::hoursMinutesOfSeconds(day.account->ist) : QString(),
            counted ? OfficeTime::hoursMinutesOfSeconds(day.account->saldo) : QString(),
            notes.join(QStringLiteral(", "))};
}

// The room the last column leaves for its text.
qreal lastColumnWidth(const Page &page)
{
    // A4 at 15 mm margins leaves 180 mm, about 510 points. Minus 399 and 4 points of room, that
    // gives the notes column about 107 points.
    qreal x = 0;
    for (const Column &column : columns)
        x += column.width;
    return page.width() - x - 4;
}

// The height of a row: one line, or as many as the last column's text needs, broken at
// blanks, so that no note of a day is cut off.
qreal rowHeight(Page &page, const QStringList &cells, const QFont &f)
{
    // The last cell is the notes. When it is empty the row is one line high, otherwise as high as
    // its wrapped text, plus 1.5 points between rows.
    const qreal line = QFontMetricsF(f, page.painter().device()).height();
    const QString last = cells.value(static_cast<int>(std::size(columns)) - 1);
    const qreal text = last.isEmpty() ? line : page.paragraphHeight(lastColumnWidth(page), last, f);
    return std::max(line, text) + 1.5;
}

void row(Page &page, const QStringList &cells, const QFont &f)
{
    const qreal height = rowHeight(page, cells, f);
    qreal x = 0;
    const int count = static_cast<int>(std::size(columns));
    for (int i = 0; i < count; ++i) {
        // The zero-width column is drawn as a wrapped paragraph and ends the row, and any further
        // cells are ignored.
        if (columns[i].width == 0) {
            page.paragraph(x, lastColumnWidth(page), cells.value(i), f);
            break;
        }
        // A little room between right-aligned numbers and the next column.
        const qreal inner
            = columns[i].align & Qt::AlignRight ? columns[i].width - 8 : columns[i].width - 4;
        // Right-aligned cells lose 8 points and others 4, so a number does not touch the text of
        // the next column.
        page.text(x, inner, cells.value(i), f, columns[i].align);
        x += columns[i].width;
    }
    page.advance(height);
}

// Draws one bar per listed day of month.days, not everyDay. The height passed in includes 14
// points for the day numbers under the baseline.
void chart(Page &page, const EmployeeMonth &month, const QDate &first, qreal height)
{
    QPainter &painter = page.painter();
    const int days = first.daysInMonth();
    const qreal left = 28; // room for the hour labels
    const qreal top = page.y();
    const qreal plotHeight = height - 14; // room for the day numbers
    const qreal slot = (page.width() - left) / days;
    // The scale reaches at least 12 hours, so ordinary days never fill the chart. A longer day
    // stretches the scale to fit its bar.
    qint64 most = 12 * 60;
    for (const DayRow &day : month.days)
        most = std::max(most, day.countedMinutes());
    // With height 100 the plot is 86 points high. At 720 minutes that gives about 0.12 points a
    // minute, so the 8-hour line lies about 57 points above the baseline.
    const qreal perMinute = plotHeight / static_cast<qreal>(most);
    const qreal baseline = top + plotHeight;

    const QFont small = font(6);
    painter.setFont(small);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.drawLine(QPointF(left, baseline), QPointF(page.width(), baseline));
    // The 8- and 10-hour lines are dashed, with their labels right-aligned in the 28-point margin
    // to the left.
    for (const int hours : {8, 10}) {
        const qreal y = baseline - hours * 60 * perMinute;
        painter.setPen(QPen(Qt::gray, 0.5, Qt::DashLine));
        painter.drawLine(QPointF(left, y), QPointF(page.width(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 5, left - 3, 10), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 h").arg(hours));
    }
    for (const DayRow &day : month.days) {
        // Each day's slot comes from its day of the month, so a missing day leaves a gap in the
        // chart, not a shift.
        const int index = day.date.day() - 1;
        // A flagged day without counted time (an open record) still shows, as a stub.
        const qreal barHeight
            = day.countedMinutes() == 0 && day.flags != 0 ? 2.0 : day.countedMinutes() * perMinute;
        // Each bar is 70% of its slot wide, starting 15% in, and grows upward from the baseline.
        painter.fillRect(
            QRectF(left + index * slot + slot * 0.15, baseline - barHeight, slot * 0.7, barHeight),
            day.flags != 0 ? flaggedBar : plainBar);
    }
    painter.setPen(Qt::black);
    // All days of the month are numbered, including those without a bar.
    for (int d = 1; d <= days; ++d)
        painter.drawText(QRectF(left + (d - 1) * slot, baseline + 2, slot, 10), Qt::AlignCenter,
                         QString::number(d));
    page.advance(height);
}

// Two lines to sign on, side by side, for the employee and the employer.
void signatures(Page &page)
{
    QPainter &painter = page.painter();
    const qreal gap = 30;
    // Each of the two lines takes half of the width left after the 30-point gap.
    const qreal width = (page.width() - gap) / 2;
    // The 36 points above the lines leave room for a handwritten signature.
    page.advance(36);
    painter.setPen(QPen(Qt::black, 0.5));
    for (int i = 0; i < 2; ++i) {
        const qreal x = i * (width + gap);
        painter.drawLine(QPointF(x, page.y()), QPointF(x + width, page.y()));
    }
    page.advance(2);
    page.text(0, width, QStringLiteral("Datum, Unterschrift Arbeitnehmer"), font(8));
    page.text(width + gap, width, QStringLiteral("Datum, Unterschrift Arbeitgeber"), font(8));
    page.advance(12);
}

// Draws from the cursor down, in this order: title, company name (when given), employee, table,
// totals, chart and signatures.
void employeePage(Page &page, const EmployeeMonth &month, const MonthReportData &report)
{
    const QDate &first = report.month;
    page.text(0, page.width(),
              QStringLiteral("Stundenzettel %1").arg(OfficeTime::monthTitle(first)),
              font(16, true));
    page.advance(24);
    // With no company name the line is left out and no room is taken for it.
    if (!report.companyName.isEmpty()) {
        page.text(0, page.width(), report.companyName, font(11, true));
        page.advance(16);
    }
    page.text(0, page.width(),
              QStringLiteral("%1 (%2)").arg(month.employee.name(), month.employee.logon), font(11));
    page.advance(20);

    const QFont body = font(8);
    QStringList titles;
    for (const Column &column : columns)
        titles.append(QString::fromUtf8(column.title));
    // The title row goes through row like the days, so titles and cells line up column for column.
    row(page, titles, font(8, true));
    page.painter().setPen(QPen(Qt::black, 0.5));
    page.painter().drawLine(QPointF(0, page.y()), QPointF(page.width(), page.y()));
    page.advance(1);
    for (const DayRow &day : month.everyDay) {
        const QStringList cells = dayCells(day);
        const qreal height = rowHeight(page, cells, body);
        // Room is made before the shading, so a day's shading and its text land on the same page.
        page.makeRoom(height);
        // Days off are shaded across the whole width, behind the row's text.
        if (day.isDayOff())
            page.painter().fillRect(QRectF(0, page.y(), page.width(), height), dayOff);
        row(page, cells, body);
    }
    page.painter().setPen(QPen(Qt::black, 0.5));
    page.painter().drawLine(QPointF(0, page.y()), QPointF(page.width(), page.y()));
    page.advance(8);

    // The totals in two columns: the hours on the left, the days and the law's on the right.
    const QFont totals = font(8.5, true);
    // The right-hand list starts at half the width. Each label takes 95 points and its value the
    // rest of its half.
    const qreal half = page.width() / 2;
    const auto sum = [](qint64 minutes) {
        return QStringLiteral("%1 Std (%2)")
            .arg(OfficeTime::decimalHours(minutes), OfficeTime::hoursMinutes(minutes));
    };
    QList<QPair<QString, QString>> left {
        {QStringLiteral("Summe Arbeitszeit"), sum(month.workedMinutes)}};
    // "Summe gezählt" appears only when something was deducted or away time was added, since
    // otherwise it would equal the worked sum.
    if (month.deductedMinutes > 0 || month.awayMinutes > 0)
        left << qMakePair(QStringLiteral("Summe gezählt"), sum(month.countedMinutes()));
    QList<QPair<QString, QString>> right {
        {QStringLiteral("Arbeitstage"), QString::number(month.workDays)},
        {QStringLiteral("Tage mit Hinweis"), QString::number(month.flaggedDays)},
        {QStringLiteral("Offene Datensätze"), QString::number(month.openRecords)},
        {QStringLiteral("Korrigierte Tage"), QString::number(month.correctedDays)}};
    // Without an account the totals show only worked time and day counts, with no Soll, Ist,
    // Saldo, vacation or surcharges.
    if (const std::optional<AccountMonth> &account = month.account) {
        const auto hours = [](qint64 seconds) {
            return QStringLiteral("%1 Std").arg(OfficeTime::hoursMinutesOfSeconds(seconds));
        };
        const auto days = [](qint64 halfDays) {
            return QStringLiteral("%1 Tage").arg(AccountFigures::days(halfDays));
        };
        // When the Soll for the whole month differs from the Soll counted, the label says "Soll
        // bis heute", as happens in a running month.
        left << qMakePair(account->sollWhole != account->soll ? QStringLiteral("Soll bis heute")
                                                              : QStringLiteral("Soll"),
                          hours(account->soll))
             << qMakePair(QStringLiteral("Ist"), hours(account->ist))
             << qMakePair(QStringLiteral("Saldo des Monats"), hours(account->saldo))
             << qMakePair(QStringLiteral("Übertrag"), hours(account->carried))
             << qMakePair(QStringLiteral("Saldo gesamt"), hours(account->balance));
        QString vacation
            = QStringLiteral("%1 im Monat").arg(days(account->halfDays(AbsenceKind::Urlaub)));
        if (account->vacation)
            vacation += QStringLiteral(", Rest %1").arg(days(account->vacation->remaining));
        left << qMakePair(QStringLiteral("Urlaub"), vacation);
        right << qMakePair(QStringLiteral("Krank"), days(account->halfDays(AbsenceKind::Krank)))
              << qMakePair(QStringLiteral("Nachtarbeit"), hours(account->nightSeconds))
              << qMakePair(QStringLiteral("Sonntagsarbeit"), hours(account->sundaySeconds))
              << qMakePair(QStringLiteral("Feiertagsarbeit"), hours(account->holidaySeconds));
    }
    // The two lists may differ in length. A row is drawn while either still has an entry, and each
    // side stops at its own end.
    for (int i = 0; i < std::max(left.size(), right.size()); ++i) {
        if (i < left.size()) {
            page.text(0, 95, left.at(i).first, totals);
            page.text(95, half - 105, left.at(i).second, totals);
        }
        if (i < right.size()) {
            page.text(half, 95, right.at(i).first, totals);
            page.text(half + 95, half - 95, right.at(i).second, totals);
        }
        page.advance(12);
    }
    page.advance(8);
    page.text(0, page.width(), QStringLiteral("Stunden je Tag (rot: Tag mit Hinweis)"), font(8));
    page.advance(12);
    // The chart is 100 points high, with 86 for the bars.
    chart(page, month, first, 100);
    signatures(page);
}

// The office's changes of the employee's month, each with its record, when and by whom it
// was made, what it changed and why; on as many pages as they need.
void changesSection(Page &page, const EmployeeMonth &month, const QTimeZone &zone)
{
    page.advance(16);
    // The heading moves to a new page unless about two changes' room is left below it.
    page.makeRoom(60); // the heading with a change or two below it
    page.text(0, page.width(), QStringLiteral("Änderungen des Büros"), font(11, true));
    page.advance(18);
    const QFont body = font(8);
    const QFont small = font(7.5);
    // A month without changes says so with "Keine" rather than leaving the section empty.
    if (month.changes.isEmpty()) {
        page.text(0, page.width(), QStringLiteral("Keine"), body);
        return;
    }
    for (const OfficeChange &change : month.changes) {
        const AuditEntry &entry = change.first();
        // A change without a valid day shows "ohne Tag". The moment is written in the report's
        // time zone, and entry.who names who made the change.
        const QString heading
            = QStringLiteral("%1, Datensatz %2: %3 von %4")
                  .arg(change.day.isValid()
                           ? OfficeTime::dateText(change.day, OfficeTime::DateForm::Weekday)
                           : QStringLiteral("ohne Tag"),
                       QString::number(change.zeitenId), AuditTrail::momentText(entry, zone),
                       entry.who());
        const QString details
            = QStringLiteral("%1. Grund: %2")
                  .arg(change.description(AuditTrail::employeeText(month.employee)), entry.grund);
        // A change stays together on one page.
        const qreal headingHeight = QFontMetricsF(body, page.painter().device()).height() + 1;
        // The room asked for is the heading line plus the wrapped details at their indented width.
        // That keeps each change's heading and text together on one page.
        page.makeRoom(headingHeight + page.paragraphHeight(page.width() - 12, details, small));
        page.text(0, page.width(), heading, font(8, true));
        page.advance(headingHeight);
        page.advance(page.paragraph(12, page.width() - 12, details, small) + 5);
    }
}

} // namespace

void write(const QString &path, const MonthReportData &report, MonthReport::Changes changes)
{
    // The check comes before anything is painted, and a program of another kind gets a Failure
    // naming the path.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw Failure(
            QStringLiteral("%1: ein PDF zeichnet das Programm nur als QGuiApplication").arg(path));
    // Painted into memory first: a device or a pipe takes the finished PDF as a stream, and a
    // file is replaced only by a complete one.
    QByteArray pdf;
    // The PDF is painted into this QByteArray, and nothing reaches `path` until painting is done.
    QBuffer file(&pdf);
    file.open(QIODevice::WriteOnly);
    {
        // The writer and the painter live in this inner block, so the PDF is complete in the
        // buffer before it is closed and written.
        QPdfWriter writer(&file);
        writer.setResolution(resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(
            QStringLiteral("Stundenzettel %1").arg(OfficeTime::monthTitle(report.month)));
        writer.setCreator(QStringLiteral("zeiterfassung-admin"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Failure(QStringLiteral("%1: das PDF lässt sich nicht zeichnen").arg(path));
        // The page's paintable rectangle at 72 dpi, in points and inside the margins. Its size
        // bounds every Page.
        const QRect paper = writer.pageLayout().paintRectPixels(resolution);
        bool firstPage = true;
        // Each employee starts on a new page, and a fresh Page puts the cursor back at its top.
        for (const EmployeeMonth &month : report.employees) {
            if (!firstPage)
                writer.newPage();
            firstPage = false;
            Page page(painter, writer, paper.width(), paper.height());
            employeePage(page, month, report);
            if (changes == MonthReport::Changes::Listed)
                changesSection(page, month, report.zone);
        }
        // An empty report still gives a one-page PDF carrying the report's emptyText.
        if (report.employees.isEmpty()) {
            Page page(painter, writer, paper.width(), paper.height());
            page.text(0, paper.width(), report.emptyText(), font(12));
        }
        // The painter is ended inside the block, before the writer is destroyed.
        painter.end();
    }
    file.close();
    // Only the finished bytes are handed on, whole, to OutputFile::write.
    OutputFile::write(path, pdf);
}

} // namespace PdfTimesheet
