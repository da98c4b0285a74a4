/*
 * Shows one employee's month: a choice row with the employee box, the previous and next buttons,
 * the month edit and a title; a warning for a settled month; and a splitter with the day table on
 * the left and the totals, the chosen day's records and the record buttons on the right. Changing
 * the employee or the month calls load, which builds a MonthSheet through m_reload and passes it
 * to showSheet. showSheet fills the day model, the settled note and the totals, and picks a day.
 * showDay then fills the record model from that day. While a load runs, the sheet shown can differ
 * from the choice, so showsChoice gates chosenRecord and adding a record, and refusal blocks
 * changes to a settled month. openDay leaves its day in m_wantedDay for showSheet to select once
 * that month arrives.
 */
#include "officewindow/pages/MonthPage.h"

#include "office/common/OfficeTime.h"
#include "officewindow/actions/RecordActions.h"
#include "officewindow/dialogs/RecordDialogs.h"
#include "officewindow/models/DayRecordsModel.h"
#include "officewindow/models/MonthModel.h"
#include "officewindow/widgets/BueroWidgets.h"
#include "officewindow/widgets/EmployeeBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// m_add is a page action, so Insert works only while focus is inside this page. m_history is added
// to the window, so Ctrl+Shift+H works from any page.
MonthPage::MonthPage(OfficeSession &session, RecordActions &records, QAction *previousAction,
                     QAction *nextAction, QWidget *parent)
    : OfficePage(session, QStringLiteral("Monat"), parent)
    , m_days(new MonthModel(this))
    , m_records(new DayRecordsModel(this))
    , m_employee(new EmployeeBox(this))
    , m_month(new QDateEdit(this))
    , m_title(new QLabel(this))
    , m_settled(new QLabel(this))
    , m_daysView(BueroWidgets::table(m_days, QStringLiteral("Tage des Monats"), this))
    , m_totals(new QLabel(this))
    , m_dayHeading(BueroWidgets::heading(QStringLiteral("&Buchungen des Tages"), nullptr, this))
    , m_recordsView(BueroWidgets::table(m_records, QStringLiteral("Buchungen des Tages"), this))
    , m_add(pageAction(QStringLiteral("Hinzufuegen"), QStringLiteral("&Hinzufügen…"),
                       {QKeySequence(Qt::Key_Insert)}))
    , m_history(windowAction(QStringLiteral("VerlaufMonat"), QStringLiteral("Verlauf des &Monats"),
                             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)}))
{
    records.attachTo(this);
    connect(m_add, &QAction::triggered, this, &MonthPage::addRecord);
    // Without a chosen employee the action emits nothing; month() always gives the first of the
    // month.
    connect(m_history, &QAction::triggered, this, [this] {
        if (const std::optional<Employee> chosen = employee())
            emit historyRequested(*chosen, month());
    });
    // The heading's mnemonic Alt+B moves focus to the records table.
    m_dayHeading->setBuddy(m_recordsView);

    m_employee->setObjectName(QStringLiteral("Mitarbeiter"));
    auto *employeeLabel = new QLabel(QStringLiteral("Mi&tarbeiter:"), this);
    employeeLabel->setBuddy(m_employee);

    m_month->setObjectName(QStringLiteral("MonatWahl"));
    m_month->setAccessibleName(QStringLiteral("Monat"));
    // The day is not displayed, and month() drops it anyway.
    m_month->setDisplayFormat(QStringLiteral("MM.yyyy"));
    // This is set before dateChanged is connected below, so it starts no load, and the title is
    // set once at the end of the constructor instead.
    m_month->setDate(QDate::currentDate());
    auto *monthLabel = new QLabel(QStringLiteral("M&onat:"), this);
    monthLabel->setBuddy(m_month);

    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setObjectName(QStringLiteral("Titel"));
    // A settled month says so above its days, in the colour of a warning, as long as it is
    // shown.
    m_settled->setObjectName(QStringLiteral("Abschluss"));
    m_settled->setAccessibleName(QStringLiteral("Monatsabschluss"));
    m_settled->setTextFormat(Qt::PlainText);
    m_settled->setWordWrap(true);
    m_settled->setStyleSheet(QStringLiteral("QLabel { background: #fff3cd; color: #5c4400; border: "
                                            "1px solid #d9b54a; padding: 4px; }"));
    // Stays hidden until showSheet gets a settled sheet.
    m_settled->hide();
    m_totals->setObjectName(QStringLiteral("Summen"));
    m_totals->setAccessibleName(QStringLiteral("Summen des Monats"));
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Selectable and focusable, so keyboard users can tab to the totals and copy them; the tab
    // order puts them between the days and the records.
    m_totals->setFocusPolicy(Qt::StrongFocus);
    m_totals->setWordWrap(true);
    m_totals->setTextFormat(Qt::PlainText);

    QToolButton *previous = BueroWidgets::button(previousAction, this);
    QToolButton *next = BueroWidgets::button(nextAction, this);
    auto *choice = new QHBoxLayout;
    choice->addWidget(employeeLabel);
    choice->addWidget(m_employee);
    choice->addSpacing(16);
    choice->addWidget(previous);
    choice->addWidget(monthLabel);
    choice->addWidget(m_month);
    choice->addWidget(next);
    choice->addSpacing(16);
    choice->addWidget(m_title, 1);

    // The day beside the month, its buttons in rows of two, so that the month keeps the width
    // of its notes beside the columns of the breaks: a whole month with its totals fits a
    // 1366×768 screen without scrolling, in rows a line of text high.
    m_daysView->verticalHeader()->setMinimumSectionSize(1);
    // Rows are one line of text plus 2 pixels high; lowering the minimum section size to 1 first
    // keeps the header from raising that height to its own minimum.
    m_daysView->verticalHeader()->setDefaultSectionSize(m_daysView->fontMetrics().height() + 2);
    auto *day = new QWidget(this);
    auto *dayLayout = new QVBoxLayout(day);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    dayLayout->addWidget(m_totals);
    dayLayout->addWidget(m_dayHeading);
    dayLayout->addWidget(m_recordsView, 1);
    auto *buttons = new QGridLayout;
    QWidget *last = m_recordsView;
    // Seven actions in two columns: button i goes to row i/2, column i%2, so the seventh,
    // m_history, sits alone at row 3, column 0.
    const QList<QAction *> actions {records.correct(), records.close(),   m_add,    records.split(),
                                    records.remove(),  records.history(), m_history};
    for (int i = 0; i < actions.size(); ++i) {
        QToolButton *button = BueroWidgets::button(actions.at(i), day);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, i / 2, i % 2);
        // Each button follows the one before in the tab order, starting after the records table.
        setTabOrder(last, button);
        last = button;
    }
    dayLayout->addLayout(buttons);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("MonatUndTag"));
    // Neither side can be dragged away to nothing.
    split->setChildrenCollapsible(false);
    split->addWidget(m_daysView);
    split->addWidget(day);
    // The month takes what the day leaves: its notes are its widest column.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // Only the starting sizes; on resizing, the stretch factors give all the change to the month.
    split->setSizes({1000, 340});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_settled);
    layout->addWidget(split, 1);

    setTabOrder(m_employee, previous);
    setTabOrder(previous, m_month);
    setTabOrder(m_month, next);
    setTabOrder(next, m_daysView);
    setTabOrder(m_daysView, m_totals);
    setTabOrder(m_totals, m_recordsView);

    // Any change of the employee reloads the month.
    connect(m_employee, &QComboBox::currentIndexChanged, this, &MonthPage::load);
    connect(m_month, &QDateEdit::dateChanged, this, [this] {
        m_title->setText(OfficeTime::monthTitle(month()));
        load();
    });
    // Moving between days refills the records through showDay.
    connect(m_daysView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MonthPage::showDay);
    // A new current record is passed on as selectionChanged, so the actions can follow the
    // selection.
    connect(m_recordsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MonthPage::selectionChanged);
    // Activating a record (Enter or double-click) goes to RecordActions::activate.
    connect(m_recordsView, &QTableView::activated, &records, &RecordActions::activate);
    // Needed here because the setDate above ran before the dateChanged connection.
    m_title->setText(OfficeTime::monthTitle(month()));
}

