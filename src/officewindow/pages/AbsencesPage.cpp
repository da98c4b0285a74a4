/*
 * Builds the "Abwesenheiten" page: an employee box whose first item "Alle" stands for all
 * employees, a year box, the absence table, a hidden notes label, and the actions to enter and
 * delete. Changing either box refreshes the actions and, while the page is current, starts load.
 * load queries the absences through the session's worker and passes the result to showAbsences.
 * showAbsences records which year and employee the rows were fetched for. From that record,
 * showsChoice tells whether the table still matches the boxes, and deleting is enabled only while
 * it does.
 */
#include "officewindow/pages/AbsencesPage.h"

#include "officewindow/dialogs/SettingsDialogs.h"
#include "officewindow/models/SettingsModels.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Carries the year and employee the query was made for alongside its result, so the rows are
// labelled by what was asked, not by what the boxes say when the result arrives.
struct AbsencesData
{
    int year = 0;
    std::optional<int> employee;
    QVector<AbsenceEntry> absences;
};

} // namespace

AbsencesPage::AbsencesPage(OfficeSession &session, QWidget *parent)
    : OfficePage(session, QStringLiteral("Abwesenheiten"), parent)
    , m_model(new AbsencesModel(this))
    , m_employee(new QComboBox(this))
    , m_year(new QSpinBox(this))
    , m_view(nullptr)
    , m_notes(new QLabel(this))
    , m_add(pageAction(QStringLiteral("AbwesenheitEintragen"),
                       QStringLiteral("Abwesenheit &eintragen…"), {QKeySequence(Qt::Key_Insert)}))
    , m_delete(pageAction(QStringLiteral("AbwesenheitLoeschen"),
                          QStringLiteral("Abwesenheit &löschen…"), {QKeySequence(Qt::Key_Delete)}))
{
    m_add->setToolTip(QStringLiteral("Eine Abwesenheit eintragen (Einfg)"));
    m_delete->setToolTip(QStringLiteral("Die gewählte Abwesenheit löschen (Entf)"));
    connect(m_add, &QAction::triggered, this, &AbsencesPage::addAbsence);
    connect(m_delete, &QAction::triggered, this, &AbsencesPage::deleteAbsence);
    m_employee->setObjectName(QStringLiteral("Mitarbeiter"));
    m_employee->setAccessibleName(QStringLiteral("Mitarbeiter"));
    // This item carries no data; employee() reads that invalid data as "all".
    m_employee->addItem(QStringLiteral("Alle"));
    m_year->setObjectName(QStringLiteral("Jahr"));
    m_year->setAccessibleName(QStringLiteral("Jahr"));
    // With keyboard tracking off, valueChanged fires only once editing ends. Typing a four-digit
    // year therefore triggers one load, not one per digit.
    m_year->setRange(1, 9999);
    m_year->setGroupSeparatorShown(false);
    m_year->setKeyboardTracking(false);
    // The view is built here rather than in the initializer list; it must exist before its
    // selection model is connected at the end.
    m_view = BueroWidgets::table(m_model, QStringLiteral("Abwesenheiten"), this);
    m_notes->setObjectName(QStringLiteral("Hinweise"));
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notes->hide();

    auto *employeeLabel = new QLabel(QStringLiteral("Mitar&beiter:"), this);
    employeeLabel->setBuddy(m_employee);
    auto *yearLabel = new QLabel(QStringLiteral("&Jahr:"), this);
    yearLabel->setBuddy(m_year);
    auto *top = new QHBoxLayout;
    top->addWidget(employeeLabel);
    top->addWidget(m_employee, 1);
    top->addWidget(yearLabel);
    top->addWidget(m_year);
    QHBoxLayout *buttons = BueroWidgets::buttonRow({m_add, m_delete}, m_view, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_notes);
    layout->addLayout(buttons);
    setTabOrder(m_employee, m_year);
    setTabOrder(m_year, m_view);

    // A new choice changes what can be deleted, and is loaded while the page is shown.
    const auto chosen = [this] {
        updateActions();
        if (isCurrent())
            load();
    };
    connect(m_employee, &QComboBox::currentIndexChanged, this, chosen);
    connect(m_year, &QSpinBox::valueChanged, this, chosen);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &AbsencesPage::selectionChanged);
}

void AbsencesPage::setEmployees(const QVector<Employee> &employees)
{
    // The chosen ID is remembered before the box is emptied, so it can be found again in the new
    // list.
    const std::optional<int> before = employee();
    m_employees = employees;
    // With signals blocked, clearing and refilling never reaches the chosen handler for the
    // passing indexes; the one real change is handled below.
    const QSignalBlocker blocker(m_employee);
    m_employee->clear();
    m_employee->addItem(QStringLiteral("Alle"));
    for (const Employee &known : employees)
        m_employee->addItem(known.name(), known.id);
    // Example: if employee 7 was chosen and is gone, findData gives -1 and "Alle" is taken.
    // employee() then returns none, which differs from 7, so the page loads again.
    const int index = before ? m_employee->findData(*before) : 0;
    m_employee->setCurrentIndex(index < 0 ? 0 : index);
    if (employee() != before) {
        updateActions();
        if (isCurrent())
            load();
    }
}

