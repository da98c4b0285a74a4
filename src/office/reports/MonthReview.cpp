/*
 * Builds the month-end review and turns its notes into text. build splits the employees into those
 * who can count in the month's account and those who left by its first day, computes the account
 * book for the first group for this one month, and turns each account day's flags into notes
 * through dayNotes. It then adds future departures, Soll without hours and undecided correction
 * requests, and reads the records of those who left straight from zeiten. Per employee, addOnce
 * keeps at most one note per kind and day, and inOrder sorts the notes once all are in; the
 * entries follow the name order of Employees::all. The text members only read the built data.
 */
#include "office/reports/MonthReview.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "office/account/WorkedTime.h"
#include "office/accountdb/AccountBook.h"
#include "office/accountdb/SettledMonths.h"
#include "office/common/OfficeTime.h"
#include "office/records/ZeitenRecord.h"
#include "office/requests/Requests.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <map>

namespace {

using Kind = ReviewNote::Kind;

// "02.03.", "02.03. und 03.03.", "02.03., 03.03. und 04.03.".
QString daysText(const std::vector<QDate> &days)
{
    // Needs at least one day, since takeLast on an empty list is not allowed; shortText only calls
    // it for a kind that has days. Three days give "02.03., 03.03. und 04.03.": the first two are
    // joined by commas and the last is added with "und".
    QStringList texts;
    for (const QDate &day : days)
        texts << OfficeTime::dateText(day, OfficeTime::DateForm::DayMonth);
    const QString last = texts.takeLast();
    return texts.isEmpty()
        ? last
        : QStringLiteral("%1 und %2").arg(texts.join(QStringLiteral(", ")), last);
}

// Notes in short: each kind once, in the order of the kinds, with its days.
QString shortText(const std::vector<ReviewNote> &notes)
{
    // A std::map sorts by the enum's value, so the parts follow the order of the kinds.
    // byKind[note.kind] creates the kind's entry even for a note without a date, so a whole-month
    // kind still shows, as its label alone.
    std::map<Kind, std::vector<QDate>> byKind;
    for (const ReviewNote &note : notes) {
        std::vector<QDate> &days = byKind[note.kind];
        if (note.date.isValid())
            days.push_back(note.date);
    }
    QStringList parts;
    for (const auto &[kind, days] : byKind) {
        // The days come in the order of the notes, which need not be by date, so a sorted copy is
        // listed.
        std::vector<QDate> sorted = days;
        std::sort(sorted.begin(), sorted.end());
        parts << (sorted.empty()
                      ? ReviewNote::label(kind)
                      : QStringLiteral("%1 %2").arg(daysText(sorted), ReviewNote::label(kind)));
    }
    return parts.join(QStringLiteral(", "));
}

// Notes without a date (the whole month) come first, then by day, then by kind within a day; this
// matches the order ReviewEntry::notes promises.
bool inOrder(const ReviewNote &a, const ReviewNote &b)
{
    if (a.date.isValid() != b.date.isValid())
        return !a.date.isValid();
    if (a.date != b.date)
        return a.date < b.date;
    return a.kind < b.kind;
}

// The notes the account's figures of a day give. `running`: an account runs in the month.
void dayNotes(const AccountDay &day, bool running, const QDate &today,
              std::vector<ReviewNote> &notes)
{
    // Every note made here carries the account day's date; amount is only passed for the kinds
    // whose text shows a duration.
    const auto note = [&](Kind kind, qint64 amount = 0) {
        notes.push_back({kind, day.date, amount});
    };
    const auto flagged = [&](int flag) { return (day.flags & flag) != 0; };
    if (flagged(AccountDay::RecordOpen))
        note(Kind::RecordOpen);
    if (flagged(AccountDay::RecordTooLong))
        note(Kind::RecordTooLong);
    // Without a running account, any record of the day is a RecordsWithoutAccount note, one of the
    // kinds that block payroll.
    if (!running && day.records > 0)
        note(Kind::RecordsWithoutAccount);
    // A day of today or later may still get its records.
    if (running && day.inAccount && day.soll > 0 && day.records == 0 && day.absenceCount == 0
        && day.date < today)
        note(Kind::DayWithoutRecord);
    if (flagged(AccountDay::RecordsOverlap))
        note(Kind::RecordsOverlap);
    // lawWorked's seconds become the amount that text() shows as "(10:30 Std gearbeitet)". A rest
    // without a known length gives 0.
    if (flagged(AccountDay::Over10Hours))
        note(Kind::Over10Hours, day.lawWorked());
    if (flagged(AccountDay::RestUnder11Hours))
        note(Kind::RestUnder11Hours, day.restSeconds.value_or(0));
    if (flagged(AccountDay::AbsenceWithBookings))
        note(Kind::AbsenceWithBookings);
    if (flagged(AccountDay::OverlappingAbsences))
        note(Kind::OverlappingAbsences);
    // Without an account in the month its records are named as such already.
    if (running && flagged(AccountDay::RecordsBeforeStart))
        note(Kind::RecordsBeforeStart);
    if (flagged(AccountDay::RecordsAfterLeaving))
        note(Kind::RecordsAfterLeaving);
}

// Adds a note of a day unless the day has one of its kind already.
void addOnce(std::vector<ReviewNote> &notes, const ReviewNote &note)
{
    // operator== compares kind and date only, so a second note of the same day and kind is dropped
    // even if its amount differs.
    if (std::find(notes.begin(), notes.end(), note) == notes.end())
        notes.push_back(note);
}

} // namespace

