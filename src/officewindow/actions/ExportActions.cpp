/*
 * Provides the window's export, payroll and reopening actions, all working on the month chosen on
 * the month page. Each action first checks that the session is ready, then asks for a file name
 * starting in the folder used last. The report or review then runs on the worker's thread. Plain
 * exports write their file directly behind a delayed progress box. Payroll and reopening go
 * through a dialog whose change the session's openChange stores. The constructor sets the enabled
 * state only once, so updateActions has to be called again whenever readiness or the month page's
 * employee changes.
 */
#include "officewindow/actions/ExportActions.h"

#include "data/Failure.h"
#include "data/Settings.h"
#include "data/WallClock.h"
#include "office/accountdb/PayrollSettings.h"
#include "office/accountdb/SettledMonths.h"
#include "office/common/OfficeTime.h"
#include "office/reports/CsvExport.h"
#include "office/reports/MonthReport.h"
#include "office/reports/MonthReview.h"
#include "office/reports/Payroll.h"
#include "office/reports/PdfTimesheet.h"
#include "officewindow/BueroPrompts.h"
#include "officewindow/BueroTexts.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/dialogs/PayrollDialogs.h"
#include "officewindow/pages/MonthPage.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <algorithm>

ExportActions::ExportActions(OfficeSession &session, const MonthPage &month, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_month(month)
    , m_csv(action(QStringLiteral("ExportCsv"), QStringLiteral("Monat als &CSV exportieren…"),
                   QKeySequence(Qt::CTRL | Qt::Key_E)))
    , m_pdf(action(QStringLiteral("ExportPdf"), QStringLiteral("Monat als &PDF exportieren…"),
                   QKeySequence(Qt::CTRL | Qt::Key_P)))
    , m_employeeCsv(action(QStringLiteral("ExportMitarbeiterCsv"),
                           QStringLiteral("Monat des Mitarbeiters als C&SV exportieren…"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)))
    , m_employeePdf(action(QStringLiteral("ExportMitarbeiterPdf"),
                           QStringLiteral("Monat des Mitarbeiters als P&DF exportieren…"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)))
    , m_payroll(action(QStringLiteral("Lohnexport"), QStringLiteral("&Lohnexport…"),
                       QKeySequence(Qt::CTRL | Qt::Key_L)))
    , m_reopen(action(QStringLiteral("AbschlussAufheben"), QStringLiteral("Abschluss a&ufheben…")))
{
    // Files are proposed in the documents folder, or in the home folder where the platform names
    // none or it does not exist. After that, the folder of each chosen file becomes the next
    // proposal.
    m_directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (m_directory.isEmpty() || !QDir(m_directory).exists())
        m_directory = QDir::homePath();
    connect(m_csv, &QAction::triggered, this,
            [this] { exportMonth(ReportFiles::Format::Csv, false); });
    connect(m_pdf, &QAction::triggered, this,
            [this] { exportMonth(ReportFiles::Format::Pdf, false); });
    connect(m_employeeCsv, &QAction::triggered, this,
            [this] { exportMonth(ReportFiles::Format::Csv, true); });
    connect(m_employeePdf, &QAction::triggered, this,
            [this] { exportMonth(ReportFiles::Format::Pdf, true); });
    m_payroll->setToolTip(QStringLiteral("Den Monat als CSV-Datei für die Lohnabrechnung "
                                         "schreiben und abschließen (Strg+L)"));
    connect(m_payroll, &QAction::triggered, this, &ExportActions::exportPayroll);
    connect(m_reopen, &QAction::triggered, this, &ExportActions::reopenMonth);
    updateActions();
}

QAction *ExportActions::action(const QString &name, const QString &text, const QKeySequence &key)
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // With a window shortcut, and the action added to the window, the key works wherever the focus
    // is in the window, even before the action is put in a menu.
    a->setShortcutContext(Qt::WindowShortcut);
    m_session.window()->addAction(a);
    return a;
}

QList<QAction *> ExportActions::exports() const
{
    // Only the four file exports; payroll and reopening are not among them.
    return {m_csv, m_pdf, m_employeeCsv, m_employeePdf};
}

void ExportActions::updateActions()
{
    const bool ready = m_session.ready();
    // The employee exports also need an employee chosen on the month page. The whole-month
    // exports, payroll and reopening only need the session to be ready.
    const bool monthShown = ready && m_month.employee().has_value();
    m_csv->setEnabled(ready);
    m_pdf->setEnabled(ready);
    m_employeeCsv->setEnabled(monthShown);
    m_employeePdf->setEnabled(monthShown);
    m_payroll->setEnabled(ready);
    m_reopen->setEnabled(ready);
}