void AbsencesPage::load()
{
    // Nothing loads without a ready session, and no second fetch starts while one is running.
    if (!m_session.ready() || m_reload.runsAlready())
        return;
    // Year and employee are copied into the query lambda, so the database call does not touch the
    // widgets.
    const int shown = year();
    const std::optional<int> chosen = employee();
    m_reload.fetch<AbsencesData>(
        m_session.worker(), [this] { load(); },
        [shown, chosen](const QSqlDatabase &db) {
            // chosen is none for "Alle"; the year and employee go back with the rows for
            // showAbsences.
            return AbsencesData {shown, chosen, AccountSettings::absences(db, chosen, shown)};
        },
        [this](const AbsencesData &data) { showAbsences(data.year, data.employee, data.absences); },
        [this](const QString &message) { m_session.error(message); });
}

QWidget *AbsencesPage::firstControl() const
{
    return m_view;
}

bool AbsencesPage::step(int by)
{
    // The window's step always moves the year here, and the page reports it as handled.
    stepYear(by);
    return true;
}

void AbsencesPage::updateActions()
{
    // Both actions need a ready session and the page on screen. Adding also needs at least one
    // employee. Deleting also needs the table to match the boxes and a row to be current, so a row
    // left over from another year or employee cannot be deleted.
    const bool shown = m_session.ready() && isCurrent();
    m_add->setEnabled(shown && !m_employees.isEmpty());
    m_delete->setEnabled(shown && showsChoice() && selected().has_value());
}

void AbsencesPage::addAbsence()
{
    if (!m_session.ready() || !isCurrent() || m_employees.isEmpty())
        return;
    // The dialog starts today when the year box shows the running year, otherwise on 1 January of
    // the year shown.
    const QDate today = m_session.today();
    auto *dialog = new AbsenceAddDialog(m_employees, employee(),
                                        today.year() == year() ? today : QDate(year(), 1, 1),
                                        m_session.window());
    // Notes from an earlier entry are cleared as soon as a new one is begun.
    setNotes({});
    // The QPointer turns null if the dialog is destroyed before accepted is handled, so notes() is
    // never read from a deleted dialog.
    QPointer<AbsenceAddDialog> guarded(dialog);
    // What the library says about days with records stays under the list.
    connect(dialog, &QDialog::accepted, this, [this, guarded] {
        if (guarded)
            setNotes(guarded->notes());
    });
    m_session.openChange(dialog);
}

void AbsencesPage::deleteAbsence()
{
    if (!m_session.ready() || !isCurrent() || !showsChoice())
        return;
    // The selection is read at trigger time, so the dialog gets the absence current now.
    const std::optional<AbsenceEntry> absence = selected();
    if (!absence)
        return;
    m_session.openChange(
        new AbsenceDeleteDialog(*absence, employeeOf(*absence), m_session.window()));
}

std::optional<int> AbsencesPage::employee() const
{
    const QVariant id = m_employee->currentData();
    // Every item except "Alle" holds an employee ID as its data.
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

void AbsencesPage::chooseEmployee(std::optional<int> id)
{
    // none selects "Alle"; an ID not in the box gives -1 and leaves the choice as it is.
    const int index = id ? m_employee->findData(*id) : 0;
    if (index >= 0)
        m_employee->setCurrentIndex(index);
}

int AbsencesPage::year() const
{
    return m_year->value();
}

void AbsencesPage::setYear(int year)
{
    m_year->setValue(year);
}

void AbsencesPage::stepYear(int years)
{
    // setValue keeps the value within 1 to 9999; a step past either end changes nothing and starts
    // no load.
    m_year->setValue(m_year->value() + years);
}

void AbsencesPage::showAbsences(int year, std::optional<int> employee,
                                const QVector<AbsenceEntry> &absences)
{
    // The current absence is taken before the model reset, which leaves the view without a current
    // row.
    const std::optional<AbsenceEntry> before = selected();
    // Names come from the employee list of the moment; absences of employees not in it show empty
    // name columns.
    QHash<int, Employee> names;
    for (const Employee &known : std::as_const(m_employees))
        names.insert(known.id, known);
    m_model->setAbsences(absences, names);
    m_shownYear = year;
    m_shownEmployee = employee;
    m_shown = true;
    if (before)
        select(before->absence.id);
    // When the earlier absence is gone, or none was current, the first row is taken; an empty
    // table is left without a current row.
    if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    // Emitted in every case, because the current row number may be the same after the reset and
    // then currentRowChanged does not fire.
    emit selectionChanged();
}

bool AbsencesPage::showsChoice() const
{
    // Example: absences of year N are shown and the year box is turned to N+1. This is false until
    // the new rows arrive, and delete stays disabled meanwhile.
    return m_shown && m_shownYear == year() && m_shownEmployee == employee();
}

std::optional<AbsenceEntry> AbsencesPage::selected() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    // The view shows the model without a proxy, so the view's row is the model's row.
    return m_model->absence(current.row());
}

Employee AbsencesPage::employeeOf(const AbsenceEntry &entry) const
{
    return m_model->employeeOf(entry);
}

void AbsencesPage::select(int id)
{
    // rowOfKey gives -1 for an ID not shown; then the current row stays.
    const int row = m_model->rowOfKey(id);
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
}

void AbsencesPage::setNotes(const QStringList &notes)
{
    // Each note becomes one line of its own. An empty list leaves the text empty and hides the
    // label. The accessible name repeats the text so it can be read out.
    QStringList lines;
    for (const QString &note : notes)
        lines << QStringLiteral("Hinweis: ") + note;
    m_notes->setText(lines.join(QLatin1Char('\n')));
    m_notes->setAccessibleName(m_notes->text());
    m_notes->setVisible(!lines.isEmpty());
}