bool ReviewNote::blocksPayroll() const
{
    // These four kinds mean a record's time is missing or unusable in the figures; every other
    // kind only informs.
    switch (kind) {
    case Kind::RecordOpen:
    case Kind::RecordTooLong:
    case Kind::DepartureInFuture:
    case Kind::RecordsWithoutAccount:
        return true;
    default:
        return false;
    }
}

QString ReviewNote::label(Kind kind)
{
    switch (kind) {
    case Kind::SollWithoutHours:
        return QStringLiteral("Soll ohne Stunden");
    case Kind::CorrectionAsked:
        return QStringLiteral("Korrektur beantragt, nicht entschieden");
    case Kind::RecordOpen:
        return QStringLiteral("Datensatz offen");
    case Kind::RecordTooLong:
        return QStringLiteral("Gehen über 24 Std nach dem Kommen");
    case Kind::DepartureInFuture:
        return QStringLiteral("Gehen in der Zukunft");
    case Kind::RecordsWithoutAccount:
        return QStringLiteral("Buchungen ohne Arbeitszeitkonto");
    case Kind::DayWithoutRecord:
        return QStringLiteral("ohne Buchung und Abwesenheit");
    case Kind::RecordsOverlap:
        return QStringLiteral("Buchungen überschneiden sich");
    case Kind::Over10Hours:
        return QStringLiteral("über 10 Std");
    case Kind::RestUnder11Hours:
        return QStringLiteral("Ruhezeit unter 11 Std");
    case Kind::AbsenceWithBookings:
        return QStringLiteral("Abwesenheit und Buchungen");
    case Kind::OverlappingAbsences:
        return QStringLiteral("Abwesenheiten überschneiden sich");
    case Kind::RecordsBeforeStart:
        return QStringLiteral("Buchungen vor Kontobeginn");
    case Kind::RecordsAfterLeaving:
        return QStringLiteral("Buchungen nach Austritt");
    }
    // Reached only by a value outside the listed kinds, which gets an empty label.
    return QString();
}