void MonthPage::load()
{
    // Nothing loads without a ready session, and no second load starts while one runs.
    if (!m_session.ready() || m_reload.runsAlready())
        return;
    const std::optional<Employee> chosen = employee();
    // Without an employee the old sheet stays shown; showsChoice is then false, which keeps its
    // records from being changed.
    if (!chosen)
        return;
    // The month and today are copied now, so the build uses the choice as it was when load ran.
    const QDate shown = month();
    // The running month counts its Soll up to today, as the report does.
    const QDate today = m_session.today();
    m_reload.fetch<MonthSheet>(
        m_session.worker(), [this] { load(); },
        [chosen, shown, today](const QSqlDatabase &db) {
            return MonthSheets::build(db, shown, *chosen, today);
        },
        [this](const MonthSheet &sheet) { showSheet(sheet); },
        [this](const QString &message) { m_session.error(message); });
}

QWidget *MonthPage::firstControl() const
{
    return m_daysView;
}

bool MonthPage::step(int by)
{
    stepMonth(by);
    return true;
}

std::optional<RecordChoice> MonthPage::chosenRecord() const
{
    const std::optional<ZeitenRecord> record = selectedRecord();
    // A record of an older sheet, kept while a new one loads, is never offered to the record
    // actions.
    if (!record || !showsChoice())
        return std::nullopt;
    return RecordChoice {*record, sheet().employee, refusal()};
}

