/*
 * Paints a month report as an A4 PDF timesheet in memory and hands the finished bytes to
 * OutputFile::write. write opens one QPainter on a QPdfWriter and starts each employee on a new
 * page with a fresh Page, which tracks the vertical position. employeePage draws the heading, the
 * day table through row, the totals and the hours chart, and changesSection can add the office's
 * changes. Within one employee, only makeRoom breaks pages, and only the changes section calls it.
 */
#include "PdfTimesheet.h"

#include "Failure.h"
#include "OfficeTime.h"
#include "OutputFile.h"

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
// Chart bar colours: plainBar for a day without flags, and flaggedBar (red, as the caption says)
// for a day with any flag.
const QColor plainBar(90, 120, 160);
const QColor flaggedBar(200, 70, 60);

// Uses one font family for all text; at this resolution points equal painter units, so sizes and
// positions share one scale.
QFont font(qreal points, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Draws on the current page at the running position m_y, measured from the top of the paint
// rectangle; text and paragraph do not move it, and callers move it with advance.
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
        // The check m_y > 0 keeps a block taller than a page from producing empty pages: at the
        // top of a page, the block is drawn anyway.
        if (m_y > 0 && m_y + points > m_height) {
            m_writer.newPage();
            m_y = 0;
        }
    }

    // The height of a text broken into lines at blanks.
    qreal paragraphHeight(qreal width, const QString &text, const QFont &f) const
    {
        const QFontMetricsF metrics(f, m_painter.device());
        // The 10000-point tall rectangle leaves the height unbounded, so the result is the full
        // height of the wrapped text.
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
        // Text wider than its cell is cut off with an ellipsis, so it never runs into the next
        // column; the line is one font height tall and centred vertically.
        const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
        m_painter.drawText(QRectF(x, m_y, width, metrics.height()), align | Qt::AlignVCenter,
                           shown);
    }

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

// Describes a table column; width 0 means the rest of the line, which only the last column uses.
struct Column
{
    const char *title;
    qreal width;
    Qt::Alignment align;
};

// The fixed widths add up to 322 points; on A4 with 15 mm margins the paint width is about 510
// points, so Hinweise gets about 188.
const Column columns[] = {
    {"Datum", 58, Qt::AlignLeft},        {"Tag", 24, Qt::AlignLeft},
    {"Kommt", 38, Qt::AlignLeft},        {"Geht", 58, Qt::AlignLeft},
    {"Arbeitszeit", 54, Qt::AlignRight}, {"Pause", 40, Qt::AlignRight},
    {"Über 8 Std", 50, Qt::AlignRight},  {"Hinweise", 0, Qt::AlignLeft},
};

void row(Page &page, const QStringList &cells, const QFont &f)
{
    qreal x = 0;
    const int count = static_cast<int>(std::size(columns));
    for (int i = 0; i < count; ++i) {
        const qreal width = columns[i].width > 0 ? columns[i].width : page.width() - x;
        // A little room between right-aligned numbers and the next column.
        const qreal inner = columns[i].align & Qt::AlignRight ? width - 8 : width - 4;
        // cells.value(i) gives an empty string past the end of the list, so a shorter list, such
        // as the single Keine Buchungen cell, leaves the remaining columns blank.
        page.text(x, inner, cells.value(i), f, columns[i].align);
        x += width;
    }
    page.advance(QFontMetricsF(f, page.painter().device()).height() + 1.5);
}

