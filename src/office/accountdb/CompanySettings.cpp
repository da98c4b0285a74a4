#include "office/accountdb/CompanySettings.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/TextLimits.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/employees/Employees.h"
#include "office/holidays/PublicHolidays.h"

#include <QVariant>

#include <algorithm>

namespace {

QString dayText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

QString stateText(FederalState state)
{
    return QStringLiteral("%1 (%2)").arg(federalStateCode(state), federalStateName(state));
}

} // namespace

namespace CompanySettings {

std::optional<FederalState> state(const QSqlDatabase &db)
{
    const QString code = Settings::value(db, QLatin1String(Schema::stateKey));
    if (code.isEmpty())
        return std::nullopt;
    const std::optional<FederalState> found = federalStateFromCode(code);
    if (!found)
        throw Failure(QStringLiteral("Das eingetragene Bundesland '%1' gibt es nicht").arg(code));
    return found;
}

FederalState requireState(const QSqlDatabase &db)
{
    const std::optional<FederalState> found = state(db);
    if (!found)
        throw Failure(QStringLiteral("Kein Bundesland eingetragen: ohne seine Feiertage lässt "
                                     "sich kein Soll rechnen"));
    return *found;
}

QString companyName(const QSqlDatabase &db)
{
    return Settings::value(db, QLatin1String(Schema::companyNameKey));
}

QString timeZone(const QSqlDatabase &db)
{
    return QString::fromUtf8(Settings::timeZone(db).id());
}

std::vector<CompanyHoliday> holidays(const QSqlDatabase &db)
{
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select datum, name, halb from betriebsfeiertage order by datum"));
    std::vector<CompanyHoliday> result;
    while (query.next())
        result.push_back({DateTimeValue::toDate(query.value(0).toDouble()),
                          query.value(1).toString(), query.value(2).toBool()});
    return result;
}

std::vector<HolidayOfYear> year(const QSqlDatabase &db, int year)
{
    std::vector<HolidayOfYear> days;
    const std::optional<FederalState> found = state(db);
    if (found) {
        for (const PublicHoliday &holiday : PublicHolidays::inYear(*found, year))
            days.push_back({holiday.date, holiday.name, CompanyCalendar::Holiday::Public, false});
    }
    for (const CompanyHoliday &own : holidays(db)) {
        if (own.date.year() != year)
            continue;
        const bool covered = std::any_of(days.begin(), days.end(), [&](const HolidayOfYear &day) {
            return day.kind == CompanyCalendar::Holiday::Public && day.date == own.date;
        });
        days.push_back(
            {own.date, own.name,
             own.half ? CompanyCalendar::Holiday::CompanyHalf : CompanyCalendar::Holiday::Company,
             covered});
    }
    std::stable_sort(days.begin(), days.end(), [](const HolidayOfYear &a, const HolidayOfYear &b) {
        return a.date < b.date;
    });
    return days;
}

QString HolidayOfYear::kindText(const std::optional<FederalState> &state) const
{
    QString text;
    switch (kind) {
    case CompanyCalendar::Holiday::Public:
        text = state ? QStringLiteral("gesetzlich (%1)").arg(federalStateCode(*state))
                     : QStringLiteral("gesetzlich");
        break;
    case CompanyCalendar::Holiday::CompanyHalf:
        text = QStringLiteral("Betrieb, halber Tag");
        break;
    default:
        text = QStringLiteral("Betrieb");
        break;
    }
    if (coveredByPublic)
        text += QStringLiteral(" (zählt nicht: gesetzlicher Feiertag)");
    return text;
}

} // namespace CompanySettings

CompanyChanges::CompanyChanges(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

std::optional<FederalState> CompanyChanges::setState(FederalState state, const QString &reason)
{
    const QString grund = requireReason(reason);
    std::optional<FederalState> before;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        before = CompanySettings::state(m_db);
        if (before == state)
            throw Failure(QStringLiteral("Das Bundesland ist schon %1").arg(stateText(state)));
        SettledMonths::requireUnsettled(m_db, std::nullopt,
                                        QStringLiteral("das Bundesland %1").arg(stateText(state)));
        Settings::setValue(m_db, QLatin1String(Schema::stateKey), federalStateCode(state));
    });
    return before;
}