void MonthPage::updateActions()
{
    const bool monthShown = m_session.ready() && employee().has_value();
    const QString refused = showsChoice() ? refusal() : QString();
    // Adding needs a ready session, a chosen employee, this page being current, the sheet matching
    // the choice and an unsettled month.
    m_add->setEnabled(monthShown && isCurrent() && showsChoice() && refused.isEmpty());
    // When settled, the tooltip gives the reason instead of the usual help.
    m_add->setToolTip(refused.isEmpty() ? QStringLiteral(
                          "Einen ganzen Datensatz am gewählten Tag nachtragen (Einfg)")
                                        : refused);
    // The month's history needs only a chosen employee, not a loaded sheet.
    m_history->setEnabled(monthShown);
}

void MonthPage::addRecord()
{
    const std::optional<Employee> chosen = employee();
    // Checks again what updateActions checked, since the state may have changed after the action
    // was last enabled.
    if (!isCurrent() || !chosen || !showsChoice() || !refusal().isEmpty())
        return;
    const std::optional<SheetDay> day = selectedDay();
    // The new record's day is the selected day, or the first of the month when no day is selected.
    m_session.openChange(
        new AddRecordDialog(sheet().employee, day ? day->date : month(), m_session.window()));
}

void MonthPage::setEmployees(const QVector<Employee> &employees)
{
    // Reloads only when the box reports true.
    if (m_employee->setEmployees(employees))
        load();
}

std::optional<Employee> MonthPage::employee() const
{
    return m_employee->employee();
}

void MonthPage::chooseEmployee(int id)
{
    m_employee->chooseEmployee(id);
}

QDate MonthPage::month() const
{
    // Any day maps to the first of its month: the 17th of March gives the 1st of March.
    const QDate date = m_month->date();
    return QDate(date.year(), date.month(), 1);
}

void MonthPage::setMonth(const QDate &month)
{
    // Setting the month already shown changes no date, so dateChanged is not emitted and nothing
    // reloads.
    m_month->setDate(QDate(month.year(), month.month(), 1));
}

void MonthPage::stepMonth(int months)
{
    // From the first of January, -1 gives the first of December of the year before.
    setMonth(month().addMonths(months));
}

void MonthPage::showSheet(const MonthSheet &sheet)
{
    // The keys of the current day and record are read before setSheet replaces the model, so they
    // can be found again afterwards.
    const QVariant day = m_daysView->currentIndex().data(MonthModel::KeyRole);
    const QVariant record = m_recordsView->currentIndex().data(DayRecordsModel::KeyRole);
    // Compared with the sheet shown before, which decides whether the old day is kept.
    const bool sameMonth
        = sheet.month == m_days->sheet().month && sheet.employee.id == m_days->sheet().employee.id;
    m_days->setSheet(sheet);
    m_settled->setText(refusal());
    m_settled->setVisible(sheet.settled.has_value());
    showTotals();
    // The day chosen stays chosen in the same month; a new month starts at its first day with
    // records.
    int row = sameMonth ? m_days->rowOfKey(day) : -1;
    for (int r = 0; row < 0 && r < m_days->rowCount(); ++r) {
        if (!m_days->day(r).records.isEmpty())
            row = r;
    }
    if (row < 0 && m_days->rowCount() > 0)
        row = 0;
    // The wanted day applies only to the sheet of its employee and month, and is cleared once that
    // sheet arrives, found or not.
    if (m_wantedDay.isValid() && sheet.employee.id == m_wantedEmployee
        && sheet.month == QDate(m_wantedDay.year(), m_wantedDay.month(), 1)) {
        const int wanted = m_days->rowOfKey(m_wantedDay);
        if (wanted >= 0)
            row = wanted;
        m_wantedDay = QDate();
    }
    if (row >= 0)
        m_daysView->setCurrentIndex(m_days->index(row, 0));
    // Called directly because setCurrentIndex on the row that is already current emits no
    // currentRowChanged.
    showDay();
    // showDay has just made the first record current; the old record is restored by its key, and
    // if it is not in this day the first record stays current.
    const int recordRow = m_records->rowOfKey(record);
    if (recordRow >= 0)
        m_recordsView->setCurrentIndex(m_records->index(recordRow, 0));
}

