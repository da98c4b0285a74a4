/*
 * The employee's own main window: tabs for today, a month, the account, absences and requests, a
 * file menu for a PDF timesheet and a copy of the employee's data, and a menu for corrections and
 * PIN changes. All data comes through OwnTimes, and every database step runs inside attempt, which
 * turns a Failure or other std::exception into one error box and reports whether the step
 * finished. The shown month is kept in m_sheet and reused by the today tab and the correction
 * dialog when it covers the month they need. The account and absences tabs load on first view and
 * again after Aktualisieren; the requests tab loads on every view.
 */
#include "selfwindow/MeineWindow.h"

#include "data/Failure.h"
#include "office/common/OfficeTime.h"
#include "office/reports/MonthReport.h"
#include "office/reports/PdfTimesheet.h"
#include "office/reports/ReportFiles.h"
#include "office/selfservice/OwnSession.h"
#include "selfwindow/CorrectionDialog.h"
#include "selfwindow/MeinePrompts.h"
#include "selfwindow/OwnExport.h"

#include <QApplication>
#include <QBrush>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Every table here is read-only, selects whole rows and stretches its last column to the window's
// width.
QTableWidget *table(const QString &name, const QStringList &columns, QWidget *parent)
{
    auto *widget = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    widget->setObjectName(name);
    widget->setHorizontalHeaderLabels(columns);
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->verticalHeader()->hide();
    // A month fits the window of a laptop: rows as high as their text.
    widget->verticalHeader()->setDefaultSectionSize(widget->fontMetrics().height() + 6);
    widget->horizontalHeader()->setStretchLastSection(true);
    return widget;
}

// Sets the row count to the new rows, puts a new item in each given cell, then sizes the columns
// to their text.
void fill(QTableWidget *widget, const QVector<QStringList> &rows)
{
    widget->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column)
            widget->setItem(row, column, new QTableWidgetItem(rows.at(row).at(column)));
    }
    widget->resizeColumnsToContents();
}

