/*
 * Carries out the office's changes of employees: adding one, renaming, changing the login name,
 * setting or removing the leaving day and changing the personnel number. Every one runs its
 * database work inside AuditTrail::change, with the reason passed through requireReason before
 * that work starts. The shared path for existing employees is change, which takes the
 * settled-months lock, loads the row for update and, when the editor passes what it saw, refuses
 * on any difference before handing the current record to the work. Adding and changing a login
 * name are wrapped in decidedByTheIndex, so a clash with the unique index during the write is
 * reported like a name already taken. The leaving day is stored as the first day away and shown as
 * the last working day, the day before.
 */
#include "office/employees/EmployeeChanges.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/IntegerValue.h"
#include "data/Schema.h"
#include "office/accountdb/PayrollSettings.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/CompanyDay.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/common/SeenAndNow.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

QString dateText(const QDate &date)
{
    return OfficeTime::dateText(date, OfficeTime::DateForm::Weekday);
}

// Shows the stored first day away as its last working day, or "(kein)" when none is set, so both
// sides of a refusal read in words.
QString leavingText(const std::optional<QDate> &day)
{
    return day ? dateText(LastWorkingDay::before(*day)) : QStringLiteral("(kein)");
}

// An empty number shows as "(keine)", so a removed number is visible in the refusal.
QString numberText(const QString &number)
{
    return number.isEmpty() ? QStringLiteral("(keine)") : number;
}

void requireNoProblem(const QString &subject, const QString &text,
                      const std::optional<TextProblem> &problem)
{
    if (problem)
        throw Failure(Employees::problemText(subject, text, *problem));
}

// Runs work, which sets `writing` while its statement stores the login name `logon` for
// employee `except` (none: a new one). The unique index decides between two such changes at
// the same moment. On a server the loser's transaction can say no more; after its rollback
// it is told as if it had come second.
void decidedByTheIndex(const QSqlDatabase &db, const QString &logon, std::optional<int> except,
                       const std::function<void(bool &writing)> &work)
{
    // writing is true only while the storing statement runs; a failure before or after it is
    // rethrown unchanged.
    bool writing = false;
    try {
        work(writing);
    } catch (const Failure &) {
        // The name is checked again once the failed transaction is gone: if another employee now
        // holds it, that check's refusal replaces the index's failure; if it is still free, the
        // original failure goes on.
        if (writing)
            Employees::requireLogonFree(db, logon, except);
        throw;
    }
}

} // namespace

// Empty when no leaving day is stored; otherwise the day before the first day away.
std::optional<QDate> EmployeeRecord::lastWorkingDay() const
{
    if (!ausgetretenAb)
        return std::nullopt;
    return LastWorkingDay::before(*ausgetretenAb);
}

namespace LastWorkingDay {

// The inverse of firstDayAway: a first day away on the 1st of a month gives the last day of the
// month before.
QDate before(const QDate &firstDayAway)
{
    return firstDayAway.addDays(-1);
}

QDate firstDayAway(const QDate &lastWorkingDay)
{
    return lastWorkingDay.addDays(1);
}

QString text(const QDate &firstDayAway)
{
    return QStringLiteral("letzter Arbeitstag %1").arg(dateText(before(firstDayAway)));
}

// The form with the article, for refusals that name the leaving day inside a sentence.
QString withArticle(const QDate &firstDayAway)
{
    return QStringLiteral("der letzte Arbeitstag %1").arg(dateText(before(firstDayAway)));
}

} // namespace LastWorkingDay

// Compares every field, the ID included, so records of two employees never count as equal.
bool operator==(const EmployeeRecord &a, const EmployeeRecord &b)
{
    return a.employee.id == b.employee.id && a.employee.vorname == b.employee.vorname
        && a.employee.nachname == b.employee.nachname && a.employee.logon == b.employee.logon
        && a.ausgetretenAb == b.ausgetretenAb && a.personalnummer == b.personalnummer;
}

