/*
 * Builds the office's settings dialogs: the company, holidays, contract hours, vacation
 * entitlement, opening balance, break rule, absences and payroll wage types. Each constructor
 * shows the stored values as facts, fills its inputs with a starting point and connects them to
 * updateSave, so isComplete decides whether saving is possible. Each change() copies the chosen
 * values into a lambda that applies them through CompanyChanges, AccountChanges, BreakRuleChanges
 * or PayrollSettings, and that lambda captures no widget. Several isComplete checks refuse values
 * equal to what is stored, so an unchanged entry cannot be saved there.
 */
#include "officewindow/dialogs/SettingsDialogs.h"

#include "data/TextLimits.h"
#include "office/account/Account.h"
#include "office/account/AccountFigures.h"
#include "officewindow/BueroTexts.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

#include <algorithm>

using BueroTexts::dayText;
using BueroWidgets::dayInput;
using BueroWidgets::textInput;

namespace {

QString employeeText(const Employee &employee)
{
    // Produces the name followed by the logon in parentheses. The dialogs use it for the
    // "Mitarbeiter" fact and for the absence dialog's employee list.
    return QStringLiteral("%1 (%2)").arg(employee.name(), employee.logon);
}

QCheckBox *checkInput(const QString &name, const QString &text, QWidget *parent)
{
    // The box is parented, so Qt's object tree owns and deletes it.
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    // A copy is taken because remove() works in place. The accessible name drops the mnemonic
    // marker, so "&Halber Tag" is read as "Halber Tag".
    box->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return box;
}

QString contractText(const ContractHours &contract)
{
    // Gives one line per contract entry for the "Bisher" fact: start day, weekly hours and
    // workdays.
    return QStringLiteral("ab %1: %2 Std in der Woche an %3")
        .arg(dayText(contract.validFrom), AccountFigures::hours(contract.weeklySeconds),
             contract.workdays.text());
}

} // namespace

// --- Firma ------------------------------------------------------------------------------

namespace {

QString expiryInputText(const std::optional<DayOfYear> &expiry)
{
    // No expiry is shown as "keiner", the same word chosenExpiry reads back as none.
    return expiry ? expiry->text() : QStringLiteral("keiner");
}

} // namespace