QString ReviewNote::text() const
{
    // The amount is read as seconds; only Over10Hours and RestUnder11Hours put it into their text.
    const QString hours = OfficeTime::hoursMinutesOfSeconds(amount);
    switch (kind) {
    case Kind::Over10Hours:
        return QStringLiteral("über 10 Std (%1 Std gearbeitet)").arg(hours);
    case Kind::RestUnder11Hours:
        return QStringLiteral("Ruhezeit unter 11 Std (%1 Std)").arg(hours);
    case Kind::RecordTooLong:
        return QStringLiteral("Gehen über 24 Std nach dem Kommen (nicht gezählt)");
    case Kind::RecordsOverlap:
        return QStringLiteral("Buchungen überschneiden sich (einmal gezählt)");
    case Kind::RecordsBeforeStart:
        return QStringLiteral("Buchungen vor Kontobeginn (nicht gezählt)");
    case Kind::RecordsAfterLeaving:
        return QStringLiteral("Buchungen nach Austritt (nicht gezählt)");
    default:
        return label(kind);
    }
}

QString ReviewEntry::who() const
{
    return QStringLiteral("%1 (%2)").arg(employee.employee.name(), employee.employee.logon);
}

QString ReviewEntry::shortText() const
{
    // The leading :: calls the file's free shortText over the notes, not this member.
    return notes.empty() ? QString() : QStringLiteral("%1: %2").arg(who(), ::shortText(notes));
}

int MonthReviewData::noteCount() const
{
    int count = 0;
    for (const ReviewEntry &entry : employees)
        count += static_cast<int>(entry.notes.size());
    return count;
}

int MonthReviewData::blockingCount() const
{
    int count = 0;
    for (const ReviewEntry &entry : employees)
        count += static_cast<int>(
            std::count_if(entry.notes.begin(), entry.notes.end(),
                          [](const ReviewNote &note) { return note.blocksPayroll(); }));
    return count;
}

QString MonthReviewData::title() const
{
    QString title = QStringLiteral("Monatsabschluss %1").arg(OfficeTime::monthTitle(month));
    // A settled month says so even if it is the running one; otherwise the month whose first day
    // matches today's month is marked running up to today.
    if (settled)
        title += QStringLiteral(" (abgerechnet)");
    else if (month == QDate(today.year(), today.month(), 1))
        title += QStringLiteral(" (laufend, bis %1)")
                     .arg(OfficeTime::dateText(today, OfficeTime::DateForm::Weekday));
    return title;
}

QString MonthReviewData::summary() const
{
    const int notes = noteCount();
    if (notes == 0)
        return QStringLiteral("Keine Hinweise");
    // Counts only the employees who have at least one note, for "bei 2 Mitarbeitern".
    const qint64 with
        = std::count_if(employees.begin(), employees.end(),
                        [](const ReviewEntry &entry) { return !entry.notes.empty(); });
    QString text = QStringLiteral("%1 bei %2")
                       .arg(OfficeTime::counted(notes, QStringLiteral("Hinweis"),
                                                QStringLiteral("Hinweise")),
                            OfficeTime::counted(with, QStringLiteral("Mitarbeiter"),
                                                QStringLiteral("Mitarbeitern")));
    const int blocking = blockingCount();
    // The verb follows the count: one blocking note "verhindert", more "verhindern".
    if (blocking > 0)
        text += QStringLiteral(", %1 davon %2 die Lohnabrechnung")
                    .arg(blocking)
                    .arg(blocking == 1 ? QStringLiteral("verhindert")
                                       : QStringLiteral("verhindern"));
    return text;
}

QSet<QString> MonthReviewData::noteKeys() const
{
    QSet<QString> keys;
    for (const ReviewEntry &entry : employees) {
        for (const ReviewNote &note : entry.notes)
            keys.insert(MonthReview::noteKey(entry.employee.employee.id, note));
    }
    return keys;
}