// Draws one bar per day in a band height points tall, starting at the current position; days are
// placed by day of month, so days without rows stay as gaps.
void chart(Page &page, const EmployeeMonth &month, const QDate &first, qreal height)
{
    QPainter &painter = page.painter();
    const int days = first.daysInMonth();
    const qreal left = 28; // room for the hour labels
    const qreal top = page.y();
    const qreal plotHeight = height - 14; // room for the day numbers
    // For a 31-day month on a 510-point page, each day gets (510 - 28) / 31, about 15.5 points,
    // and its bar fills the middle 70 percent.
    const qreal slot = (page.width() - left) / days;
    // The scale reaches at least 12 hours, so the 8- and 10-hour lines always fit, and a longer
    // day raises it. With height 130 the plot is 116 points tall, so the 8-hour line lies about 77
    // points above the baseline.
    qint64 most = 12 * 60;
    for (const DayRow &day : month.days)
        most = std::max(most, day.workedMinutes);
    const qreal perMinute = plotHeight / static_cast<qreal>(most);
    const qreal baseline = top + plotHeight;

    const QFont small = font(6);
    painter.setFont(small);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.drawLine(QPointF(left, baseline), QPointF(page.width(), baseline));
    for (const int hours : {8, 10}) {
        const qreal y = baseline - hours * 60 * perMinute;
        painter.setPen(QPen(Qt::gray, 0.5, Qt::DashLine));
        painter.drawLine(QPointF(left, y), QPointF(page.width(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 5, left - 3, 10), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 h").arg(hours));
    }
    for (const DayRow &day : month.days) {
        const int index = day.date.day() - 1;
        // A flagged day without counted time (an open record) still shows, as a stub.
        const qreal barHeight
            = day.workedMinutes == 0 && day.flags != 0 ? 2.0 : day.workedMinutes * perMinute;
        painter.fillRect(
            QRectF(left + index * slot + slot * 0.15, baseline - barHeight, slot * 0.7, barHeight),
            day.flags != 0 ? flaggedBar : plainBar);
    }
    painter.setPen(Qt::black);
    for (int d = 1; d <= days; ++d)
        painter.drawText(QRectF(left + (d - 1) * slot, baseline + 2, slot, 10), Qt::AlignCenter,
                         QString::number(d));
    page.advance(height);
}

// Draws one employee's sheet from the current position: title, name, day table, totals and chart,
// without checking for room on the page.
void employeePage(Page &page, const EmployeeMonth &month, const QDate &first)
{
    page.text(0, page.width(),
              QStringLiteral("Stundenzettel %1").arg(OfficeTime::monthTitle(first)),
              font(16, true));
    page.advance(24);
    page.text(0, page.width(),
              QStringLiteral("%1 (%2)").arg(month.employee.name(), month.employee.logon), font(11));
    page.advance(22);

    const QFont body = font(8);
    QStringList titles;
    for (const Column &column : columns)
        titles.append(QString::fromUtf8(column.title));
    row(page, titles, font(8, true));
    page.painter().setPen(QPen(Qt::black, 0.5));
    // The rule under the titles is drawn where the header row ended, followed by 2 points of space
    // before the first day.
    page.painter().drawLine(QPointF(0, page.y()), QPointF(page.width(), page.y()));
    page.advance(2);
    for (const DayRow &day : month.days)
        row(page,
            {OfficeTime::dateText(day.date, OfficeTime::DateForm::Numeric),
             OfficeTime::weekdayText(day.date), day.arrivalText(),
             day.departureText(OfficeTime::DateForm::DayMonth),
             OfficeTime::hoursMinutes(day.workedMinutes),
             OfficeTime::hoursMinutes(day.breakMinutes),
             OfficeTime::hoursMinutes(day.over8Minutes()), day.notes().join(QStringLiteral(", "))},
            body);
    // An employee without day rows still gets a table, with one note row in place of the days.
    if (month.days.isEmpty())
        row(page, {QStringLiteral("Keine Buchungen")}, body);
    page.painter().drawLine(QPointF(0, page.y()), QPointF(page.width(), page.y()));
    page.advance(8);

    const QFont totals = font(9, true);
    const auto total = [&](const QString &label, const QString &value) {
        page.text(0, 150, label, totals);
        page.text(150, 200, value, totals);
        page.advance(14);
    };
    total(QStringLiteral("Summe Arbeitszeit"),
          QStringLiteral("%1 Std (%2)")
              .arg(OfficeTime::decimalHours(month.workedMinutes),
                   OfficeTime::hoursMinutes(month.workedMinutes)));
    total(QStringLiteral("Über 8 Std"),
          QStringLiteral("%1 Std").arg(OfficeTime::decimalHours(month.over8Minutes)));
    total(QStringLiteral("Arbeitstage"), QString::number(month.workDays));
    total(QStringLiteral("Tage mit Hinweis"), QString::number(month.flaggedDays));
    total(QStringLiteral("Offene Datensätze"), QString::number(month.openRecords));
    total(QStringLiteral("Korrigierte Tage"), QString::number(month.correctedDays));
    page.advance(10);
    page.text(0, page.width(), QStringLiteral("Stunden je Tag (rot: Tag mit Hinweis)"), font(8));
    page.advance(14);
    chart(page, month, first, 130);
}

// The office's changes of the employee's month, each with its record, when and by whom it
// was made, what it changed and why; on as many pages as they need.
void changesSection(Page &page, const EmployeeMonth &month, const QTimeZone &zone)
{
    page.advance(16);
    // Asks for 60 points so that the heading is not left alone at the bottom of a page.
    page.makeRoom(60); // the heading with a change or two below it
    page.text(0, page.width(), QStringLiteral("Änderungen des Büros"), font(11, true));
    page.advance(18);
    const QFont body = font(8);
    const QFont small = font(7.5);
    if (month.changes.isEmpty()) {
        page.text(0, page.width(), QStringLiteral("Keine"), body);
        return;
    }
    // Each change is measured before drawing: its heading line plus its wrapped details, indented
    // 12 points. makeRoom moves the whole block to a new page when it does not fit.
    for (const OfficeChange &change : month.changes) {
        const AuditEntry &entry = change.first();
        const QString heading
            = QStringLiteral("%1, Datensatz %2: %3 von %4")
                  .arg(change.day.isValid()
                           ? OfficeTime::dateText(change.day, OfficeTime::DateForm::Weekday)
                           : QStringLiteral("ohne Tag"),
                       QString::number(change.zeitenId), AuditTrail::momentText(entry, zone),
                       entry.who());
        const QString details
            = QStringLiteral("%1. Grund: %2").arg(change.description(), entry.grund);
        // A change stays together on one page.
        const qreal headingHeight = QFontMetricsF(body, page.painter().device()).height() + 1;
        page.makeRoom(headingHeight + page.paragraphHeight(page.width() - 12, details, small));
        page.text(0, page.width(), heading, font(8, true));
        page.advance(headingHeight);
        page.advance(page.paragraph(12, page.width() - 12, details, small) + 5);
    }
}

} // namespace

// Draws every employee of the report, or a single page with the report's empty text, and writes
// the PDF to path. If no QGuiApplication runs or painting cannot start, it throws Failure and
// writes nothing.
void write(const QString &path, const MonthReportData &report, MonthReport::Changes changes)
{
    // QFont and text painting need a QGuiApplication; under a plain QCoreApplication this gives a
    // Failure instead.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw Failure(
            QStringLiteral("%1: ein PDF zeichnet das Programm nur als QGuiApplication").arg(path));
    // Painted into memory first: a device or a pipe takes the finished PDF as a stream, and a
    // file is replaced only by a complete one.
    QByteArray pdf;
    QBuffer file(&pdf);
    file.open(QIODevice::WriteOnly);
    {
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
        // The page's paintable rectangle without margins, in points at 72 dots per inch; every
        // Page and the last column's width take their sizes from it.
        const QRect paper = writer.pageLayout().paintRectPixels(resolution);
        bool firstPage = true;
        for (const EmployeeMonth &month : report.employees) {
            // A new page comes before every employee but the first, so the file never begins with
            // a blank page.
            if (!firstPage)
                writer.newPage();
            firstPage = false;
            Page page(painter, writer, paper.width(), paper.height());
            employeePage(page, month, report.month);
            if (changes == MonthReport::Changes::Listed)
                changesSection(page, month, report.zone);
        }
        if (report.employees.isEmpty()) {
            Page page(painter, writer, paper.width(), paper.height());
            page.text(0, paper.width(), report.emptyText(), font(12));
        }
        painter.end();
    }
    file.close();
    OutputFile::write(path, pdf);
}

} // namespace PdfTimesheet
