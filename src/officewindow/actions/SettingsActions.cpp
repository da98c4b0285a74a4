/*
 * Four settings actions each read what their dialog needs on the session's worker and then open it
 * through openChange, sending any failure to the session's error. Every entry point returns at
 * once while the session is not ready, matching updateActions, which enables all four only then.
 * Feiertage keeps one dialog in a QPointer: a second trigger raises it, and its year change, add
 * and delete requests lead back to loadHolidays through m_reload. The add and delete dialogs
 * reload the list when accepted.
 */
#include "officewindow/actions/SettingsActions.h"

#include "data/Failure.h"
#include "office/accountdb/BreakRules.h"
#include "office/accountdb/CompanySettings.h"
#include "officewindow/BueroPrompts.h"
#include "officewindow/dialogs/HolidaysDialog.h"
#include "officewindow/dialogs/SettingsDialogs.h"

#include <QAction>
#include <QWidget>

namespace {

// What the company dialog needs, read in one worker call so the dialog opens with all of it at
// once.
struct CompanyData
{
    std::optional<FederalState> state;
    QString name;
    QString timeZone; // empty where none is recorded
    std::vector<VacationExpiry> expiry;
    LocalHolidayChoice local;
};

// The year travels with the result so showYear gets the year that was read, not whatever year the
// dialog shows by then.
struct HolidaysData
{
    int year = 0;
    std::optional<FederalState> state;
    std::vector<CompanySettings::HolidayOfYear> days;
};

} // namespace