namespace EmployeeRecords {

namespace {

// The first four columns come in the order Employees::fromQuery reads, the leaving day is column 4
// and the number column 5; rest follows the table name unchanged, so it brings its own leading
// blank.
QSqlQuery select(const QSqlDatabase &db, const QString &rest, const QVariantList &bindings)
{
    return Database::execute(db,
                             QStringLiteral("select id, vorname, nachname, logon, %1, "
                                            "personalnummer from mitarbeiter%2")
                                 .arg(QLatin1String(Schema::leftFromColumn), rest),
                             bindings);
}

EmployeeRecord fromQuery(const QSqlQuery &query)
{
    EmployeeRecord record {Employees::fromQuery(query), std::nullopt};
    // A null leaving day leaves ausgetretenAb empty; a stored one is a date-time value reduced to
    // its date.
    if (!query.isNull(4))
        record.ausgetretenAb = DateTimeValue::toDate(query.value(4).toDouble());
    record.personalnummer = query.value(5).toString();
    return record;
}

} // namespace

QVector<EmployeeRecord> all(const QSqlDatabase &db)
{
    QSqlQuery query = select(db, QStringLiteral(" order by id"), {});
    QVector<EmployeeRecord> records;
    while (query.next())
        records.append(fromQuery(query));
    return records;
}

std::optional<EmployeeRecord> find(const QSqlDatabase &db, int id, bool forChange)
{
    // SQLite locks the whole file at the first write of the transaction instead.
    const QString lock = forChange && Database::engineOf(db) == Database::Engine::PostgreSQL
        ? QStringLiteral(" for update")
        : QString();
    // The lock clause must follow the where clause, so it is appended to rest.
    QSqlQuery query = select(db, QStringLiteral(" where id=?") + lock, {id});
    if (!query.next())
        return std::nullopt;
    return fromQuery(query);
}

EmployeeRecord load(const QSqlDatabase &db, int id, bool forChange)
{
    const std::optional<EmployeeRecord> record = find(db, id, forChange);
    // Unlike find, a missing employee is a refusal that names the ID.
    if (!record)
        throw Failure(QStringLiteral("Es gibt keinen Mitarbeiter mit der ID %1").arg(id));
    return *record;
}

} // namespace EmployeeRecords

EmployeeChanges::EmployeeChanges(const QSqlDatabase &db, ChangeContext context)
    : m_db(db)
    , m_context(std::move(context))
{
}

QString EmployeeChanges::addedReason()
{
    return QStringLiteral("Neu eingetragen");
}

int EmployeeChanges::add(const QString &vorname, const QString &nachname, const QString &logon,
                         const QString &reason, const QString &personalnummer)
{
    // Names, login name and reason are checked before AuditTrail::change begins, so refused input
    // reaches no database work.
    requireNoProblem(QStringLiteral("Der Anmeldename"), logon, Employees::logonProblem(logon));
    requireNoProblem(QStringLiteral("Der Vorname"), vorname, Employees::nameProblem(vorname));
    requireNoProblem(QStringLiteral("Der Nachname"), nachname, Employees::nameProblem(nachname));
    const QString grund = requireReason(reason);
    int id = 0;
    decidedByTheIndex(m_db, logon, std::nullopt, [&](bool &writing) {
        AuditTrail::change(m_db, m_context, grund, [&] {
            // A number is checked only when one is given; that check also takes the settled-months
            // lock.
            if (!personalnummer.isEmpty())
                requireNumberFree(personalnummer, std::nullopt);
            // The check in advance gives the usual refusal when the name is taken; two adds at the
            // same moment can both pass it, and then the index decides.
            Employees::requireLogonFree(m_db, logon);
            writing = true;
            // An empty number is stored as SQL null, not as empty text.
            QSqlQuery inserted = Database::execute(
                m_db,
                QStringLiteral("insert into mitarbeiter (vorname, nachname, logon, "
                               "personalnummer) values (?, ?, ?, ?) returning id"),
                {vorname, nachname, logon,
                 personalnummer.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                          : QVariant(personalnummer)});
            writing = false;
            // An insert that returns no ID is refused, so the method never returns 0 as an ID.
            if (!inserted.next())
                throw Failure(QStringLiteral("Der neue Mitarbeiter '%1' ist nicht wiederzufinden")
                                  .arg(logon));
            id = IntegerValue::toInt32(inserted.value(0), QStringLiteral("id"));
        });
    });
    return id;
}

void EmployeeChanges::change(int id, const QString &reason,
                             const std::optional<EmployeeRecord> &seen,
                             const std::function<void(const EmployeeRecord &)> &work)
{
    const QString grund = requireReason(reason);
    AuditTrail::change(m_db, m_context, grund, [&] {
        // Before the employee's row: a leaving day may change a month that payroll closes.
        OfficeLocks::settledMonths(m_db);
        // Without what the editor saw, the current row is locked and handed on without comparing.
        if (!seen) {
            work(EmployeeRecords::load(m_db, id, true));
            return;
        }
        SeenAndNow employee(QStringLiteral("Mitarbeiter %1").arg(id));
        // Read for update, so nobody else changes the row between this comparison and the work's
        // update.
        const std::optional<EmployeeRecord> now = EmployeeRecords::find(m_db, id, true);
        // refuseGone never returns, so now is set from here on.
        if (!now)
            employee.refuseGone();
        // Quotes make a name that is empty or has blanks at its ends visible in the refusal.
        const auto quoted = [](const QString &text) { return QStringLiteral("'%1'").arg(text); };
        employee.compare("Vorname", quoted(seen->employee.vorname), quoted(now->employee.vorname));
        employee.compare("Nachname", quoted(seen->employee.nachname),
                         quoted(now->employee.nachname));
        employee.compare("Anmeldename", quoted(seen->employee.logon), quoted(now->employee.logon));
        // Leaving days are compared as the last working day people saw, so an empty and a set day
        // differ in words too.
        employee.compare("letzter Arbeitstag", leavingText(seen->ausgetretenAb),
                         leavingText(now->ausgetretenAb));
        employee.compare("Personalnummer", numberText(seen->personalnummer),
                         numberText(now->personalnummer));
        // All differences are refused together before work runs, so a stale editor writes nothing.
        employee.refuseIfChanged();
        work(*now);
    });
}