void ExportActions::exportMonth(ReportFiles::Format format, bool employeeOnly)
{
    // Nothing runs before the connection has the office's rights and the zone, whatever state the
    // action shows.
    if (!m_session.ready())
        return;
    const QDate month = m_month.month();
    // logon stays empty for the whole-month exports, and is passed that way to both the file name
    // and the report.
    QString logon;
    if (employeeOnly) {
        const std::optional<Employee> employee = m_month.employee();
        // If the month page has no employee any more, the export does nothing.
        if (!employee)
            return;
        logon = employee->logon;
    }
    const bool csv = format == ReportFiles::Format::Csv;
    QWidget *window = m_session.window();
    const QString proposed
        = QDir(m_directory).filePath(ReportFiles::defaultName(month, format, logon));
    const QString path = m_session.prompts().saveFileName(
        window,
        QStringLiteral("%1 %2 speichern")
            .arg(csv ? QStringLiteral("CSV-Datei") : QStringLiteral("PDF-Stundenzettel"),
                 OfficeTime::monthTitle(month)),
        proposed,
        csv ? QStringLiteral("CSV-Dateien (*.csv)") : QStringLiteral("PDF-Dateien (*.pdf)"));
    // An empty path is a cancelled file box: nothing is written and the remembered folder stays as
    // it was.
    if (path.isEmpty())
        return;
    m_directory = QFileInfo(path).absolutePath();

    // The file is written on the worker's thread; meanwhile the window shows that it works
    // and takes no input, so the month cannot change under the export.
    auto *progress = new QProgressDialog(
        QStringLiteral("„%1“ wird geschrieben …").arg(QFileInfo(path).fileName()), QString(), 0, 0,
        window);
    progress->setWindowTitle(BueroTexts::title());
    progress->setWindowModality(Qt::WindowModal);
    // No cancel button is offered, because the job posted to the worker has no way to be stopped.
    progress->setCancelButton(nullptr);
    progress->setMinimumDuration(0);
    // The 0..0 range shows a busy indicator. With auto-close and auto-reset off, the box never
    // closes itself, so only the callbacks below remove it.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->hide();
    // The box stays hidden for busyDelayMs (300 ms). Because it is the timer's context, the timer
    // is dropped once the box is deleted, so a job that finishes sooner never shows it.
    QTimer::singleShot(OfficeSession::busyDelayMs, progress, [progress] { progress->show(); });
    QPointer<QProgressDialog> guarded(progress);
    // The running month counts its Soll up to today, as `report` does.
    const QDate today = m_session.today();
    m_session.worker().run(
        [month, logon, path, csv, today](const QSqlDatabase &db) {
            const MonthReportData report = MonthReport::build(db, month, logon, today);
            if (csv)
                CsvExport::write(path, report);
            else
                PdfTimesheet::write(path, report);
        },
        [this, guarded, path] {
            // Deleting through the guard does nothing if the box is already gone, for example with
            // its parent window, since deleting a null pointer is a no-op.
            delete guarded.data();
            m_session.say(QStringLiteral("Gespeichert: %1").arg(path), 8000);
        },
        [this, guarded](const QString &message) {
            delete guarded.data();
            // The progress box is removed first, so the error box is not shown beneath it.
            m_session.error(message);
        });
}

void ExportActions::exportPayroll()
{
    if (!m_session.ready())
        return;
    // The month chosen on "Monat".
    const QDate month = m_month.month();
    try {
        // A month that has not begun by the company's day is refused. The refusal's text is shown,
        // and no file name is asked for.
        Payroll::requireBegun(month, m_session.today());
    } catch (const Failure &refused) {
        m_session.error(refused.message());
        return;
    }
    QWidget *window = m_session.window();
    // Made with the format used last only to propose a file name; the format actually written is
    // chosen in the dialog.
    const std::unique_ptr<PayrollFile> last = PayrollFile::make(m_payrollFormat, {});
    const QString path = m_session.prompts().saveFileName(
        window, QStringLiteral("Lohnexport %1 speichern").arg(OfficeTime::monthTitle(month)),
        QDir(m_directory).filePath(last->defaultName(month)),
        QStringLiteral("CSV-Dateien (*.csv);;Textdateien (*.txt);;Alle Dateien (*)"));
    if (path.isEmpty())
        return;
    m_directory = QFileInfo(path).absolutePath();
    // The month's review: its notes, which the dialog lists and asks about, and whether it is
    // settled already, for what the confirmation says; and the files the company has set up.
    const ChangeContext context = m_session.context();
    using Fetched = std::pair<MonthReviewData, QVector<PayrollFormat>>;
    m_session.worker().fetch<Fetched>(
        [context, month](const QSqlDatabase &db) {
            return Fetched {
                MonthReview::build(db, month, WallClock::at(context.now(), Settings::timeZone(db))),
                PayrollFormats::setUp(PayrollSettings::load(db))};
        },
        [this, path, window](const Fetched &fetched) {
            // The last format is preselected only if the company still has it set up, otherwise
            // CSV. Example: a format used last time has since been removed from the settings, so
            // the dialog opens on CSV.
            const PayrollFormat chosen
                = fetched.second.contains(m_payrollFormat) ? m_payrollFormat : PayrollFormat::Csv;
            auto *dialog = new PayrollDialog(fetched.first, path, fetched.second, chosen, window);
            // openChange accepts the dialog only after the worker has stored its change, so this
            // runs after a successful export. The chosen format is remembered for the next
            // proposal.
            connect(dialog, &QDialog::accepted, this, [this, dialog, window] {
                const Payroll::Export &result = dialog->result();
                m_payrollFormat = result.format;
                QStringList lines {result.text(dialog->path())};
                // The line about the review is added only when it has notes; with none, the box
                // shows just the export's own text.
                if (result.data.review.noteCount() > 0)
                    lines << QStringLiteral("Angenommen: %1; siehe „Monatsabschluss“")
                                 .arg(result.data.review.summary());
                m_session.prompts().information(window, lines.join(QLatin1Char('\n')));
            });
            m_session.openChange(dialog);
        },
        [this](const QString &message) { m_session.error(message); });
}

void ExportActions::reopenMonth()
{
    if (!m_session.ready())
        return;
    QWidget *window = m_session.window();
    // The dialog starts from the month chosen on the page, but the confirmation names the dialog's
    // own month.
    auto *dialog = new ReopenMonthDialog(m_month.month(), window);
    connect(dialog, &QDialog::accepted, this, [this, dialog, window] {
        m_session.prompts().information(window,
                                        QStringLiteral("Der Abschluss von %1 ist aufgehoben")
                                            .arg(OfficeTime::monthTitle(dialog->month())));
    });
    m_session.openChange(dialog);
}