QString CompanyChanges::setCompanyName(const QString &name, const QString &reason)
{
    if (name.trimmed().isEmpty())
        throw Failure(QStringLiteral("Der Firmenname ist leer"));
    if (const std::optional<TextProblem> problem
        = Employees::textProblem(name, TextLimits::companyNameLength))
        throw Failure(Employees::problemText(QStringLiteral("Der Firmenname"), name, *problem));
    const QString grund = requireReason(reason);
    QString before;
    AuditTrail::change(m_db, m_context, grund, [&] {
        before = CompanySettings::companyName(m_db);
        if (before == name)
            throw Failure(QStringLiteral("Der Firmenname ist schon '%1'").arg(name));
        Settings::setValue(m_db, QLatin1String(Schema::companyNameKey), name);
    });
    return before;
}

QString CompanyChanges::setTimeZone(const QString &zone, const QString &reason)
{
    Settings::requireKnownTimeZone(zone);
    const QString grund = requireReason(reason);
    QString before;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        before = Settings::value(m_db, QLatin1String(Schema::timeZoneKey));
        // The zone decides the days' bounds and the hours of the nights the clocks change.
        if (before != zone)
            SettledMonths::requireUnsettled(m_db, std::nullopt,
                                            QStringLiteral("die Zeitzone %1").arg(zone));
        Settings::setValue(m_db, QLatin1String(Schema::timeZoneKey), zone);
    });
    return before;
}

void CompanyChanges::addHoliday(const QDate &date, const QString &name, bool half,
                                const QString &reason)
{
    if (!date.isValid())
        throw Failure(QStringLiteral("Der Betriebsfeiertag hat kein gültiges Datum"));
    if (name.trimmed().isEmpty())
        throw Failure(QStringLiteral("Der Betriebsfeiertag braucht einen Namen"));
    if (const std::optional<TextProblem> problem
        = Employees::textProblem(name, TextLimits::holidayNameLength))
        throw Failure(
            Employees::problemText(QStringLiteral("Der Name des Feiertags"), name, *problem));
    const QString grund = requireReason(reason);
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        if (const std::optional<FederalState> state = CompanySettings::state(m_db)) {
            const PublicHolidays holidays(*state, date.year(), date.year());
            if (holidays.isHoliday(date))
                throw Failure(
                    QStringLiteral("%1 ist schon gesetzlicher Feiertag in %2 (%3)")
                        .arg(dayText(date), federalStateName(*state), holidays.nameOn(date)));
        }
        QSqlQuery existing = Database::execute(
            m_db, QStringLiteral("select name from betriebsfeiertage where datum=?"),
            {DateTimeValue::fromDate(date)});
        if (existing.next())
            throw Failure(QStringLiteral("Am %1 ist schon ein Betriebsfeiertag eingetragen (%2)")
                              .arg(dayText(date), existing.value(0).toString()));
        SettledMonths::requireUnsettled(
            m_db, date, QStringLiteral("der Betriebsfeiertag am %1").arg(dayText(date)));
        Database::execute(
            m_db,
            QStringLiteral("insert into betriebsfeiertage (datum, name, halb) values (?, ?, ?)"),
            {DateTimeValue::fromDate(date), name, half});
    });
}

CompanyHoliday CompanyChanges::deleteHoliday(const QDate &date, const QString &reason)
{
    const QString grund = requireReason(reason);
    CompanyHoliday deleted;
    AuditTrail::change(m_db, m_context, grund, [&] {
        OfficeLocks::settledMonths(m_db);
        QSqlQuery existing = Database::execute(
            m_db, QStringLiteral("select name, halb from betriebsfeiertage where datum=?"),
            {DateTimeValue::fromDate(date)});
        if (!existing.next())
            throw Failure(
                QStringLiteral("Am %1 ist kein Betriebsfeiertag eingetragen").arg(dayText(date)));
        deleted = {date, existing.value(0).toString(), existing.value(1).toBool()};
        existing.finish();
        SettledMonths::requireUnsettled(
            m_db, date,
            QStringLiteral("das Löschen des Betriebsfeiertags am %1").arg(dayText(date)));
        Database::execute(m_db, QStringLiteral("delete from betriebsfeiertage where datum=?"),
                          {DateTimeValue::fromDate(date)});
    });
    return deleted;
}