void EmployeeChanges::rename(int id, const std::optional<QString> &vorname,
                             const std::optional<QString> &nachname, const QString &reason,
                             const std::optional<EmployeeRecord> &seen)
{
    // A rename with neither part given is refused before any database work.
    if (!vorname && !nachname)
        throw Failure(QStringLiteral("Weder ein neuer Vorname noch ein neuer Nachname"));
    if (vorname)
        requireNoProblem(QStringLiteral("Der Vorname"), *vorname, Employees::nameProblem(*vorname));
    if (nachname)
        requireNoProblem(QStringLiteral("Der Nachname"), *nachname,
                         Employees::nameProblem(*nachname));
    change(id, reason, seen, [&](const EmployeeRecord &now) {
        // A part not given keeps its current value; the login name is kept as it is.
        const Employee renamed {id, vorname.value_or(now.employee.vorname),
                                nachname.value_or(now.employee.nachname), now.employee.logon};
        // Refuses a rename that changes nothing, such as a first name given equal to the current
        // one with no last name given.
        if (renamed.vorname == now.employee.vorname && renamed.nachname == now.employee.nachname)
            throw Failure(
                QStringLiteral("Mitarbeiter %1 heißt schon %2").arg(id).arg(now.employee.name()));
        Database::execute(m_db,
                          QStringLiteral("update mitarbeiter set vorname=?, nachname=? where id=?"),
                          {renamed.vorname, renamed.nachname, id});
    });
}

void EmployeeChanges::changeLogon(int id, const QString &logon, const QString &reason,
                                  const std::optional<EmployeeRecord> &seen)
{
    requireNoProblem(QStringLiteral("Der Anmeldename"), logon, Employees::logonProblem(logon));
    // The wrapper lies outside change, so its catch runs after the audited transaction has been
    // left, and it can check the name anew.
    decidedByTheIndex(m_db, logon, id, [&](bool &writing) {
        change(id, reason, seen, [&](const EmployeeRecord &now) {
            if (now.employee.logon == logon)
                throw Failure(QStringLiteral("%1 hat den Anmeldenamen '%2' schon")
                                  .arg(now.employee.name(), logon));
            // The employee's own ID is excepted, so only another holder of the name refuses.
            Employees::requireLogonFree(m_db, logon, id);
            writing = true;
            Database::execute(m_db, QStringLiteral("update mitarbeiter set logon=? where id=?"),
                              {logon, id});
            writing = false;
        });
    });
}