QString MonthPage::refusal() const
{
    // An unsettled month gives an empty text, which is what updateActions and addRecord test for.
    const std::optional<SettledMonth> &settled = m_days->sheet().settled;
    if (!settled)
        return QString();
    return QStringLiteral("%1: Datensätze und Abwesenheiten des Monats lassen sich erst nach "
                          "„Abschluss aufheben“ (Menü Datei) ändern.")
        .arg(SettledMonths::text(*settled, m_session.zone()));
}

bool MonthPage::showsChoice() const
{
    const std::optional<Employee> chosen = employee();
    // The ids and the months must both match; no employee chosen means false.
    return chosen && m_days->sheet().employee.id == chosen->id && m_days->sheet().month == month();
}

const MonthSheet &MonthPage::sheet() const
{
    return m_days->sheet();
}

void MonthPage::showDay()
{
    const std::optional<SheetDay> day = selectedDay();
    // With no day selected an empty SheetDay clears the records table.
    m_records->setDay(day ? *day : SheetDay());
    m_dayHeading->setText(
        day ? QStringLiteral("&Buchungen am %1")
                  .arg(OfficeTime::dateText(day->date, OfficeTime::DateForm::Weekday))
            : QStringLiteral("&Buchungen des Tages"));
    // The first record becomes current; a day without records keeps no current record.
    if (m_records->rowCount() > 0)
        m_recordsView->setCurrentIndex(m_records->index(0, 0));
    // Emitted even when no record was made current, so actions dependent on the day are updated.
    emit selectionChanged();
}

void MonthPage::showTotals()
{
    const MonthSheet &sheet = m_days->sheet();
    const EmployeeMonth &totals = sheet.totals;
    QStringList lines;
    // As the report counts them, the days the office changed among them.
    lines << QStringLiteral("Summe: %1 Std (%2)   ·   %3")
                 .arg(OfficeTime::hoursMinutes(totals.workedMinutes),
                      OfficeTime::decimalHours(totals.workedMinutes), totals.totalsText());
    // The account's month as the report writes it, durations to the minute; nothing for an
    // employee without an account.
    const auto hours = [](qint64 seconds) { return OfficeTime::hoursMinutesOfSeconds(seconds); };
    if (totals.account)
        lines << totals.accountText(hours) << totals.absencesText() << totals.lawText(hours);
    if (!sheet.accountNote.isEmpty())
        lines << QStringLiteral("Hinweis: %1").arg(sheet.accountNote);
    m_totals->setText(lines.join(QLatin1Char('\n')));
}

std::optional<SheetDay> MonthPage::selectedDay() const
{
    const QModelIndex current = m_daysView->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_days->day(current.row());
}

std::optional<ZeitenRecord> MonthPage::selectedRecord() const
{
    const QModelIndex current = m_recordsView->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return m_records->record(current.row());
}

void MonthPage::openDay(int employeeId, const QDate &date)
{
    // Stored before the employee and month are changed, so a load started by either change finds
    // them when its sheet arrives.
    m_wantedEmployee = employeeId;
    m_wantedDay = date;
    chooseEmployee(employeeId);
    setMonth(date);
    // Shown already: nothing loads again.
    if (showsChoice() && !m_reload.runsAlready()) {
        selectDay(date);
        m_wantedDay = QDate();
    }
}

void MonthPage::selectDay(const QDate &date)
{
    // A date outside the month shown selects nothing.
    const int row = m_days->rowOfKey(date);
    if (row >= 0)
        m_daysView->setCurrentIndex(m_days->index(row, 0));
}
