/*
 * Builds "Konto": an employee box, a year box between previous and next buttons, a bold title, a
 * note and the month table. Changing the employee or the year calls loadYear. loadYear does
 * nothing unless the session is ready, the page is current and an employee is chosen. Otherwise it
 * computes the year report on the worker and shows it with showAccount, or shows the error text
 * with showFailure. Both record the employee and year shown, which showsChoice compares with the
 * boxes.
 */
#include "officewindow/pages/AccountPage.h"

#include "office/reports/YearReport.h"
#include "officewindow/models/AccountModel.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

AccountPage::AccountPage(OfficeSession &session, std::function<std::optional<Employee>()> followed,
                         QWidget *parent)
    : OfficePage(session, QStringLiteral("Konto"), parent)
    , m_model(new AccountModel(this))
    , m_employee(new EmployeeBox(this))
    , m_year(new QSpinBox(this))
    , m_title(new QLabel(this))
    , m_view(BueroWidgets::table(m_model, QStringLiteral("Konto des Jahres"), this))
    , m_note(new QLabel(this))
    , m_followed(std::move(followed))
{

    m_employee->setObjectName(QStringLiteral("KontoMitarbeiter"));
    auto *employeeLabel = new QLabel(QStringLiteral("Mi&tarbeiter:"), this);
    employeeLabel->setBuddy(m_employee);

    // The account counts from 1991 on, whose holidays are known.
    m_year->setObjectName(QStringLiteral("Jahr"));
    m_year->setAccessibleName(QStringLiteral("Jahr"));
    // The range is set before the value. Otherwise the spin box's default maximum would clamp the
    // current year; setLastYear can move the upper end later.
    m_year->setRange(1991, QDate::currentDate().year());
    m_year->setValue(QDate::currentDate().year());
    m_year->setGroupSeparatorShown(false);
    auto *yearLabel = new QLabel(QStringLiteral("&Jahr:"), this);
    yearLabel->setBuddy(m_year);

    // The window's keys for the previous and next month step the year here.
    const auto stepButton
        = [this](const QString &name, const QString &text, const QString &tip, int years) {
              // The action belongs to the page; the tool button is made from it and triggers the
              // step by years.
              auto *action = new QAction(text, this);
              action->setObjectName(name);
              action->setToolTip(tip);
              connect(action, &QAction::triggered, this, [this, years] { stepYear(years); });
              return BueroWidgets::button(action, this);
          };
    QToolButton *previous
        = stepButton(QStringLiteral("VorherigesJahr"), QStringLiteral("Vorheriges Jahr"),
                     QStringLiteral("Vorheriges Jahr (Alt+Links, Strg+Bild auf)"), -1);
    QToolButton *next = stepButton(QStringLiteral("NaechstesJahr"), QStringLiteral("Nächstes Jahr"),
                                   QStringLiteral("Nächstes Jahr (Alt+Rechts, Strg+Bild ab)"), 1);

    QFont titleFont = m_title->font();
    // The title's font is 1.4 times the label's size, in bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setObjectName(QStringLiteral("KontoTitel"));
    m_title->setTextFormat(Qt::PlainText);

    m_note->setObjectName(QStringLiteral("KontoHinweis"));
    m_note->setAccessibleName(QStringLiteral("Hinweis zum Konto"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Strong focus lets Tab reach the note, last in the tab order, so its text can be selected by
    // keyboard.
    m_note->setFocusPolicy(Qt::StrongFocus);

    auto *choice = new QHBoxLayout;
    choice->addWidget(employeeLabel);
    choice->addWidget(m_employee);
    choice->addSpacing(16);
    choice->addWidget(previous);
    choice->addWidget(yearLabel);
    choice->addWidget(m_year);
    choice->addWidget(next);
    choice->addSpacing(16);
    choice->addWidget(m_title, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_note);
    layout->addWidget(m_view, 1);

    setTabOrder(m_employee, previous);
    setTabOrder(previous, m_year);
    setTabOrder(m_year, next);
    setTabOrder(next, m_view);
    setTabOrder(m_view, m_note);

    connect(m_employee, &QComboBox::currentIndexChanged, this, &AccountPage::loadYear);
    connect(m_year, &QSpinBox::valueChanged, this, &AccountPage::loadYear);
}

void AccountPage::load()
{
    // The account of the employee chosen on "Monat".
    if (const std::optional<Employee> chosen = m_followed ? m_followed() : std::nullopt) {
        // Signals are blocked so choosing does not start loadYear through the box; it runs once,
        // just below.
        const QSignalBlocker quiet(m_employee);
        chooseEmployee(chosen->id);
    }
    loadYear();
}

void AccountPage::loadYear()
{
    // Box changes while the page is hidden are dropped here; load brings the page up to date when
    // it is shown.
    if (!m_session.ready() || !isCurrent() || m_reload.runsAlready())
        return;
    const std::optional<Employee> chosen = employee();
    if (!chosen)
        return;
    const int shown = year();
    // Today as `account` takes it: the running month counts with its whole Soll.
    const QDate today = m_session.today();
    m_reload.fetch<AccountBook>(
        m_session.worker(), [this] { loadYear(); },
        [chosen, shown, today](const QSqlDatabase &db) {
            // The report is asked for the chosen employee's ID alone.
            return YearReport::compute(db, shown, today, chosen->id);
        },
        [this, shown, today](const AccountBook &book) {
            // The first employee of the book is taken as the one asked for.
            showAccount(book.employees.front(), shown, today);
        },
        // Without the company's state, say, the page says why it shows no figures.
        [this](const QString &message) { showFailure(message); });
}

QWidget *AccountPage::firstControl() const
{
    return m_view;
}

bool AccountPage::step(int by)
{
    stepYear(by);
    return true;
}

void AccountPage::setEmployees(const QVector<Employee> &employees)
{
    // Loads again only when the box's setEmployees returns true.
    if (m_employee->setEmployees(employees))
        loadYear();
}

std::optional<Employee> AccountPage::employee() const
{
    return m_employee->employee();
}

void AccountPage::chooseEmployee(int id)
{
    m_employee->chooseEmployee(id);
}

int AccountPage::year() const
{
    return m_year->value();
}

void AccountPage::setYear(int year)
{
    m_year->setValue(year);
}

void AccountPage::stepYear(int years)
{
    // setValue keeps the year within the box's range; a step past an end changes nothing, so no
    // load starts.
    setYear(year() + years);
}

void AccountPage::setLastYear(int year)
{
    m_year->setMaximum(year);
}

void AccountPage::showAccount(const EmployeeAccountOf &of, int year, const QDate &today)
{
    // Employee and year are recorded for showsChoice before the model is filled.
    m_shownEmployee = of.employee.employee.id;
    m_shownYear = year;
    m_model->setAccount(of, year, today);
    m_title->setText(QStringLiteral("%1 %2").arg(of.employee.employee.name()).arg(year));
    // With an account, the note lists the span texts separated by ", "; without one, it gives the
    // text for an employee without an account.
    m_note->setText(of.hasAccount() ? YearReport::spanTexts(of).join(QStringLiteral(", "))
                                    : YearReport::withoutAccountText(of.employee.employee));
    // A current row survives the change of year; only when there is none is the first row taken.
    if (m_model->rowCount() > 0 && !m_view->currentIndex().isValid())
        m_view->setCurrentIndex(m_model->index(0, 0));
}

void AccountPage::showFailure(const QString &message)
{
    const std::optional<Employee> chosen = employee();
    // 0 stands for no employee; showsChoice is false then, because it needs a chosen employee.
    m_shownEmployee = chosen ? chosen->id : 0;
    m_shownYear = year();
    m_model->clear();
    m_title->setText(chosen ? QStringLiteral("%1 %2").arg(chosen->name()).arg(year()) : QString());
    m_note->setText(message);
}

bool AccountPage::showsChoice() const
{
    const std::optional<Employee> chosen = employee();
    // A failure counts as shown too: after showFailure for the chosen employee and year, this is
    // true.
    return chosen && m_shownEmployee == chosen->id && m_shownYear == year();
}