// The state, name and rules as stored are kept, so isComplete and change() can tell what was
// changed.
CompanyDialog::CompanyDialog(const std::optional<FederalState> &state, const QString &name,
                             const QString &timeZone, const YearRules &rules, QWidget *parent)
    : ChangeDialog(QStringLiteral("Firma"), Reason::Required, parent)
    , m_stateBefore(state)
    , m_nameBefore(name)
    , m_rulesBefore(rules)
    , m_state(new QComboBox(this))
    , m_name(textInput(QStringLiteral("Firmenname"), name, this))
    , m_fromYear(new QSpinBox(this))
    , m_expiry(textInput(QStringLiteral("Urlaubsverfall"), QString(), this))
{
    setObjectName(QStringLiteral("Firma"));
    m_state->setObjectName(QStringLiteral("Bundesland"));
    m_state->setAccessibleName(QStringLiteral("Bundesland"));
    m_state->setAccessibleDescription(
        QStringLiteral("Das Bundesland der Firma, dessen gesetzliche Feiertage gelten"));
    // Without a stored state, an item with no data comes first. It stays current because QComboBox
    // selects the first item added, and no known state matches the stored one.
    if (!state)
        m_state->addItem(QStringLiteral("kein Bundesland"));
    for (const FederalState known : allFederalStates()) {
        m_state->addItem(federalStateName(known), federalStateCode(known));
        // Comparing the optional with a state is false when no state is stored, so only the stored
        // state's item is selected.
        if (state == known)
            m_state->setCurrentIndex(m_state->count() - 1);
    }
    m_name->setAccessibleDescription(QStringLiteral("Der Name der Firma auf den Stundenzetteln"));
    m_name->setMaxLength(TextLimits::companyNameLength);
    addInput(QStringLiteral("&Bundesland:"), m_state);
    addInput(QStringLiteral("&Firmenname:"), m_name);
    // The zone decides the hours of the nights the clocks change and of every moment shown;
    // only the database's owner may change it, so the office sees it here and whom to ask.
    addFact(QStringLiteral("Zeitzone"),
            QStringLiteral("%1 (ändert die IT: zeiterfassung-admin settings --timezone)")
                .arg(timeZone.isEmpty() ? QStringLiteral("keine eingetragen") : timeZone));
    m_fromYear->setObjectName(QStringLiteral("AbJahr"));
    m_fromYear->setAccessibleName(QStringLiteral("Ab Jahr"));
    m_fromYear->setAccessibleDescription(
        QStringLiteral("Das Jahr, ab dem Urlaubsverfall und Ortsfeiertage gelten"));
    // The year's range comes straight from the spin box's setRange(1991, 2099).
    m_fromYear->setRange(1991, 2099);
    m_fromYear->setValue(rules.year);
    m_expiry->setAccessibleName(QStringLiteral("Resturlaub verfällt nach dem"));
    m_expiry->setAccessibleDescription(
        QStringLiteral("Der letzte Tag, an dem Resturlaub aus dem Vorjahr genommen werden kann "
                       "(TT.MM., gesetzlich 31.03.), oder keiner"));
    m_expiry->setPlaceholderText(QStringLiteral("z. B. 31.03. oder keiner"));
    addInput(QStringLiteral("Ab &Jahr:"), m_fromYear);
    addInput(QStringLiteral("Resturlaub &verfällt nach dem:"), m_expiry);
    // Local holiday boxes are built only for the state stored when the dialog opened, and they
    // stay tied to that state.
    if (state) {
        for (const LocalHoliday holiday : LocalHolidays::ofState(*state)) {
            QCheckBox *box
                = checkInput(LocalHolidays::key(holiday), LocalHolidays::name(holiday), this);
            box->setAccessibleDescription(QStringLiteral("Gesetzlicher Feiertag am Ort der "
                                                         "Firma (%1)")
                                              .arg(LocalHolidays::where(holiday)));
            // Only the first box gets the row label, because m_local is still empty before the
            // first emplace_back.
            addInput(m_local.empty() ? QStringLiteral("Feiertag am Ort:") : QString(), box);
            connect(box, &QCheckBox::toggled, this, &ChangeDialog::updateSave);
            m_local.emplace_back(holiday, box);
        }
    }
    // Whenever the state choice moves away from the stored one, the boxes are disabled.
    // localChanged ignores them too, so they are never saved together with a different state.
    connect(m_state, &QComboBox::currentIndexChanged, this, [this] {
        // Another state's places keep other holidays.
        for (const auto &[holiday, box] : m_local)
            box->setEnabled(chosenState() == m_stateBefore);
        updateSave();
    });
    connect(m_name, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    connect(m_expiry, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    // Changing the year reloads the expiry text and the boxes from the stored rules for that year.
    // Edits made for the previous year are lost.
    connect(m_fromYear, &QSpinBox::valueChanged, this, [this] {
        showYear();
        updateSave();
    });
    // Fills the expiry and boxes for the starting year before the first updateSave, so the dialog
    // opens showing no change.
    showYear();
    proposeReason(QStringLiteral("Einstellung geändert"));
    updateSave();
    m_state->setFocus();
}

void CompanyDialog::showYear()
{
    // showYear writes the same values that expiryChanged and localChanged compare against. The
    // freshly shown state therefore always counts as unchanged.
    const int year = m_fromYear->value();
    m_expiry->setText(expiryInputText(Account::vacationExpiryIn(m_rulesBefore.expiry, year)));
    // keptIn(year) gives the holidays in force that year, and a box is checked when its holiday is
    // among them.
    const std::vector<LocalHoliday> kept = m_rulesBefore.local.keptIn(year);
    for (const auto &[holiday, box] : m_local)
        box->setChecked(std::find(kept.begin(), kept.end(), holiday) != kept.end());
}

std::optional<std::optional<DayOfYear>> CompanyDialog::chosenExpiry() const
{
    // Leading and trailing spaces are ignored, and "keiner" is accepted in any case.
    const QString text = m_expiry->text().trimmed();
    // The result has three outcomes. "keiner" gives an engaged outer value holding no day. Text
    // that DayOfYear::parse accepts, such as "31.03.", gives that day. Anything else gives an
    // empty outer optional, which isComplete refuses.
    if (text.compare(QStringLiteral("keiner"), Qt::CaseInsensitive) == 0)
        return std::optional<DayOfYear>();
    if (const std::optional<DayOfYear> day = DayOfYear::parse(text))
        return day;
    return std::nullopt;
}

std::vector<LocalHoliday> CompanyDialog::chosenLocal() const
{
    // The list follows m_local's order. localChanged compares it with keptIn element by element,
    // so both lists must come in the same order.
    std::vector<LocalHoliday> kept;
    for (const auto &[holiday, box] : m_local) {
        if (box->isChecked())
            kept.push_back(holiday);
    }
    return kept;
}

bool CompanyDialog::expiryChanged() const
{
    // Unreadable text counts as no change here; isComplete refuses it separately through
    // chosenExpiry().has_value().
    const auto chosen = chosenExpiry();
    // The entry is compared with the expiry in force for the chosen year, not with the raw stored
    // rule. Retyping the shown date therefore is no change.
    return chosen
        && *chosen != Account::vacationExpiryIn(m_rulesBefore.expiry, m_fromYear->value());
}

bool CompanyDialog::localChanged() const
{
    // Counts only when local boxes exist and the chosen state is still the stored one.
    return !m_local.empty() && chosenState() == m_stateBefore
        && chosenLocal() != m_rulesBefore.local.keptIn(m_fromYear->value());
}

std::optional<FederalState> CompanyDialog::chosenState() const
{
    return federalStateFromCode(m_state->currentData().toString());
}

bool CompanyDialog::isComplete() const
{
    // Only a chosen state that differs from the stored one counts; an empty choice never does.
    const bool stateChanged = chosenState() && chosenState() != m_stateBefore;
    // A name is never taken away: an empty one would only be refused after the state was
    // stored.
    const bool nameChanged = m_name->text() != m_nameBefore && !m_name->text().trimmed().isEmpty();
    // A name that differs but trims to empty, such as "   ", blocks saving even when other
    // settings changed.
    const bool nameCleared = m_name->text() != m_nameBefore && !nameChanged;
    // Saving needs at least one real change, no blanked name, and an expiry that reads as a day or
    // "keiner".
    return (stateChanged || nameChanged || expiryChanged() || localChanged()) && !nameCleared
        && chosenExpiry().has_value();
}

ChangeDialog::Change CompanyDialog::change() const
{
    const std::optional<FederalState> chosen = chosenState();
    const bool stateChanged = chosen && chosen != m_stateBefore;
    // setState runs only when stateChanged is true, which needs a chosen state, so the value_or
    // default is never stored.
    const FederalState state = chosen.value_or(FederalState::BW);
    // isComplete has already refused a blank new name, so a plain difference is enough here.
    const bool nameChanged = m_name->text() != m_nameBefore;
    const QString name = m_name->text();
    const int fromYear = m_fromYear->value();
    const bool expiryChanged = this->expiryChanged();
    // An unreadable expiry becomes none here, but expiryChanged is then false and
    // setVacationExpiry does not run.
    const std::optional<DayOfYear> expiry = chosenExpiry().value_or(std::nullopt);
    const bool localChanged = this->localChanged();
    const std::vector<LocalHoliday> local = chosenLocal();
    const QString why = reason();
    // In the order of settings --state --company --vacation-expiry --place.
    return [=](const QSqlDatabase &db, const ChangeContext &context) {
        // One CompanyChanges carries every step, and each step gets the same reason.
        CompanyChanges changes(db, context);
        if (stateChanged)
            changes.setState(state, why);
        if (nameChanged)
            changes.setCompanyName(name, why);
        if (expiryChanged)
            changes.setVacationExpiry({fromYear, expiry}, why);
        if (localChanged)
            changes.setLocalHolidays(fromYear, local, why);
    };
}

// --- Feiertage --------------------------------------------------------------------------

HolidayAddDialog::HolidayAddDialog(const QDate &proposed, QWidget *parent)
    : ChangeDialog(QStringLiteral("Feiertag hinzufügen"), Reason::Required, parent)
    , m_date(dayInput(QStringLiteral("Datum"), QStringLiteral("Datum"), proposed, this))
    , m_name(textInput(QStringLiteral("Name"), QString(), this))
    , m_half(checkInput(QStringLiteral("HalberTag"), QStringLiteral("&Halber Tag"), this))
    , m_yearly(checkInput(QStringLiteral("Jaehrlich"), QStringLiteral("&Jedes Jahr"), this))
{
    setObjectName(QStringLiteral("FeiertagHinzufuegen"));
    m_yearly->setAccessibleDescription(
        QStringLiteral("Jedes Jahr an diesem Tag, ab dem Jahr des Datums"));
    m_name->setAccessibleName(QStringLiteral("Name des Feiertags"));
    m_name->setPlaceholderText(QStringLiteral("z. B. Heiligabend"));
    m_name->setMaxLength(TextLimits::holidayNameLength);
    m_half->setAccessibleDescription(QStringLiteral("Nur ein halber Tag frei"));
    addInput(QStringLiteral("&Datum:"), m_date);
    addInput(QStringLiteral("&Name:"), m_name);
    addInput(QString(), m_half);
    addInput(QString(), m_yearly);
    // Only the name is connected to updateSave, because isComplete reads nothing else.
    connect(m_name, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    proposeReason(QStringLiteral("Betriebsfeiertag eingetragen"));
    updateSave();
    m_date->setFocus();
}

bool HolidayAddDialog::isComplete() const
{
    // A name of spaces alone is refused.
    return !m_name->text().trimmed().isEmpty();
}

ChangeDialog::Change HolidayAddDialog::change() const
{
    // All inputs are read now, so the lambda runs on the values shown when change() was called.
    const QDate date = m_date->date();
    const QString name = m_name->text();
    const bool half = m_half->isChecked();
    const bool yearly = m_yearly->isChecked();
    const QString why = reason();
    return [date, name, half, yearly, why](const QSqlDatabase &db, const ChangeContext &context) {
        // Checked yearly: the holiday is built from the date's month and day, with the date's year
        // as its first year, as the box's description says. Its last field is left empty.
        if (yearly)
            CompanyChanges(db, context)
                .addYearlyHoliday({date.month(), date.day(), name, half, date.year(), std::nullopt},
                                  why);
        else
            CompanyChanges(db, context).addHoliday(date, name, half, why);
    };
}

// Only the date and the yearly flag are kept, because change() needs nothing else.
HolidayDeleteDialog::HolidayDeleteDialog(const CompanySettings::HolidayOfYear &holiday,
                                         QWidget *parent)
    : ChangeDialog(QStringLiteral("Feiertag löschen"), Reason::Required, parent)
    , m_date(holiday.date)
    , m_yearly(holiday.yearly)
{
    setObjectName(QStringLiteral("FeiertagLoeschen"));
    addFact(QStringLiteral("Datum"), dayText(holiday.date));
    addFact(QStringLiteral("Name"), holiday.name);
    // kindText is given std::nullopt here.
    addFact(QStringLiteral("Art"), holiday.kindText(std::nullopt));
    if (holiday.yearly)
        addFact(QStringLiteral("Jährlich"),
                QStringLiteral("gilt ab %1 nicht mehr; die Jahre davor behalten ihn")
                    .arg(holiday.date.year()));
    proposeReason(QStringLiteral("Betriebsfeiertag gelöscht"));
    setSaveText(QStringLiteral("Löschen"));
    // There are no inputs to follow, so saving depends only on ChangeDialog's own reason check.
    updateSave();
    focusReason();
}

ChangeDialog::Change HolidayDeleteDialog::change() const
{
    const QDate date = m_date;
    const bool yearly = m_yearly;
    const QString why = reason();
    return [date, yearly, why](const QSqlDatabase &db, const ChangeContext &context) {
        // A yearly holiday is ended from its date's year, by month and day; a single one is
        // deleted by its date.
        if (yearly)
            CompanyChanges(db, context)
                .endYearlyHoliday(date.month(), date.day(), date.year(), why);
        else
            CompanyChanges(db, context).deleteHoliday(date, why);
    };
}

// --- Mitarbeiter ------------------------------------------------------------------------

HoursDialog::HoursDialog(const Employee &employee, std::vector<ContractHours> contracts,
                         const QDate &proposed, QWidget *parent)
    : ChangeDialog(QStringLiteral("Sollstunden"), Reason::Required, parent)
    , m_employee(employee)
    , m_contracts(std::move(contracts))
    , m_from(dayInput(QStringLiteral("Ab"), QStringLiteral("Gültig ab"), proposed, this))
    , m_hours(textInput(QStringLiteral("StundenProWoche"), QString(), this))
{
    setObjectName(QStringLiteral("Sollstunden"));
    // Sorting oldest first makes the "Bisher" lines read in order. It also makes back() the latest
    // entry and lets isComplete's loop end on the entry in force.
    std::sort(
        m_contracts.begin(), m_contracts.end(),
        [](const ContractHours &a, const ContractHours &b) { return a.validFrom < b.validFrom; });
    QStringList lines;
    for (const ContractHours &contract : m_contracts)
        lines << contractText(contract);
    addFact(QStringLiteral("Mitarbeiter"), employeeText(employee));
    addFact(QStringLiteral("Bisher"),
            lines.isEmpty() ? QStringLiteral("keine Sollstunden eingetragen")
                            : lines.join(QLatin1Char('\n')));
    // The latest entry is where a change usually starts from.
    const ContractHours latest = m_contracts.empty() ? ContractHours {} : m_contracts.back();
    // Hours are filled in only when an entry exists; otherwise the input stays empty and
    // isComplete refuses it until something is typed.
    if (!m_contracts.empty())
        m_hours->setText(AccountFigures::hours(latest.weeklySeconds));
    m_hours->setAccessibleName(QStringLiteral("Stunden in der Woche"));
    m_hours->setPlaceholderText(QStringLiteral("z. B. 40, 38,5 oder 38:30"));
    m_from->setAccessibleDescription(QStringLiteral("Der erste Tag, ab dem sie gelten"));
    auto *days = new QWidget(this);
    days->setObjectName(QStringLiteral("Arbeitstage"));
    auto *row = new QHBoxLayout(days);
    row->setContentsMargins(0, 0, 0, 0);
    const QStringList shortNames {QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                  QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                  QStringLiteral("So")};
    // Days 1 to 7 are Monday to Sunday, as both QLocale::dayName and Workdays::contains are called
    // with them. Box i stands for day i + 1.
    for (int day = 1; day <= 7; ++day) {
        auto *box = new QCheckBox(shortNames.at(day - 1), days);
        box->setObjectName(shortNames.at(day - 1));
        box->setAccessibleName(
            QStringLiteral("Arbeitstag %1").arg(QLocale(QLocale::German).dayName(day)));
        // The boxes start from the latest entry's workdays.
        box->setChecked(latest.workdays.contains(day));
        connect(box, &QCheckBox::toggled, this, &ChangeDialog::updateSave);
        row->addWidget(box);
        m_days.append(box);
    }
    row->addStretch();
    addInput(QStringLiteral("&Ab:"), m_from);
    addInput(QStringLiteral("&Stunden in der Woche:"), m_hours);
    addInput(QStringLiteral("Arbeitstage:"), days);
    connect(m_hours, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    // A new start day can make another entry the one in force, so isComplete is checked again.
    connect(m_from, &QDateEdit::dateChanged, this, &ChangeDialog::updateSave);
    proposeReason(QStringLiteral("Sollstunden eingetragen"));
    updateSave();
    m_from->setFocus();
}

Workdays HoursDialog::workdays() const
{
    // Bit i is set for box i, so Monday is bit 0 and Sunday bit 6. For example, Mo to Fr checked
    // gives 0b0011111, that is 31.
    unsigned char mask = 0;
    for (int i = 0; i < m_days.size(); ++i) {
        if (m_days.at(i)->isChecked())
            mask |= static_cast<unsigned char>(1U << i);
    }
    return Workdays::fromMask(mask);
}

bool HoursDialog::isComplete() const
{
    // Text that parseHours cannot read keeps saving disabled.
    const std::optional<qint64> hours = AccountFigures::parseHours(m_hours->text());
    if (!hours)
        return false;
    // The entry in force on the day chosen: the latest that is valid by then.
    const ContractHours *inForce = nullptr;
    // The loop relies on the sort: the last entry starting on or before the chosen day is the one
    // in force. For example, with entries from 1 January and 1 July, a start on 5 March finds the
    // January entry.
    for (const ContractHours &contract : m_contracts) {
        if (contract.validFrom <= m_from->date())
            inForce = &contract;
    }
    // Saving needs no entry in force yet, or different weekly seconds or different workdays from
    // that entry.
    return !inForce || inForce->weeklySeconds != *hours || inForce->workdays != workdays();
}

ChangeDialog::Change HoursDialog::change() const
{
    // The dereference relies on isComplete having accepted the hours text.
    const ContractHours contract {m_from->date(), *AccountFigures::parseHours(m_hours->text()),
                                  workdays()};
    const int maid = m_employee.id;
    const QString why = reason();
    return [maid, contract, why](const QSqlDatabase &db, const ChangeContext &context) {
        AccountChanges(db, context).setHours(maid, contract, why);
    };
}

VacationDialog::VacationDialog(const Employee &employee,
                               std::vector<VacationEntitlement> entitlements, int proposedYear,
                               QWidget *parent)
    : ChangeDialog(QStringLiteral("Urlaub"), Reason::Required, parent)
    , m_employee(employee)
    , m_entitlements(entitlements)
    , m_year(new QSpinBox(this))
    , m_days(textInput(QStringLiteral("Tage"), QString(), this))
{
    setObjectName(QStringLiteral("Urlaub"));
    // Sorting by year affects only the "Bisher" lines and the prefill loop; isComplete searches
    // without needing an order.
    std::sort(
        entitlements.begin(), entitlements.end(),
        [](const VacationEntitlement &a, const VacationEntitlement &b) { return a.year < b.year; });
    QStringList lines;
    for (const VacationEntitlement &entitlement : entitlements)
        lines << QStringLiteral("%1: %2 Tage")
                     .arg(QString::number(entitlement.year),
                          AccountFigures::days(entitlement.halfDays));
    addFact(QStringLiteral("Mitarbeiter"), employeeText(employee));
    addFact(QStringLiteral("Bisher"),
            lines.isEmpty() ? QStringLiteral("kein Urlaubsanspruch eingetragen")
                            : lines.join(QLatin1Char('\n')));
    m_year->setObjectName(QStringLiteral("Jahr"));
    m_year->setAccessibleName(QStringLiteral("Jahr"));
    m_year->setRange(1, 9999);
    // No group separator, so a year such as 2024 is not shown with a thousands mark.
    m_year->setGroupSeparatorShown(false);
    m_year->setValue(proposedYear);
    // The year's entitlement, where there is one, is where a change starts from.
    for (const VacationEntitlement &entitlement : entitlements) {
        if (entitlement.year == proposedYear)
            m_days->setText(AccountFigures::days(entitlement.halfDays));
    }
    m_days->setAccessibleName(QStringLiteral("Urlaubstage"));
    m_days->setPlaceholderText(QStringLiteral("z. B. 30 oder 27,5"));
    addInput(QStringLiteral("&Jahr:"), m_year);
    addInput(QStringLiteral("&Tage:"), m_days);
    connect(m_days, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    connect(m_year, &QSpinBox::valueChanged, this, &ChangeDialog::updateSave);
    proposeReason(QStringLiteral("Urlaubsanspruch eingetragen"));
    updateSave();
    m_year->setFocus();
}

bool VacationDialog::isComplete() const
{
    const std::optional<qint64> halfDays = AccountFigures::parseDays(m_days->text());
    if (!halfDays)
        return false;
    // Saving is refused only when the chosen year already has exactly this entitlement, compared
    // in the half-day units that parseDays returns. Any other year or amount is allowed.
    return std::none_of(m_entitlements.begin(), m_entitlements.end(),
                        [this, halfDays](const VacationEntitlement &entitlement) {
                            return entitlement.year == m_year->value()
                                && entitlement.halfDays == *halfDays;
                        });
}

ChangeDialog::Change VacationDialog::change() const
{
    // The dereference relies on isComplete having accepted the days text.
    const VacationEntitlement entitlement {m_year->value(),
                                           *AccountFigures::parseDays(m_days->text())};
    const int maid = m_employee.id;
    const QString why = reason();
    return [maid, entitlement, why](const QSqlDatabase &db, const ChangeContext &context) {
        AccountChanges(db, context).setVacation(maid, entitlement, why);
    };
}

// Inputs start from the recorded balance, if any. Vacation figures of zero are shown empty, which
// vacationDays reads back as 0, so an untouched dialog matches the recorded one.
BalanceDialog::BalanceDialog(const Employee &employee, const std::optional<OpeningBalance> &opening,
                             const QDate &proposed, QWidget *parent)
    : ChangeDialog(QStringLiteral("Anfangssaldo"), Reason::Required, parent)
    , m_employee(employee)
    , m_opening(opening)
    , m_from(dayInput(QStringLiteral("Ab"), QStringLiteral("Erster Tag des Kontos"),
                      opening ? opening->date : proposed, this))
    , m_hours(textInput(QStringLiteral("Stunden"),
                        opening ? AccountFigures::hours(opening->seconds) : QString(), this))
    , m_vacationTaken(textInput(QStringLiteral("UrlaubGenommen"),
                                opening && opening->vacationTaken != 0
                                    ? AccountFigures::days(opening->vacationTaken)
                                    : QString(),
                                this))
    , m_vacationRest(textInput(QStringLiteral("Resturlaub"),
                               opening && opening->vacationRest != 0
                                   ? AccountFigures::days(opening->vacationRest)
                                   : QString(),
                               this))
{
    setObjectName(QStringLiteral("Anfangssaldo"));
    addFact(QStringLiteral("Mitarbeiter"), employeeText(employee));
    QString before = QStringLiteral("kein Anfangssaldo eingetragen");
    if (opening) {
        before = QStringLiteral("ab %1: %2 Std")
                     .arg(dayText(opening->date), AccountFigures::hours(opening->seconds));
        // The vacation part of the "Bisher" text appears only when bringsVacation() is true.
        if (opening->bringsVacation())
            before += QStringLiteral(", Urlaub vor Kontobeginn genommen %1 Tage, Resturlaub aus "
                                     "dem Vorjahr %2 Tage")
                          .arg(AccountFigures::days(opening->vacationTaken),
                               AccountFigures::days(opening->vacationRest));
    }
    addFact(QStringLiteral("Bisher"), before);
    m_vacationTaken->setAccessibleName(QStringLiteral("Urlaub vor Kontobeginn genommen, Tage"));
    m_vacationTaken->setAccessibleDescription(
        QStringLiteral("Urlaubstage, die im Startjahr vor dem ersten Tag schon genommen sind"));
    m_vacationTaken->setPlaceholderText(QStringLiteral("z. B. 12 oder 3,5; leer: keine"));
    m_vacationRest->setAccessibleName(QStringLiteral("Resturlaub aus dem Vorjahr, Tage"));
    m_vacationRest->setAccessibleDescription(
        QStringLiteral("Resturlaub aus dem Vorjahr; negativ, wenn im Voraus genommen"));
    m_vacationRest->setPlaceholderText(QStringLiteral("z. B. 4,5 oder -2; leer: keiner"));
    m_hours->setAccessibleName(QStringLiteral("Saldo in Stunden"));
    m_hours->setAccessibleDescription(
        QStringLiteral("Der Saldo zu Beginn des ersten Tages, auch negativ"));
    m_hours->setPlaceholderText(QStringLiteral("z. B. 12,5 oder -3:30"));
    addInput(QStringLiteral("&Ab:"), m_from);
    addInput(QStringLiteral("&Stunden:"), m_hours);
    addInput(QStringLiteral("&Urlaub vor Kontobeginn genommen:"), m_vacationTaken);
    addInput(QStringLiteral("&Resturlaub aus dem Vorjahr:"), m_vacationRest);
    connect(m_hours, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    connect(m_from, &QDateEdit::dateChanged, this, &ChangeDialog::updateSave);
    connect(m_vacationTaken, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    connect(m_vacationRest, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
    proposeReason(QStringLiteral("Anfangssaldo eingetragen"));
    updateSave();
    m_from->setFocus();
}

namespace {

// Empty for none.
std::optional<qint64> vacationDays(const QLineEdit *input, bool negativeAllowed)
{
    const QString text = input->text().trimmed();
    // Empty means zero days, which matches how zero is shown in the constructor.
    if (text.isEmpty())
        return 0;
    // Only the rest may be negative, for vacation taken in advance; days taken before the account
    // began must not be.
    return negativeAllowed ? AccountFigures::parseSignedDays(text)
                           : AccountFigures::parseDays(text);
}

} // namespace

bool BalanceDialog::isComplete() const
{
    const std::optional<qint64> seconds = AccountFigures::parseHours(m_hours->text());
    const std::optional<qint64> taken = vacationDays(m_vacationTaken, false);
    const std::optional<qint64> rest = vacationDays(m_vacationRest, true);
    // All three inputs must parse before anything is compared.
    if (!seconds || !taken || !rest)
        return false;
    // The one recorded is no change.
    return !m_opening || m_opening->date != m_from->date() || m_opening->seconds != *seconds
        || m_opening->vacationTaken != *taken || m_opening->vacationRest != *rest;
}

ChangeDialog::Change BalanceDialog::change() const
{
    // The parse calls are dereferenced on the assumption that isComplete has accepted them; the
    // vacation fields again read empty as 0.
    const OpeningBalance balance {m_from->date(), *AccountFigures::parseHours(m_hours->text()),
                                  *vacationDays(m_vacationTaken, false),
                                  *vacationDays(m_vacationRest, true)};
    const int maid = m_employee.id;
    const QString why = reason();
    return [maid, balance, why](const QSqlDatabase &db, const ChangeContext &context) {
        AccountChanges(db, context).setBalance(maid, balance, why);
    };
}

// --- Pausenregel ----------------------------------------------------------------------

BreakRuleDialog::BreakRuleDialog(std::optional<Employee> employee,
                                 std::vector<BreakRuleEntry> entries, const QDate &proposed,
                                 QWidget *parent)
    : ChangeDialog(QStringLiteral("Pausenregel"), Reason::Required, parent)
    , m_employee(std::move(employee))
    , m_from(dayInput(QStringLiteral("Ab"), QStringLiteral("Gültig ab"), proposed, this))
    , m_kind(new QComboBox(this))
    , m_minutes(new QSpinBox(this))
{
    setObjectName(QStringLiteral("Pausenregel"));
    // Sorted by start day, so the lines read oldest first and back() is the latest entry.
    std::sort(entries.begin(), entries.end(), [](const BreakRuleEntry &a, const BreakRuleEntry &b) {
        return a.validFrom < b.validFrom;
    });
    QStringList lines;
    for (const BreakRuleEntry &entry : entries)
        lines
            << QStringLiteral("ab %1: %2").arg(dayText(entry.validFrom), Breaks::text(entry.rule));
    // One dialog serves both the company's rule and an employee's own rule, told apart by whether
    // an employee was given.
    addFact(m_employee ? QStringLiteral("Mitarbeiter") : QStringLiteral("Für"),
            m_employee ? employeeText(*m_employee) : QStringLiteral("die Firma"));
    // With no entries, an employee falls back to the company's rule, while the company has no
    // deduction.
    addFact(QStringLiteral("Bisher"),
            !lines.isEmpty() ? lines.join(QLatin1Char('\n'))
                : m_employee ? QStringLiteral("keine eigene Pausenregel: es gilt die der Firma")
                             : QStringLiteral("keine Pausenregel eingetragen: kein Abzug"));
    m_kind->setObjectName(QStringLiteral("Regel"));
    m_kind->setAccessibleName(QStringLiteral("Pausenregel"));
    // Each item's data is the kind as an int; rule() casts it back.
    m_kind->addItem(Breaks::text({BreakRule::Kind::None, 0}),
                    static_cast<int>(BreakRule::Kind::None));
    m_kind->addItem(Breaks::text({BreakRule::Kind::Statutory, 0}),
                    static_cast<int>(BreakRule::Kind::Statutory));
    // "Company" is offered only for an employee, since the company itself cannot point to its own
    // rule.
    m_kind->addItem(QStringLiteral("feste Pause"), static_cast<int>(BreakRule::Kind::Fixed));
    if (m_employee)
        m_kind->addItem(Breaks::text({BreakRule::Kind::Company, 0}),
                        static_cast<int>(BreakRule::Kind::Company));
    m_minutes->setObjectName(QStringLiteral("Minuten"));
    m_minutes->setAccessibleName(QStringLiteral("Minuten der festen Pause"));
    // Minutes run from 1 to Breaks::longestFixed. The 30 only stands until an existing fixed rule
    // replaces it.
    m_minutes->setRange(1, Breaks::longestFixed);
    m_minutes->setValue(30);
    m_minutes->setSuffix(QStringLiteral(" Min"));
    // The latest entry is where a change usually starts from.
    if (!entries.empty()) {
        const BreakRule &latest = entries.back().rule;
        // findData gives -1 for a kind that is not offered, which leaves no item chosen, and
        // isComplete then refuses saving.
        m_kind->setCurrentIndex(m_kind->findData(static_cast<int>(latest.kind)));
        if (latest.kind == BreakRule::Kind::Fixed)
            m_minutes->setValue(latest.minutes);
    }
    m_from->setAccessibleDescription(QStringLiteral("Der erste Tag, ab dem sie gilt"));
    addInput(QStringLiteral("&Ab:"), m_from);
    addInput(QStringLiteral("&Regel:"), m_kind);
    addInput(QStringLiteral("&Feste Pause:"), m_minutes);
    // The minutes are editable only for a fixed pause. follow() runs once here to set that state
    // and the first save state.
    const auto follow = [this] {
        m_minutes->setEnabled(rule().kind == BreakRule::Kind::Fixed);
        updateSave();
    };
    connect(m_kind, &QComboBox::currentIndexChanged, this, follow);
    follow();
    // The command line's own reasons: settings' for the company's, employee breaks' for one.
    proposeReason(m_employee ? QStringLiteral("Pausenregel eingetragen")
                             : QStringLiteral("Einstellung geändert"));
    m_from->setFocus();
}

BreakRule BreakRuleDialog::rule() const
{
    const auto kind = static_cast<BreakRule::Kind>(m_kind->currentData().toInt());
    // Minutes are passed only for a fixed pause; every other kind carries 0.
    return {kind, kind == BreakRule::Kind::Fixed ? m_minutes->value() : 0};
}

bool BreakRuleDialog::isComplete() const
{
    // Saving needs a rule to be chosen; -1 happens only when the latest kind was not found.
    return m_kind->currentIndex() >= 0;
}

ChangeDialog::Change BreakRuleDialog::change() const
{
    const BreakRuleEntry entry {m_from->date(), rule()};
    // No employee means the company's rule.
    const std::optional<int> maid = m_employee ? std::optional<int>(m_employee->id) : std::nullopt;
    const QString why = reason();
    return [maid, entry, why](const QSqlDatabase &db, const ChangeContext &context) {
        BreakRuleChanges changes(db, context);
        if (maid)
            changes.setEmployee(*maid, entry, why);
        else
            changes.setCompany(entry, why);
    };
}

// --- Abwesenheiten ----------------------------------------------------------------------

AbsenceAddDialog::AbsenceAddDialog(const QVector<Employee> &employees, std::optional<int> chosen,
                                   const QDate &proposed, QWidget *parent)
    : ChangeDialog(QStringLiteral("Abwesenheit eintragen"), Reason::Required, parent)
    , m_employees(employees)
    , m_employee(new QComboBox(this))
    , m_from(dayInput(QStringLiteral("Von"), QStringLiteral("Erster Tag"), proposed, this))
    , m_to(dayInput(QStringLiteral("Bis"), QStringLiteral("Letzter Tag"), proposed, this))
    , m_kind(new QComboBox(this))
    , m_half(checkInput(QStringLiteral("HalberTag"), QStringLiteral("&Halber Tag"), this))
    , m_byHours(checkInput(QStringLiteral("NachStunden"), QStringLiteral("Nach S&tunden"), this))
    , m_timeFrom(new QTimeEdit(QTime(8, 0), this))
    , m_timeTo(new QTimeEdit(QTime(9, 0), this))
    , m_notes(std::make_shared<QStringList>())
{
    setObjectName(QStringLiteral("AbwesenheitEintragen"));
    m_employee->setObjectName(QStringLiteral("Mitarbeiter"));
    m_employee->setAccessibleName(QStringLiteral("Mitarbeiter"));
    // Items are added in the order of employees, and change() indexes m_employees by the combo
    // box's index, so the two must stay in step. An id not found leaves the first employee chosen.
    for (const Employee &employee : employees) {
        m_employee->addItem(employeeText(employee), employee.id);
        if (chosen == employee.id)
            m_employee->setCurrentIndex(m_employee->count() - 1);
    }
    m_kind->setObjectName(QStringLiteral("Art"));
    m_kind->setAccessibleName(QStringLiteral("Art der Abwesenheit"));
    // Each kind's data is its number from 0 to absenceKindCount - 1, cast back to AbsenceKind in
    // followKind and change().
    for (int kind = 0; kind < absenceKindCount; ++kind)
        m_kind->addItem(absenceKindName(static_cast<AbsenceKind>(kind)), kind);
    m_half->setAccessibleDescription(QStringLiteral("Nur je ein halber Tag"));
    addInput(QStringLiteral("&Mitarbeiter:"), m_employee);
    addInput(QStringLiteral("&Von:"), m_from);
    addInput(QStringLiteral("&Bis:"), m_to);
    addInput(QStringLiteral("A&rt:"), m_kind);
    addInput(QString(), m_half);
    m_byHours->setAccessibleDescription(
        QStringLiteral("Am ersten Tag von einer Uhrzeit bis zu einer Uhrzeit"));
    for (QTimeEdit *time : {m_timeFrom, m_timeTo}) {
        time->setDisplayFormat(QStringLiteral("HH:mm"));
        connect(time, &QTimeEdit::timeChanged, this, &ChangeDialog::updateSave);
    }
    m_timeFrom->setObjectName(QStringLiteral("ZeitVon"));
    m_timeFrom->setAccessibleName(QStringLiteral("Weg ab"));
    m_timeTo->setObjectName(QStringLiteral("ZeitBis"));
    m_timeTo->setAccessibleName(QStringLiteral("Weg bis"));
    addInput(QString(), m_byHours);
    addInput(QStringLiteral("Uhrzeit v&on:"), m_timeFrom);
    addInput(QStringLiteral("Uhrzeit b&is:"), m_timeTo);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &AbsenceAddDialog::followKind);
    connect(m_byHours, &QCheckBox::toggled, this, &AbsenceAddDialog::followKind);
    // Sets the inputs for the first kind before any signal fires.
    followKind();
    // The first day moves the last along where it would lie before it.
    connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate &from) {
        if (m_to->date() < from)
            m_to->setDate(from);
    });
    connect(m_employee, &QComboBox::currentIndexChanged, this, &ChangeDialog::updateSave);
    // The reason is the absence's as well.
    exampleReason(QStringLiteral("Urlaubsantrag vom 2. März"));
    updateSave();
    m_employee->setFocus();
}

void AbsenceAddDialog::followKind()
{
    // A kind that takes no days forces the absence to be by hours, and one that takes no hours
    // forces it to be by days. The box can be toggled only when the kind allows both.
    const auto kind = static_cast<AbsenceKind>(m_kind->currentData().toInt());
    if (!takesDays(kind))
        m_byHours->setChecked(true);
    else if (!takesHours(kind))
        m_byHours->setChecked(false);
    m_byHours->setEnabled(takesDays(kind) && takesHours(kind));
    // By hours, the last day and the half-day box are disabled and the two times enabled; by days,
    // the other way round.
    const bool hours = m_byHours->isChecked();
    m_to->setEnabled(!hours);
    m_half->setEnabled(!hours);
    m_timeFrom->setEnabled(hours);
    m_timeTo->setEnabled(hours);
    updateSave();
}

bool AbsenceAddDialog::isComplete() const
{
    // Saving needs an employee, and by hours a start strictly before the end. For example, 09:00
    // to 09:00 is refused.
    return m_employee->currentIndex() >= 0
        && (!m_byHours->isChecked() || m_timeFrom->time() < m_timeTo->time());
}

QStringList AbsenceAddDialog::notes() const
{
    // Holds what the change's last run reported. It is empty until the change has run.
    return *m_notes;
}

ChangeDialog::Change AbsenceAddDialog::change() const
{
    // Depends on the combo box listing m_employees in the same order.
    const Employee employee = m_employees.at(m_employee->currentIndex());
    Absence absence;
    absence.from = m_from->date();
    absence.to = m_to->date();
    absence.kind = static_cast<AbsenceKind>(m_kind->currentData().toInt());
    absence.half = m_half->isChecked();
    // By hours, the absence covers the first day only, never a half day, with the times as minutes
    // since midnight. For example, 08:00 to 09:30 becomes 480 to 570.
    if (m_byHours->isChecked()) {
        const auto minutes = [](const QTime &time) { return time.hour() * 60 + time.minute(); };
        absence.to = absence.from;
        absence.half = false;
        absence.hours = AbsenceHours {minutes(m_timeFrom->time()), minutes(m_timeTo->time())};
    }
    const QString why = reason();
    const std::shared_ptr<QStringList> notes = m_notes;
    return [employee, absence, why, notes](const QSqlDatabase &db, const ChangeContext &context) {
        // addAbsence fills booked through the pointer with the days it reports.
        QVector<QDate> booked;
        // The reason is the absence's as well, as absence add --reason takes it.
        AccountChanges(db, context).addAbsence(employee.id, absence, why.trimmed(), why, &booked);
        // Cleared first, so a second run does not keep the notes from an earlier one.
        notes->clear();
        for (const QDate &day : std::as_const(booked))
            *notes << AccountSettings::bookedDayNote(day, employee.name());
    };
}

AbsenceDeleteDialog::AbsenceDeleteDialog(const AbsenceEntry &absence, const Employee &employee,
                                         QWidget *parent)
    : ChangeDialog(QStringLiteral("Abwesenheit löschen"), Reason::Required, parent)
    , m_id(absence.absence.id)
{
    setObjectName(QStringLiteral("AbwesenheitLoeschen"));
    addFact(QStringLiteral("Abwesenheit"), QString::number(absence.absence.id));
    // An employee with id 0 is taken as none given, and nameFor(absence.maid) supplies the text
    // instead.
    addFact(QStringLiteral("Mitarbeiter"),
            employee.id != 0 ? employeeText(employee) : employee.nameFor(absence.maid));
    addFact(QStringLiteral("Wann"), absence.text());
    // The absence's own reason is shown only when it has one.
    if (!absence.reason.isEmpty())
        addFact(QStringLiteral("Grund der Abwesenheit"), absence.reason);
    exampleReason(QStringLiteral("Urlaub abgesagt"));
    setSaveText(QStringLiteral("Löschen"));
    updateSave();
    focusReason();
}

ChangeDialog::Change AbsenceDeleteDialog::change() const
{
    const int id = m_id;
    const QString why = reason();
    return [id, why](const QSqlDatabase &db, const ChangeContext &context) {
        AccountChanges(db, context).deleteAbsence(id, why);
    };
}

WageTypesDialog::WageTypesDialog(const PayrollSettings::Values &values, QWidget *parent)
    : ChangeDialog(QStringLiteral("Lohnarten"), Reason::Required, parent)
{
    setObjectName(QStringLiteral("Lohnarten"));
    // Each input keeps its key and starting text next to the edit, so changes() can tell what was
    // edited.
    const auto add = [this](const QString &key, const QString &label, const QString &before,
                            const QString &name) {
        QLineEdit *edit = textInput(name, before, this);
        edit->setObjectName(key);
        addInput(label, edit);
        connect(edit, &QLineEdit::textChanged, this, &ChangeDialog::updateSave);
        m_inputs.append({key, before, edit});
    };
    add(PayrollSettings::consultantKey(), QStringLiteral("DATEV-&Beraternummer:"),
        values.consultant, QStringLiteral("DATEV-Beraternummer"));
    add(PayrollSettings::clientKey(), QStringLiteral("DATEV-&Mandantennummer:"), values.client,
        QStringLiteral("DATEV-Mandantennummer"));
    for (const PayrollSettings::Figure &figure : PayrollSettings::figures())
        add(PayrollSettings::wageTypeKey(figure.key), figure.label + QLatin1Char(':'),
            values.wageType(figure.key), QStringLiteral("Lohnart %1").arg(figure.label));
    exampleReason(QStringLiteral("Vorgabe des Steuerberaters"));
    updateSave();
    // m_inputs always holds at least the two DATEV inputs added above, so first() has an element.
    m_inputs.first().edit->setFocus();
}

QVector<PayrollSettings::Change> WageTypesDialog::changes() const
{
    QVector<PayrollSettings::Change> changed;
    for (const Input &input : m_inputs) {
        // Edits are trimmed before comparing, so only added spaces are no change. A field emptied
        // is a change to the empty value.
        const QString value = input.edit->text().trimmed();
        if (value != input.before)
            changed.append({input.key, value});
    }
    return changed;
}

bool WageTypesDialog::isComplete() const
{
    // Saving needs at least one field that differs from its starting text.
    return !changes().isEmpty();
}

ChangeDialog::Change WageTypesDialog::change() const
{
    // Only the changed keys are passed, all under the same reason.
    const QVector<PayrollSettings::Change> changed = changes();
    const QString why = reason();
    return [changed, why](const QSqlDatabase &db, const ChangeContext &context) {
        PayrollSettings::change(db, context, changed, why);
    };
}