QString MonthReviewData::shortText(
    int most, const std::function<bool(const ReviewEntry &, const ReviewNote &)> &which) const
{
    QStringList parts;
    int shown = 0;
    int more = 0;
    for (const ReviewEntry &entry : employees) {
        std::vector<ReviewNote> chosen;
        for (const ReviewNote &note : entry.notes) {
            if (which && !which(entry, note))
                continue;
            // most caps the notes over all employees together, not per employee; notes that
            // `which` rejects are neither shown nor counted in `more`.
            if (shown < most) {
                chosen.push_back(note);
                ++shown;
            } else {
                ++more;
            }
        }
        if (!chosen.empty())
            parts << QStringLiteral("%1: %2").arg(entry.who(), ::shortText(chosen));
    }
    QString text = parts.join(QStringLiteral("; "));
    if (more > 0)
        text += QStringLiteral(" und %1").arg(OfficeTime::counted(
            more, QStringLiteral("weiterer Hinweis"), QStringLiteral("weitere Hinweise")));
    return text;
}

namespace MonthReview {

QString noteKey(int employeeId, const ReviewNote &note)
{
    // The kind goes in as its enum value, so reordering Kind changes every key. A whole-month note
    // has no date and ends in an empty field, e.g. "7|0|" for employee 7's SollWithoutHours.
    return QStringLiteral("%1|%2|%3")
        .arg(employeeId)
        .arg(static_cast<int>(note.kind))
        .arg(note.date.isValid() ? note.date.toString(Qt::ISODate) : QString());
}

MonthReviewData build(const QSqlDatabase &db, const QDate &month, double now)
{
    MonthReviewData data;
    // The month is taken from its first day; last is its final day, used for every range check
    // below.
    data.month = QDate(month.year(), month.month(), 1);
    data.today = DateTimeValue::toDate(now);
    const QDate last = data.month.addMonths(1).addDays(-1);

    // Those who left before the month count in no account of it; their records in it are
    // read alone, which spares reading all their years.
    QVector<EmployeeRecord> counted;
    QHash<int, EmployeeRecord> left;
    for (const EmployeeRecord &employee : EmployeeRecords::all(db)) {
        // Someone whose leaving day falls on the month's first day or earlier goes into left and
        // never reaches the account book.
        if (!employee.ausgetretenAb || *employee.ausgetretenAb > data.month)
            counted.append(employee);
        else
            left.insert(employee.employee.id, employee);
    }
    // The running month counts to today, as the account does: mid-month nobody is behind by
    // the days still to come.
    const AccountBook book
        = AccountBook::compute(db, counted, data.month, data.month, Account::Detail::Days,
                               data.today, AccountBook::YearRows::Left);

    // The corrections the employees asked for in the month and the office has not decided.
    QMultiHash<int, QDate> asked;
    for (const CorrectionRequest &request : Requests::openInMonth(db, data.month)) {
        // A request's day comes from its start, else from its end. A day outside the month, or
        // none at all, is stored invalid, so the note becomes a whole-month one and is listed
        // first.
        const std::optional<QDateTime> &when = request.from ? request.from : request.to;
        const QDate day = when ? when->date() : QDate();
        asked.insert(request.employeeId, day >= data.month && day <= last ? day : QDate());
    }

    std::vector<ReviewEntry> entries;
    for (const EmployeeAccountOf &of : book.employees) {
        ReviewEntry entry {of.employee, std::nullopt, {}};
        // The account must have started by the month's last day; months.front() is then the single
        // month computed above.
        const bool running = of.hasAccount() && *of.account.start <= last;
        if (running)
            entry.month = of.account.months.front();
        qint64 sollGoneBy = 0;
        for (const AccountDay &day : of.account.days) {
            dayNotes(day, running, data.today, entry.notes);
            // Only days in the account before today add their Soll. A month whose Soll so far is
            // positive while its Ist is zero gets SollWithoutHours below.
            if (day.inAccount && day.date < data.today)
                sollGoneBy += day.soll;
        }
        // A departure more than 24 hours after its arrival is left out here, since dayNotes
        // already notes it as RecordTooLong. addOnce turns several future departures on one day
        // into a single note.
        for (const WorkRecord &record : of.input.records) {
            const QDate day = DateTimeValue::toDate(record.arrival);
            if (day >= data.month && day <= last && record.departure
                && !WorkedTime::tooLong(record.arrival, *record.departure)
                && WorkedTime::endsAfter(*record.departure, now))
                addOnce(entry.notes, {Kind::DepartureInFuture, day, 0});
        }
        if (running && sollGoneBy > 0 && entry.month->ist == 0)
            entry.notes.push_back({Kind::SollWithoutHours, QDate(), 0});
        for (const QDate &day : asked.values(of.employee.employee.id))
            addOnce(entry.notes, {Kind::CorrectionAsked, day, 0});
        // An employee with neither a running account nor any note is left out of the review.
        if (running || !entry.notes.empty())
            entries.push_back(std::move(entry));
    }

    if (!left.isEmpty()) {
        // The bindings must follow the placeholders: the two day bounds first, zeitkommt from the
        // first day up to the next month's first day, then one "?" and one ID per employee who
        // left.
        QVariantList bindings {DateTimeValue::fromDate(data.month),
                               DateTimeValue::fromDate(last.addDays(1))};
        QStringList marks;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            bindings << it.key();
            marks << QStringLiteral("?");
        }
        QSqlQuery query = Database::execute(
            db,
            QStringLiteral("select %1 from zeiten where zeitkommt>=? and zeitkommt<? and maid in "
                           "(%2) order by maid, zeitkommt")
                .arg(ZeitenRecords::columns(), marks.join(QLatin1Char(','))),
            bindings);
        // Maps each maid to its entry's index, not a reference, because push_back may move the
        // entries. Only those who left and have records in the month get an entry.
        QHash<int, std::size_t> at;
        while (query.next()) {
            const ZeitenRecord record = ZeitenRecords::fromQuery(query);
            if (!at.contains(record.maid)) {
                at.insert(record.maid, entries.size());
                entries.push_back({left.value(record.maid), std::nullopt, {}});
            }
            std::vector<ReviewNote> &notes = entries[at.value(record.maid)].notes;
            const QDate day = DateTimeValue::toDate(record.zeitkommt);
            // Every record of someone who left gets RecordsAfterLeaving. Open, too long and future
            // departure are checked in that order, and each record adds at most one of the three.
            addOnce(notes, {Kind::RecordsAfterLeaving, day, 0});
            if (record.open())
                addOnce(notes, {Kind::RecordOpen, day, 0});
            else if (record.zeitgeht && WorkedTime::tooLong(record.zeitkommt, *record.zeitgeht))
                addOnce(notes, {Kind::RecordTooLong, day, 0});
            else if (record.zeitgeht && WorkedTime::endsAfter(*record.zeitgeht, now))
                addOnce(notes, {Kind::DepartureInFuture, day, 0});
        }
    }

    // The notes are sorted only now, because corrections and the records of those who left were
    // appended after the day notes.
    for (ReviewEntry &entry : entries)
        std::sort(entry.notes.begin(), entry.notes.end(), inOrder);
    // By name, as the office looks people up.
    QHash<int, int> rank;
    // The rank is the position in Employees::all. An ID that is missing from that list gets 0 and
    // sorts with the first; stable_sort keeps the earlier order among equal ranks.
    const QVector<Employee> byName = Employees::all(db);
    for (int i = 0; i < byName.size(); ++i)
        rank.insert(byName.at(i).id, i);
    std::stable_sort(
        entries.begin(), entries.end(), [&](const ReviewEntry &a, const ReviewEntry &b) {
            return rank.value(a.employee.employee.id) < rank.value(b.employee.employee.id);
        });
    data.employees = std::move(entries);
    const QVector<SettledMonth> settled = SettledMonths::all(db);
    // The month counts as settled if any settled month equals its first day.
    data.settled = std::any_of(settled.cbegin(), settled.cend(),
                               [&](const SettledMonth &s) { return s.month == data.month; });
    return data;
}

} // namespace MonthReview