// from is the new first day away; an empty one removes the leaving day.
void EmployeeChanges::leave(int id, const std::optional<QDate> &from, const QString &reason,
                            const std::optional<EmployeeRecord> &seen)
{
    change(id, reason, seen, [&](const EmployeeRecord &now) {
        // Refuses a change to the same value, including the removal of a leaving day that is not
        // set.
        if (now.ausgetretenAb == from)
            throw Failure(from ? QStringLiteral("Für %1 ist schon %2 eingetragen")
                                     .arg(now.employee.name(), LastWorkingDay::withArticle(*from))
                               : QStringLiteral("Für %1 ist kein Austritt eingetragen")
                                     .arg(now.employee.name()));
        // The days from the earlier of the two leaving days on leave or join the account.
        const QDate changed = from && now.ausgetretenAb ? std::min(*from, *now.ausgetretenAb)
            : from                                      ? *from
                                                        : *now.ausgetretenAb;
        // The text names the change in the refusal: the new last working day, or the lifting of
        // the old one.
        SettledMonths::requireUnsettled(
            m_db, changed,
            from ? LastWorkingDay::withArticle(*from)
                 : QStringLiteral("das Aufheben des Austritts nach dem letzten Arbeitstag %1")
                       .arg(dateText(LastWorkingDay::before(*now.ausgetretenAb))));
        if (from) {
            // A record on or after the leaving day would be one the clock could never have
            // booked; no office change adds one meanwhile.
            OfficeLocks::employee(m_db, id);
            // Any record that arrives on or after the start of the first day away is refused; the
            // earliest is named by its date and ID.
            QSqlQuery later = Database::execute(
                m_db,
                QStringLiteral("select id, zeitkommt from zeiten where maid=? and zeitkommt>=? "
                               "order by zeitkommt, id"),
                {id, DateTimeValue::fromDate(*from)});
            if (later.next())
                throw Failure(QStringLiteral("%1 hat einen Datensatz am %2 (ID %3); %4 passt "
                                             "nicht dazu")
                                  .arg(now.employee.name(),
                                       dateText(DateTimeValue::toDate(later.value(1).toDouble())))
                                  .arg(later.value(0).toLongLong())
                                  .arg(LastWorkingDay::withArticle(*from)));
        }
        // Employed again, or longer: the number must not have gone to another meanwhile.
        if (!now.personalnummer.isEmpty()
            && (!from || (now.ausgetretenAb && *from > *now.ausgetretenAb)))
            requireNumberFree(now.personalnummer, id);
        // Removing the leaving day stores SQL null.
        Database::execute(m_db,
                          QStringLiteral("update mitarbeiter set %1=? where id=?")
                              .arg(QLatin1String(Schema::leftFromColumn)),
                          {from ? QVariant(DateTimeValue::fromDate(*from))
                                : QVariant(QMetaType::fromType<double>()),
                           id});
    });
}

void EmployeeChanges::requireNumberFree(const QString &personalnummer, std::optional<int> except)
{
    // The number's form is checked first, with the DATEV digit count when DATEV is set up and
    // without one otherwise.
    const PayrollSettings::Values settings = PayrollSettings::load(m_db);
    if (const std::optional<QString> problem = PersonnelNumbers::problem(
            personalnummer,
            settings.datevSetUp() ? std::optional<int>(PayrollSettings::datevPersonnelDigits)
                                  : std::nullopt))
        throw Failure(settings.datevSetUp() ? *problem
                              + QStringLiteral(" (Berater- und Mandantennummer sind eingetragen)")
                                            : *problem);
    // Every change of a number or a leaving day holds this lock: two of them never both pass
    // the check below. The unique index holds the same for those without a leaving day on
    // its own, also against a change by hand.
    OfficeLocks::settledMonths(m_db);
    // A holder still counts while no leaving day is set or while the first day away lies after
    // today: a leaver whose first day away is tomorrow holds the number, one whose first day away
    // is today no longer does.
    const QDate today = CompanyDay::today(m_db, m_context);
    QSqlQuery holders = Database::execute(
        m_db,
        QStringLiteral("select id, vorname, nachname, logon, %1 from mitarbeiter where "
                       "personalnummer=? and id<>? and (%1 is null or %1>?) order by id")
            .arg(QLatin1String(Schema::leftFromColumn)),
        {personalnummer, except.value_or(0), DateTimeValue::fromDate(today)});
    if (holders.next()) {
        const Employee holder = Employees::fromQuery(holders);
        // A holder without a leaving day is refused as holding the number; one who is leaving is
        // named with the last working day.
        throw Failure(holders.isNull(4)
                          ? QStringLiteral("Die Personalnummer %1 hat schon %2 (%3)")
                                .arg(personalnummer, holder.name(), holder.logon)
                          : QStringLiteral("Die Personalnummer %1 hat noch %2 (%3) bis zum letzten "
                                           "Arbeitstag %4")
                                .arg(personalnummer, holder.name(), holder.logon,
                                     dateText(LastWorkingDay::before(
                                         DateTimeValue::toDate(holders.value(4).toDouble())))));
    }
}

void EmployeeChanges::changeNumber(int id, const QString &personalnummer, const QString &reason,
                                   const std::optional<EmployeeRecord> &seen)
{
    change(id, reason, seen, [&](const EmployeeRecord &now) {
        // Refuses setting the number already held, and removing a number where none is set.
        if (now.personalnummer == personalnummer)
            throw Failure(
                personalnummer.isEmpty()
                    ? QStringLiteral("%1 hat keine Personalnummer").arg(now.employee.name())
                    : QStringLiteral("%1 hat die Personalnummer %2 schon")
                          .arg(now.employee.name(), personalnummer));
        // Removing a number needs no check; only a new number must be free and well formed.
        if (!personalnummer.isEmpty())
            requireNumberFree(personalnummer, id);
        // An empty number removes it by storing SQL null.
        Database::execute(m_db,
                          QStringLiteral("update mitarbeiter set personalnummer=? where id=?"),
                          {personalnummer.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                    : QVariant(personalnummer),
                           id});
    });
}