QLabel *wrapped(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Suggested save paths start in the user's documents folder.
QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

MeineWindow::MeineWindow(OwnTimes &times, MeinePrompts &prompts, const Seams &seams,
                         QWidget *parent)
    : QMainWindow(parent)
    , m_times(times)
    , m_prompts(prompts)
    , m_seams(seams)
{
    setWindowTitle(QtMeinePrompts::title());
    // build must run first, since both calls fill its widgets; the month comes before today so
    // that showToday can reuse m_sheet for the current month.
    build();
    showMonth(m_seams.today);
    showToday();
}

void MeineWindow::build()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    auto *who = new QLabel(QStringLiteral("<b>%1</b>").arg(m_times.employee().name.toHtmlEscaped()),
                           central);
    who->setObjectName(QStringLiteral("Mitarbeiter"));
    layout->addWidget(who);
    m_tabs = new QTabWidget(central);
    layout->addWidget(m_tabs);
    setCentralWidget(central);

    auto *today = new QWidget(m_tabs);
    auto *todayLayout = new QVBoxLayout(today);
    m_todayState = wrapped(QStringLiteral("HeuteStand"), today);
    m_todayCounted = wrapped(QStringLiteral("HeuteGezaehlt"), today);
    m_todayTable = table(QStringLiteral("HeuteBuchungen"),
                         {QStringLiteral("Kommt"), QStringLiteral("Geht")}, today);
    m_todayTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_todayTable->setMaximumWidth(420);
    m_todayMonth = wrapped(QStringLiteral("HeuteMonat"), today);
    // The record that keeps the clock from booking is put right by asking the office.
    m_todayAsk = new QPushButton(QStringLiteral("&Korrektur beantragen…"), today);
    m_todayAsk->setObjectName(QStringLiteral("HeuteKorrektur"));
    // m_blocking is read at click time, so the button opens the dialog on whichever blocking
    // record the last showToday found.
    connect(m_todayAsk, &QPushButton::clicked, this, [this] { askCorrection(m_blocking); });
    auto *askRow = new QHBoxLayout;
    askRow->addWidget(m_todayAsk);
    askRow->addStretch();
    todayLayout->addWidget(m_todayState);
    todayLayout->addLayout(askRow);
    todayLayout->addWidget(m_todayCounted);
    todayLayout->addWidget(m_todayTable, 1);
    todayLayout->addWidget(m_todayMonth);
    m_tabs->addTab(today, QStringLiteral("&Heute"));

    auto *month = new QWidget(m_tabs);
    auto *monthLayout = new QVBoxLayout(month);
    auto *chooser = new QHBoxLayout;
    auto *previous = new QPushButton(QStringLiteral("◀"), month);
    previous->setToolTip(QStringLiteral("Voriger Monat (Bild auf)"));
    previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_month = new QDateEdit(month);
    m_month->setObjectName(QStringLiteral("Monat"));
    m_month->setDisplayFormat(QStringLiteral("MM.yyyy"));
    m_month->setDate(m_seams.today);
    auto *next = new QPushButton(QStringLiteral("▶"), month);
    next->setToolTip(QStringLiteral("Nächster Monat (Bild ab)"));
    next->setShortcut(QKeySequence(Qt::Key_PageDown));
    auto *monthLabel = new QLabel(QStringLiteral("M&onat:"), month);
    monthLabel->setBuddy(m_month);
    chooser->addWidget(monthLabel);
    chooser->addWidget(previous);
    chooser->addWidget(m_month);
    chooser->addWidget(next);
    chooser->addStretch();
    monthLayout->addLayout(chooser);
    m_monthTable = table(QStringLiteral("MonatTage"), OwnTimes::monthColumns(), month);
    monthLayout->addWidget(m_monthTable);
    m_monthTotals = wrapped(QStringLiteral("MonatSummen"), month);
    monthLayout->addWidget(m_monthTotals);
    m_tabs->addTab(month, QStringLiteral("&Monat"));
    // The arrow buttons only move the date edit; the reload happens in its dateChanged handler
    // below.
    connect(previous, &QPushButton::clicked, this,
            [this] { m_month->setDate(m_month->date().addMonths(-1)); });
    connect(next, &QPushButton::clicked, this,
            [this] { m_month->setDate(m_month->date().addMonths(1)); });
    // A new day within the shown month loads nothing new, so only a change of month or year
    // reloads the sheet.
    connect(m_month, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (!m_sheet || date.year() != m_sheet->month.year()
            || date.month() != m_sheet->month.month())
            showMonth(date);
    });

    auto *account = new QWidget(m_tabs);
    auto *accountLayout = new QVBoxLayout(account);
    m_accountTable = table(QStringLiteral("KontoZahlen"),
                           {QStringLiteral("Was"), QStringLiteral("Stand")}, account);
    m_accountNote = wrapped(QStringLiteral("KontoHinweis"), account);
    accountLayout->addWidget(m_accountTable);
    accountLayout->addWidget(m_accountNote);
    m_tabs->addTab(account, QStringLiteral("&Konto"));

    m_absencesTable = table(QStringLiteral("Abwesenheiten"), OwnTimes::absenceColumns(), m_tabs);
    m_tabs->addTab(m_absencesTable, QStringLiteral("&Abwesenheiten"));
    m_requestsTable = table(QStringLiteral("Anfragen"), OwnTimes::requestColumns(), m_tabs);
    m_tabs->addTab(m_requestsTable, QStringLiteral("A&nfragen"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &MeineWindow::tabShown);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction *timesheet = file->addAction(QStringLiteral("&Stundenzettel des Monats als PDF…"), this,
                                         &MeineWindow::saveTimesheet);
    timesheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QMenu *copy = file->addMenu(QStringLiteral("&Kopie meiner Daten…"));
    copy->addAction(QStringLiteral("als &CSV…"), this, [this] { saveCopy(false); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    copy->addAction(QStringLiteral("als &PDF…"), this, [this] { saveCopy(true); });
    file->addSeparator();
    // What the office changed meanwhile (a request decided, a record closed) without a restart.
    file->addAction(QStringLiteral("&Aktualisieren"), this,
                    [this] {
                        // The shown month is kept; the load-once tabs are marked stale, the
                        // current tab reloads at once and the others reload when next shown.
                        showMonth(m_sheet ? m_sheet->month : m_seams.today);
                        showToday();
                        m_accountShown = m_absencesShown = false;
                        // Resetting the account also makes askCorrection fetch the vacation
                        // figures anew.
                        m_account.reset();
                        tabShown(m_tabs->currentIndex());
                    })
        ->setShortcut(QKeySequence(Qt::Key_F5));
    file->addAction(QStringLiteral("&Beenden"), this, &QWidget::close)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu *ask = menuBar()->addMenu(QStringLiteral("&Anfragen"));
    ask->addAction(QStringLiteral("&Korrektur beantragen…"), this, [this] { askCorrection(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    if (m_seams.usesPin)
        ask->addAction(QStringLiteral("&PIN ändern…"), this, &MeineWindow::changePin);
    // Ctrl+1 onward select the tabs in order; this runs after all tabs exist, so the count is
    // final.
    for (int i = 0; i < m_tabs->count(); ++i) {
        auto *go = new QAction(this);
        go->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + i)));
        connect(go, &QAction::triggered, this, [this, i] { m_tabs->setCurrentIndex(i); });
        addAction(go);
    }
    // As wide as a month's columns need, on a small screen no wider than it.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    resize(std::min(1180, screen.width()), std::min(680, screen.height()));
}

// Returns whether the step finished. A Failure shows its own message and any other std::exception
// its what() text, each in an error box over this window.
bool MeineWindow::attempt(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const Failure &failure) {
        m_prompts.error(this, failure.message());
    } catch (const std::exception &failure) {
        m_prompts.error(this, QString::fromUtf8(failure.what()));
    }
    return false;
}

void MeineWindow::showMonth(const QDate &month)
{
    attempt([&] {
        // Any day selects its month: the sheet is always loaded from the first.
        const QDate first(month.year(), month.month(), 1);
        m_sheet = m_times.month(first, m_seams.today);
        QVector<QStringList> cells;
        const QVector<OwnMonthRow> rows = OwnTimes::monthRows(*m_sheet);
        for (const OwnMonthRow &row : rows)
            cells.append(row.cells);
        fill(m_monthTable, cells);
        // Rows of days off are shaded grey across all columns.
        for (int row = 0; row < rows.size(); ++row) {
            if (!rows.at(row).dayOff)
                continue;
            for (int column = 0; column < m_monthTable->columnCount(); ++column)
                m_monthTable->item(row, column)->setBackground(QColor(0xee, 0xee, 0xee));
        }
        // The totals form one line each, joined by newlines; the account, absence and note lines
        // are added only when they are not empty.
        QStringList totals {m_sheet->totals.totalsText()};
        const QString account = m_sheet->totals.accountText(
            [](qint64 seconds) { return OfficeTime::hoursMinutesOfSeconds(seconds); });
        if (!account.isEmpty())
            totals.append(account);
        if (!m_sheet->totals.absencesText().isEmpty())
            totals.append(m_sheet->totals.absencesText());
        if (!m_sheet->accountNote.isEmpty())
            totals.append(m_sheet->accountNote);
        if (m_sheet->settled)
            totals.append(QStringLiteral("Der Monat ist abgeschlossen: Korrekturen nimmt er "
                                         "nicht mehr an."));
        m_monthTotals->setText(totals.join(QLatin1Char('\n')));
        // The blocker keeps moving the edit to the first of the month from running the dateChanged
        // handler.
        const QSignalBlocker quiet(m_month);
        m_month->setDate(first);
        // Today's row is the one an employee looks for first.
        if (first.year() == m_seams.today.year() && first.month() == m_seams.today.month())
            m_monthTable->selectRow(m_seams.today.day() - 1);
    });
}

void MeineWindow::showToday()
{
    attempt([&] {
        const QDate first(m_seams.today.year(), m_seams.today.month(), 1);
        // The shown sheet is reused only when it is today's month; otherwise today's month is
        // loaded without replacing m_sheet.
        const MonthSheet sheet
            = m_sheet && m_sheet->month == first ? *m_sheet : m_times.month(first, m_seams.today);
        const OwnToday today = m_times.today(sheet, m_seams.today, m_seams.now());
        m_todayState->setText(
            QStringLiteral("<b>%1</b>: %2")
                .arg(OfficeTime::dateText(today.date, OfficeTime::DateForm::Weekday),
                     today.stateText().toHtmlEscaped()));
        m_todayCounted->setText(today.countedText());
        fill(m_todayTable, today.records);
        // When several open records block the clock, the last one wins; with none the button is
        // hidden.
        m_blocking.reset();
        for (const OpenRecord &record : today.open) {
            if (record.blocksClock)
                m_blocking = record.record.id;
        }
        m_todayAsk->setVisible(m_blocking.has_value());
        // The month so far, for "How many hours am I up?" without leaving the page.
        QStringList month {QStringLiteral("<b>%1</b>").arg(OfficeTime::monthTitle(first))};
        const QString account = sheet.totals.accountText(
            [](qint64 seconds) { return OfficeTime::hoursMinutesOfSeconds(seconds); });
        // The account line is preferred and the plain totals stand in without it; either is
        // escaped because this label shows HTML.
        month.append((account.isEmpty() ? sheet.totals.totalsText() : account).toHtmlEscaped());
        m_todayMonth->setText(month.join(QStringLiteral("<br>")));
    });
}

void MeineWindow::tabShown(int index)
{
    // The indices follow the tab order in build: 2 is the account, 3 the absences and 4 the
    // requests.
    if (index == 2 && !m_accountShown)
        showAccount();
    else if (index == 3 && !m_absencesShown)
        showAbsences();
    else if (index == 4)
        showRequests();
}

void MeineWindow::showAccount()
{
    // The flag is set only when loading succeeded, so a failed load is tried again the next time
    // the tab is shown.
    m_accountShown = attempt([&] {
        m_account = m_times.account(m_seams.today);
        fill(m_accountTable, m_account->rows());
        m_accountNote->setText(m_account->note);
    });
}

void MeineWindow::showAbsences()
{
    m_absencesShown = attempt([&] {
        QVector<QStringList> rows;
        // Only absences in today's year are listed.
        for (const AbsenceEntry &entry : m_times.absences(m_seams.today.year()))
            rows.append(OwnTimes::absenceRow(entry));
        fill(m_absencesTable, rows);
    });
}

void MeineWindow::showRequests()
{
    attempt([&] {
        QVector<QStringList> rows;
        for (const CorrectionRequest &request : m_times.requests())
            rows.append(OwnTimes::requestRow(request));
        fill(m_requestsTable, rows);
    });
}

void MeineWindow::saveTimesheet()
{
    // Without a loaded sheet, today's month names the file and fills the report.
    const QDate month = m_sheet ? m_sheet->month : m_seams.today;
    const QString suggested = QDir(documents())
                                  .filePath(ReportFiles::defaultName(
                                      month, ReportFiles::Format::Pdf, m_times.employee().logon));
    const std::optional<QString> path = m_prompts.saveFile(
        this, QStringLiteral("Stundenzettel %1 speichern").arg(OfficeTime::monthTitle(month)),
        suggested, QStringLiteral("PDF (*.pdf)"));
    // A cancelled save dialog ends quietly, before any report is built.
    if (!path)
        return;
    // The confirmation appears only when building and writing both finished.
    if (attempt([&] {
            const MonthReportData report = MonthReport::build(
                m_times.database(), month, m_times.employee().logon, m_seams.today);
            PdfTimesheet::write(*path, report, MonthReport::Changes::Listed);
        }))
        m_prompts.information(this,
                              QStringLiteral("Der Stundenzettel ist gespeichert: %1")
                                  .arg(QDir::toNativeSeparators(*path)));
}

void MeineWindow::saveCopy(bool pdf)
{
    const QString suggested
        = QDir(documents())
              .filePath(OwnCopy::defaultName(m_times.employee().logon, m_seams.today, pdf));
    const std::optional<QString> path
        = m_prompts.saveFile(this, QStringLiteral("Kopie meiner Daten speichern"), suggested,
                             pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("CSV (*.csv)"));
    if (!path)
        return;
    if (attempt([&] {
            // The copy is gathered from the database at the moment of saving, with the current
            // time, not from the tabs on screen.
            const OwnCopy copy = OwnCopy::collect(m_times.database(), m_times.employee(),
                                                  m_seams.today, m_seams.now());
            copy.write(*path, pdf);
        }))
        m_prompts.information(this,
                              QStringLiteral("Die Kopie Ihrer Daten ist gespeichert: %1")
                                  .arg(QDir::toNativeSeparators(*path)));
}

void MeineWindow::askCorrection(std::optional<int> openRecord)
{
    QVector<ZeitenRecord> open;
    QString vacationLeft;
    // Open records and the vacation line are fetched first; if either fails, the dialog does not
    // open at all.
    if (!attempt([&] {
            for (const OpenRecord &record : m_times.openRecords(m_seams.now()))
                open.append(record.record);
            // If the Konto tab was never shown, the account is loaded here and kept for later.
            if (!m_account)
                m_account = m_times.account(m_seams.today);
            vacationLeft = CorrectionForm::vacationLeftText(
                m_account->vacation ? std::optional<qint64>(m_account->vacation->remaining)
                                    : std::nullopt,
                m_account->vacationPlanned);
        }))
        return;
    // Given to the dialog to list a chosen day's records; it reuses m_sheet when that covers the
    // day's month and otherwise loads that month. A failure shows an error and yields an empty
    // list.
    const auto recordsOn = [this](const QDate &day) {
        QVector<ZeitenRecord> records;
        attempt([&] {
            const MonthSheet sheet = m_sheet && m_sheet->month.year() == day.year()
                    && m_sheet->month.month() == day.month()
                ? *m_sheet
                : m_times.month(day, m_seams.today);
            // A day with no matching sheet row leaves the list empty.
            for (const SheetDay &sheetDay : sheet.days) {
                if (sheetDay.date == day)
                    records = sheetDay.records;
            }
        });
        return records;
    };
    CorrectionDialog dialog(open, recordsOn, vacationLeft, m_seams.today, this);
    if (openRecord)
        dialog.chooseOpenRecord(*openRecord);
    // The dialog stays until the request is made or the employee gives up.
    while (dialog.exec() == QDialog::Accepted) {
        const CorrectionOutcome outcome
            = CorrectionForm::request(dialog.input(), m_times.employee().id);
        // A refusal from the form reopens the dialog with its fields intact, so the employee can
        // fix them and send again.
        if (!outcome.request) {
            dialog.showRefusal(outcome.refusal);
            continue;
        }
        QString refusal;
        // A Failure while storing is shown inside the dialog rather than in a box, and the loop
        // reopens the dialog.
        try {
            Requests::ask(m_times.database(), *outcome.request);
        } catch (const Failure &failure) {
            refusal = failure.message();
        }
        if (!refusal.isEmpty()) {
            dialog.showRefusal(refusal);
            continue;
        }
        m_prompts.information(this,
                              QStringLiteral("Ihre Anfrage ist gestellt. Das Büro "
                                             "entscheidet; den Stand sehen Sie unter "
                                             "„Anfragen“."));
        // showRequests is also called directly, since selecting a tab that is already current
        // emits no change.
        m_tabs->setCurrentIndex(4);
        showRequests();
        return;
    }
}

void MeineWindow::changePin()
{
    // Each of the three prompts may be cancelled, which ends the change without a message.
    const std::optional<QString> old = m_prompts.pin(this, QStringLiteral("Bisherige PIN:"));
    if (!old)
        return;
    const std::optional<QString> fresh = m_prompts.pin(this, QStringLiteral("Neue PIN:"));
    if (!fresh)
        return;
    const std::optional<QString> again
        = m_prompts.pin(this, QStringLiteral("Neue PIN noch einmal:"));
    if (!again)
        return;
    // The two new entries are compared before the database is used; only then do the old and new
    // PIN go to SelfService::changePin.
    if (*again != *fresh) {
        m_prompts.error(this,
                        QStringLiteral("Die beiden neuen PINs sind verschieden: die PIN "
                                       "bleibt, wie sie war."));
        return;
    }
    if (attempt([&] { SelfService::changePin(m_times.database(), *old, *fresh); }))
        m_prompts.information(this, QStringLiteral("Ihre PIN ist geändert."));
}