SettingsActions::SettingsActions(OfficeSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_company(action(QStringLiteral("Firma"), QStringLiteral("&Firma…")))
    , m_holidays(action(QStringLiteral("Feiertage"), QStringLiteral("F&eiertage…")))
    , m_breaks(action(QStringLiteral("Pausenregel"), QStringLiteral("&Pausenregel…")))
    , m_wageTypes(action(QStringLiteral("Lohnarten"), QStringLiteral("&Lohnarten…")))
{
    connect(m_breaks, &QAction::triggered, this, &SettingsActions::editBreaks);
    connect(m_company, &QAction::triggered, this, &SettingsActions::editCompany);
    connect(m_wageTypes, &QAction::triggered, this, &SettingsActions::editWageTypes);
    connect(m_holidays, &QAction::triggered, this, &SettingsActions::showHolidays);
    updateActions();
}

QAction *SettingsActions::action(const QString &name, const QString &text)
{
    auto *a = new QAction(text, this);
    a->setObjectName(name);
    a->setShortcutContext(Qt::WindowShortcut);
    // Each action is added to the main window with window-wide context, so m_session.window() must
    // exist when this object is built.
    m_session.window()->addAction(a);
    return a;
}

void SettingsActions::updateActions()
{
    m_company->setEnabled(m_session.ready());
    m_holidays->setEnabled(m_session.ready());
    m_breaks->setEnabled(m_session.ready());
    m_wageTypes->setEnabled(m_session.ready());
}

void SettingsActions::editCompany()
{
    if (!m_session.ready())
        return;
    m_session.worker().fetch<CompanyData>(
        [](const QSqlDatabase &db) {
            // The time zone and local holidays are left empty here and filled in below, each under
            // its own condition.
            CompanyData data {CompanySettings::state(db),
                              CompanySettings::companyName(db),
                              {},
                              CompanySettings::vacationExpiry(db),
                              {}};
            // A Failure reading the time zone leaves it empty instead of losing the whole read.
            try {
                data.timeZone = CompanySettings::timeZone(db);
            } catch (const Failure &) {
                // Shown as none: the dialog changes the state and the name all the same.
            }
            // Local holidays depend on the state, so without a recorded state they stay at the
            // default choice.
            if (data.state)
                data.local = CompanySettings::localHolidays(db, *data.state);
            return data;
        },
        [this](const CompanyData &data) {
            // The year handed on is the session's current year, not one read from the database.
            m_session.openChange(new CompanyDialog(
                data.state, data.name, data.timeZone,
                {m_session.today().year(), data.expiry, data.local}, m_session.window()));
        },
        [this](const QString &message) { m_session.error(message); });
}

void SettingsActions::editBreaks()
{
    if (!m_session.ready())
        return;
    m_session.worker().fetch<std::vector<BreakRuleEntry>>(
        [](const QSqlDatabase &db) { return BreakRules::company(db); },
        [this](const std::vector<BreakRuleEntry> &entries) {
            m_session.openChange(
                new BreakRuleDialog(std::nullopt, entries, m_session.today(), m_session.window()));
        },
        [this](const QString &message) { m_session.error(message); });
}

void SettingsActions::editWageTypes()
{
    if (!m_session.ready())
        return;
    m_session.worker().fetch<PayrollSettings::Values>(
        [](const QSqlDatabase &db) { return PayrollSettings::load(db); },
        [this](const PayrollSettings::Values &values) {
            m_session.openChange(new WageTypesDialog(values, m_session.window()));
        },
        [this](const QString &message) { m_session.error(message); });
}

void SettingsActions::showHolidays()
{
    if (!m_session.ready())
        return;
    // The QPointer becomes null once the dialog is gone, which WA_DeleteOnClose brings about when
    // it closes; the next trigger then builds a new one.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    m_dialog = new HolidaysDialog(m_session.today().year(), m_session.window());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &HolidaysDialog::yearChanged, this, &SettingsActions::loadHolidays);
    connect(m_dialog, &HolidaysDialog::addRequested, this, &SettingsActions::addHoliday);
    connect(m_dialog, &HolidaysDialog::deleteRequested, this, &SettingsActions::deleteHoliday);
    m_dialog->open();
    // Loading starts only after the dialog exists, since loadHolidays reads its year and returns
    // while m_dialog is null.
    loadHolidays();
}

void SettingsActions::loadHolidays()
{
    // While m_reload has a fetch running, a further request returns here; m_reload is handed
    // loadHolidays itself as its second argument.
    if (!m_dialog || m_reload.runsAlready())
        return;
    // The year is taken now, on this thread, and copied into the worker lambda, which never
    // touches the dialog.
    const int year = m_dialog->year();
    m_reload.fetch<HolidaysData>(
        m_session.worker(), [this] { loadHolidays(); },
        [year](const QSqlDatabase &db) {
            return HolidaysData {year, CompanySettings::state(db), CompanySettings::year(db, year)};
        },
        [this](const HolidaysData &data) {
            // The dialog may have closed while the worker read, so the result is dropped then.
            if (m_dialog)
                m_dialog->showYear(data.year, data.days, data.state);
        },
        [this](const QString &message) {
            // A failure is shown over the holidays dialog while it is open, otherwise through the
            // session.
            if (m_dialog)
                m_session.prompts().error(m_dialog, message);
            else
                m_session.error(message);
        });
}

void SettingsActions::addHoliday()
{
    if (!m_dialog)
        return;
    const QDate today = m_session.today();
    const int year = m_dialog->year();
    // Example: today 2025-03-14 with 2025 shown proposes that day; with 2027 shown it proposes
    // 2027-01-01.
    auto *dialog = new HolidayAddDialog(today.year() == year ? today : QDate(year, 1, 1), m_dialog);
    // The list is read again only after an accepted add; a cancelled one leaves it as it is.
    connect(dialog, &QDialog::accepted, this, &SettingsActions::loadHolidays);
    m_session.openChange(dialog);
}

void SettingsActions::deleteHoliday()
{
    if (!m_dialog)
        return;
    const std::optional<CompanySettings::HolidayOfYear> holiday
        = m_dialog->selectedCompanyHoliday();
    // With no company holiday selected nothing opens.
    if (!holiday)
        return;
    auto *dialog = new HolidayDeleteDialog(*holiday, m_dialog);
    connect(dialog, &QDialog::accepted, this, &SettingsActions::loadHolidays);
    m_session.openChange(dialog);
}
