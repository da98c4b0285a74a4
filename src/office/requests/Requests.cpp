/*
 * Keeps employees' correction requests in the antraege table and carries them from asking to a
 * decision. ask checks a request as far as the employee can see it, then inserts it. On PostgreSQL
 * the insert goes through the server function meine.antrag, and otherwise straight into the table
 * inside a transaction. Every listing goes through select and fromRow, which share the columns
 * list. accept makes the change through Addition, Closing, Correction or AccountChanges, then
 * marks the request accepted; decline marks it declined with a required reason.
 */
#include "office/requests/Requests.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/Schema.h"
#include "data/TextLimits.h"
#include "data/WallClock.h"
#include "office/account/AccountInput.h"
#include "office/accountdb/AccountSettings.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/ChangeChecks.h"
#include "office/common/OfficeTime.h"
#include "office/records/Addition.h"
#include "office/records/Closing.h"
#include "office/records/Correction.h"

#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

namespace {

using Kind = CorrectionRequest::Kind;
using State = CorrectionRequest::State;

// As Antraege.Art and Status store them.
const struct
{
    Kind kind;
    const char *stored;
} kindNames[] = {
    {Kind::MissingArrival, "Kommen"},
    {Kind::MissingDeparture, "Gehen"},
    {Kind::WrongTime, "Zeit"},
    {Kind::Absence, "Abwesenheit"},
};

// Linear search of kindNames; a kind missing from the table yields an empty string.
QString storedKind(Kind kind)
{
    for (const auto &name : kindNames) {
        if (name.kind == kind)
            return QLatin1String(name.stored);
    }
    return {};
}

// Reverse of storedKind, exact and case-sensitive. An unknown word throws, and since fromRow calls
// this, one bad row makes the whole select fail.
Kind kindOf(const QString &stored)
{
    for (const auto &name : kindNames) {
        if (stored == QLatin1String(name.stored))
            return name.kind;
    }
    throw Failure(QStringLiteral("Unbekannte Antragsart '%1'").arg(stored));
}

// Only the two decided words are recognised; "offen" and any other text read as Open.
State stateOf(const QString &stored)
{
    if (stored == QLatin1String("angenommen"))
        return State::Accepted;
    if (stored == QLatin1String("abgelehnt"))
        return State::Declined;
    return State::Open;
}

double wallValue(const QDateTime &time)
{
    return DateTimeValue::fromDateTime(time);
}

// For the gestellt and entschieden columns. A null value becomes an invalid QDateTime; otherwise
// the number is converted and marked as UTC, since ask and decide write these columns through
// WallClock::utcValue.
QDateTime utcMoment(const QVariant &value)
{
    if (value.isNull())
        return {};
    QDateTime moment = DateTimeValue::toDateTime(value.toDouble());
    moment.setTimeSpec(Qt::UTC);
    return moment;
}

// This order fixes the indices fromRow reads, 0 for id through 12 for begruendung; a change to one
// needs the same change in the other.
const QString columns = QStringLiteral(
    "id, maid, art, datensatzid, von, bis, abwesenheitsart, text, gestellt, status, "
    "entschiedenvon, entschieden, begruendung");

// von and bis are read back as wall times without a UTC mark, unlike gestellt and entschieden;
// recordId, from and to stay unset when their columns are null.
CorrectionRequest fromRow(const QSqlQuery &query)
{
    CorrectionRequest request;
    request.id = query.value(0).toInt();
    request.employeeId = query.value(1).toInt();
    request.kind = kindOf(query.value(2).toString());
    if (!query.isNull(3))
        request.recordId = query.value(3).toInt();
    if (!query.isNull(4))
        request.from = DateTimeValue::toDateTime(query.value(4).toDouble());
    if (!query.isNull(5))
        request.to = DateTimeValue::toDateTime(query.value(5).toDouble());
    request.absenceKind = query.value(6).toString();
    request.text = query.value(7).toString();
    request.asked = utcMoment(query.value(8));
    request.state = stateOf(query.value(9).toString());
    request.decidedBy = query.value(10).toString();
    request.decided = utcMoment(query.value(11));
    request.reason = query.value(12).toString();
    return request;
}

// where and order are pasted into the SQL as written, and values are bound to its placeholders; an
// empty where selects every row.
std::vector<CorrectionRequest> select(const QSqlDatabase &db, const QString &where,
                                      const QVariantList &values, const QString &order)
{
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select %1 from antraege %2 order by %3").arg(columns, where, order),
        values);
    std::vector<CorrectionRequest> requests;
    while (query.next())
        requests.push_back(fromRow(query));
    return requests;
}

QString dayText(const QDate &day)
{
    return OfficeTime::dateText(day, OfficeTime::DateForm::Weekday);
}

// Checks every month the span touches. It starts at the first of first's month and steps one month
// at a time while not past last, so Jan 30 to Mar 2 checks January, February and March. The first
// settled month found throws.
void refuseSettled(const QSqlDatabase &db, const QDate &first, const QDate &last)
{
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1)) {
        if (const auto settled = SettledMonths::of(db, month))
            throw Failure(QStringLiteral("%1 ist abgeschlossen; das Büro nimmt dafür keinen "
                                         "Antrag mehr an")
                              .arg(OfficeTime::monthTitle(month)));
    }
}

// A zeiten row's arrival and, if it has one, its departure, both as stored numbers.
struct OwnRecord
{
    double arrival = 0;
    std::optional<double> departure;
};

// The record as the asking employee sees it: on PostgreSQL the own view shows nobody else's.
OwnRecord ownRecord(const QSqlDatabase &db, int employeeId, const std::optional<int> &id)
{
    if (!id)
        throw Failure(QStringLiteral("Welcher Datensatz gemeint ist, fehlt"));
    QSqlQuery query = Database::execute(
        db, QStringLiteral("select maid, zeitkommt, zeitgeht from zeiten where id = ?"), {*id});
    // A missing row and another employee's row give the same message, so the reply does not tell
    // them apart.
    if (!query.next() || query.value(0).toInt() != employeeId)
        throw Failure(QStringLiteral("Datensatz %1 gehört nicht zu Ihren Zeiten").arg(*id));
    OwnRecord record;
    record.arrival = query.value(1).toDouble();
    if (!query.isNull(2))
        record.departure = query.value(2).toDouble();
    return record;
}

// What a request would make, checked as far as the employee can see it: the office's own
// checks come again when it accepts.
void check(const QSqlDatabase &db, const CorrectionRequest &request, const QDateTime &now)
{
    // The length limit applies to the trimmed text, which is also what ask stores.
    const QString text = request.text.trimmed();
    if (text.isEmpty())
        throw Failure(QStringLiteral("Bitte in eigenen Worten sagen, was zu korrigieren ist"));
    if (text.size() > TextLimits::requestTextLength)
        throw Failure(QStringLiteral("Der Text ist zu lang (höchstens %1 Zeichen)")
                          .arg(TextLimits::requestTextLength));
    const double nowValue = wallValue(now);
    // Compares stored wall values, so both the time and now go through DateTimeValue; a missing
    // time passes.
    const auto notFuture = [&](const std::optional<QDateTime> &time) {
        if (time && wallValue(*time) > nowValue)
            throw Failure(QStringLiteral("%1 liegt in der Zukunft")
                              .arg(OfficeTime::format(wallValue(*time))));
    };
    switch (request.kind) {
    // Only the arrival is required and the departure is optional; only the arrival's day is
    // checked against settled months.
    case Kind::MissingArrival: {
        if (!request.from)
            throw Failure(QStringLiteral("Das Kommen fehlt"));
        notFuture(request.from);
        notFuture(request.to);
        if (request.to)
            requireOrder(wallValue(*request.from), wallValue(*request.to));
        refuseSettled(db, request.from->date(), request.from->date());
        return;
    }
    case Kind::MissingDeparture: {
        // The record must be the employee's and still without a departure. The new departure is
        // ordered against the stored arrival, and the month checked is the arrival's.
        const OwnRecord record = ownRecord(db, request.employeeId, request.recordId);
        if (record.departure)
            throw Failure(
                QStringLiteral("Datensatz %1 hat sein Gehen schon").arg(*request.recordId));
        if (!request.to)
            throw Failure(QStringLiteral("Das Gehen fehlt"));
        notFuture(request.to);
        requireOrder(record.arrival, wallValue(*request.to));
        const QDate day = DateTimeValue::toDate(record.arrival);
        refuseSettled(db, day, day);
        return;
    }
    case Kind::WrongTime: {
        const OwnRecord record = ownRecord(db, request.employeeId, request.recordId);
        if (!request.from && !request.to)
            throw Failure(QStringLiteral("Die richtige Zeit fehlt"));
        notFuture(request.from);
        notFuture(request.to);
        // Changing the departure of a record that has none is refused here, sending the employee
        // to the missing-departure request instead.
        if (request.to && !record.departure)
            throw Failure(QStringLiteral("Datensatz %1 ist noch offen: dafür das fehlende Gehen "
                                         "beantragen")
                              .arg(*request.recordId));
        // The order is checked on the record as it would become: a given time replaces the stored
        // one and the other stays. For example, a new arrival alone is checked against the stored
        // departure.
        const double arrival = request.from ? wallValue(*request.from) : record.arrival;
        const std::optional<double> departure
            = request.to ? std::optional<double>(wallValue(*request.to)) : record.departure;
        if (departure)
            requireOrder(arrival, *departure);
        // Both the old and the new arrival day must lie in open months, since moving a record
        // changes both.
        const QDate before = DateTimeValue::toDate(record.arrival);
        const QDate after = DateTimeValue::toDate(arrival);
        refuseSettled(db, std::min(before, after), std::max(before, after));
        return;
    }
    case Kind::Absence: {
        // The times of from and to are ignored and only their dates compared. The span, both ends
        // included, must not touch any absence the employee already has.
        if (!absenceKindFromName(request.absenceKind))
            throw Failure(
                QStringLiteral("Unbekannte Art der Abwesenheit '%1'").arg(request.absenceKind));
        if (!request.from || !request.to)
            throw Failure(QStringLiteral("Erster und letzter Tag der Abwesenheit fehlen"));
        const QDate first = request.from->date();
        const QDate last = request.to->date();
        if (last < first)
            throw Failure(QStringLiteral("Der letzte Tag liegt vor dem ersten"));
        refuseSettled(db, first, last);
        for (const AbsenceEntry &entry : AccountSettings::absences(db, request.employeeId)) {
            // Overlap with both ends inclusive: an existing absence that ends on the requested
            // first day counts.
            if (entry.absence.from <= last && entry.absence.to >= first)
                throw Failure(
                    QStringLiteral("Die Abwesenheit überschneidet sich mit %1").arg(entry.text()));
        }
        return;
    }
    }
}

std::optional<double> valueOf(const std::optional<QDateTime> &time)
{
    return time ? std::optional<double>(wallValue(*time)) : std::nullopt;
}

// A null QVariant of the column's type, so the driver binds a typed NULL rather than an untyped
// one.
QVariant orNull(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

QVariant orNull(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

namespace Requests {

// Returns the new request's id. values follows the insert's columns after maid, which is also the
// order meine.antrag takes them. The other path adds maid in front and gestellt at the end.
int ask(const QSqlDatabase &db, const CorrectionRequest &request)
{
    check(db, request, QDateTime::currentDateTime());
    const QString absenceKind = request.kind == Kind::Absence ? request.absenceKind : QString();
    std::optional<double> from = valueOf(request.from);
    std::optional<double> to = valueOf(request.to);
    // An absence is stored as whole days: from and to become the value of each date itself,
    // dropping the times.
    if (request.kind == Kind::Absence) {
        from = DateTimeValue::fromDate(request.from->date());
        to = DateTimeValue::fromDate(request.to->date());
    }
    const QVariantList values {storedKind(request.kind),
                               orNull(request.recordId),
                               orNull(from),
                               orNull(to),
                               absenceKind.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                     : QVariant(absenceKind),
                               request.text.trimmed()};
    if (Database::engineOf(db) == Database::Engine::PostgreSQL) {
        // The server takes the employee from the sign-in, never from the caller.
        QSqlQuery query = Database::execute(
            db, QStringLiteral("select meine.antrag(?, ?, ?, ?, ?, ?)"), values);
        if (!query.next())
            throw Failure(QStringLiteral("Der Antrag wurde nicht gestellt"));
        return query.value(0).toInt();
    }
    int id = 0;
    // The insert and last_insert_rowid run in one transaction on the same connection, so the id
    // read belongs to this insert.
    Database::inTransaction(db, [&] {
        QVariantList row = values;
        row.prepend(request.employeeId);
        row << WallClock::utcValue(QDateTime::currentDateTimeUtc());
        Database::execute(db,
                          QStringLiteral("insert into antraege (maid, art, datensatzid, von, bis, "
                                         "abwesenheitsart, text, gestellt) values (?, ?, ?, ?, ?, "
                                         "?, ?, ?)"),
                          row);
        QSqlQuery query = Database::execute(db, QStringLiteral("select last_insert_rowid()"));
        query.next();
        id = query.value(0).toInt();
    });
    return id;
}

// Newest first for the employee's own list; open and all list oldest first.
std::vector<CorrectionRequest> own(const QSqlDatabase &db, int employeeId)
{
    return select(db, QStringLiteral("where maid = ?"), {employeeId}, QStringLiteral("id desc"));
}

std::vector<CorrectionRequest> open(const QSqlDatabase &db)
{
    return select(db, QStringLiteral("where status = 'offen'"), {}, QStringLiteral("id"));
}

std::vector<CorrectionRequest> all(const QSqlDatabase &db)
{
    return select(db, QString(), {}, QStringLiteral("id"));
}

// Selects requests still open that touch the month. von or bis must fall in the half-open span
// from the first of the month to the first of the next, or the request's record must arrive in it.
// For March 2026, from is the value of 1 March and to that of 1 April.
std::vector<CorrectionRequest> openInMonth(const QSqlDatabase &db, const QDate &month)
{
    const QDate first(month.year(), month.month(), 1);
    const double from = DateTimeValue::fromDate(first);
    const double to = DateTimeValue::fromDate(first.addMonths(1));
    // A request about a record lies on the record's day; the others on their own days.
    return select(db,
                  QStringLiteral("where status = 'offen' and ((von >= ? and von < ?) or (bis >= "
                                 "? and bis < ?) or datensatzid in (select id from zeiten where "
                                 "zeitkommt >= ? and zeitkommt < ?))"),
                  {from, to, from, to, from, to}, QStringLiteral("id"));
}

// Throws when no request has the id; with at most one match the order plays no part.
CorrectionRequest find(const QSqlDatabase &db, int id)
{
    const auto found = select(db, QStringLiteral("where id = ?"), {id}, QStringLiteral("id"));
    if (found.empty())
        throw Failure(QStringLiteral("Antrag %1 gibt es nicht").arg(id));
    return found.front();
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::MissingArrival:
        return QStringLiteral("Kommen vergessen");
    case Kind::MissingDeparture:
        return QStringLiteral("Gehen vergessen");
    case Kind::WrongTime:
        return QStringLiteral("Falsche Zeit");
    case Kind::Absence:
        return QStringLiteral("Abwesenheit");
    }
    return {};
}

// Absence requests show the absence kind as stored, the others the kind's German name.
QString kindText(const CorrectionRequest &request)
{
    return request.kind == Kind::Absence ? request.absenceKind : kindName(request.kind);
}

// A missing time prints as "?". A wrong-time request with both times reads as a span, otherwise as
// the one time given; only from set gives "Datensatz 7: Kommen" followed by the formatted time.
QString whatText(const CorrectionRequest &request)
{
    const auto time = [](const std::optional<QDateTime> &t) {
        return t ? OfficeTime::format(wallValue(*t)) : QStringLiteral("?");
    };
    const QString record
        = request.recordId ? QStringLiteral("Datensatz %1: ").arg(*request.recordId) : QString();
    switch (request.kind) {
    case Kind::MissingArrival:
        return request.to ? QStringLiteral("%1 bis %2").arg(time(request.from), time(request.to))
                          : QStringLiteral("ab %1").arg(time(request.from));
    case Kind::MissingDeparture:
        return record + QStringLiteral("Gehen %1").arg(time(request.to));
    case Kind::WrongTime:
        return record
            + (request.from && request.to
                   ? QStringLiteral("%1 bis %2").arg(time(request.from), time(request.to))
                   : request.from ? QStringLiteral("Kommen %1").arg(time(request.from))
                                  : QStringLiteral("Gehen %1").arg(time(request.to)));
    // When first and last are the same day, or both missing, one day is shown instead of a span.
    case Kind::Absence: {
        const QDate first = request.from ? request.from->date() : QDate();
        const QDate last = request.to ? request.to->date() : QDate();
        return first == last ? dayText(first)
                             : QStringLiteral("%1 bis %2").arg(dayText(first), dayText(last));
    }
    }
    return {};
}

namespace {

// Runs inside AuditTrail::change with auditReason. The update matches only while the row is still
// open, so if another decision came first no row changes and this throws. An empty reason is
// stored as NULL.
void decide(const QSqlDatabase &db, const ChangeContext &context, int id, State state,
            const QString &reason, const QString &auditReason)
{
    AuditTrail::change(db, context, auditReason, [&] {
        QSqlQuery query = Database::execute(
            db,
            QStringLiteral("update antraege set status = ?, entschiedenvon = ?, entschieden = ?, "
                           "begruendung = ? where id = ? and status = 'offen'"),
            {state == State::Accepted ? QStringLiteral("angenommen") : QStringLiteral("abgelehnt"),
             context.osUser, WallClock::utcValue(context.now()),
             reason.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(reason), id});
        if (query.numRowsAffected() != 1)
            throw Failure(QStringLiteral("Antrag %1 ist schon entschieden").arg(id));
    });
}

// find throws on an unknown id; a decided request throws here with the same message decide uses.
CorrectionRequest openRequest(const QSqlDatabase &db, int id)
{
    const CorrectionRequest request = find(db, id);
    if (request.state != State::Open)
        throw Failure(QStringLiteral("Antrag %1 ist schon entschieden").arg(id));
    return request;
}

} // namespace

// The kind's change is made before the status update, so decide's own open-status test still
// refuses if the request was decided in the meantime.
void accept(const QSqlDatabase &db, const ChangeContext &context, int id)
{
    const CorrectionRequest request = openRequest(db, id);
    // The change is the office's own, with the employee's words as its reason; its checks
    // (a settled month, an overlap, the future) refuse as they always do.
    const QString reason = QStringLiteral("Antrag %1: %2").arg(id).arg(request.text);
    // A request written past Requests::ask may lack what its kind needs.
    const bool complete = request.kind == Kind::MissingArrival ? request.from.has_value()
        : request.kind == Kind::MissingDeparture               ? request.recordId && request.to
        : request.kind == Kind::WrongTime
        ? request.recordId && (request.from || request.to)
        : request.from && request.to && absenceKindFromName(request.absenceKind);
    // What each kind needs: MissingArrival an arrival; MissingDeparture a record and a departure;
    // WrongTime a record and at least one time; Absence both dates and a known absence kind.
    if (!complete)
        throw Failure(
            QStringLiteral("Antrag %1 ist unvollständig und kann nur abgelehnt werden").arg(id));
    switch (request.kind) {
    case Kind::MissingArrival:
        // valueOf passes the departure as nullopt when none was asked for.
        Addition(db, context)
            .add(request.employeeId, wallValue(*request.from), valueOf(request.to), QString(),
                 reason);
        break;
    case Kind::MissingDeparture:
        Closing(db, context).close(*request.recordId, wallValue(*request.to), reason);
        break;
    case Kind::WrongTime:
        // Either time may be nullopt; Correction gets what was asked for and nothing for the
        // other.
        Correction(db, context)
            .correct(*request.recordId, valueOf(request.from), valueOf(request.to), reason);
        break;
    case Kind::Absence: {
        Absence absence;
        absence.from = request.from->date();
        absence.to = request.to->date();
        absence.kind = *absenceKindFromName(request.absenceKind);
        // The employee's text, cut to the absence reason's length, becomes the absence's own text;
        // reason still carries the full text after the request's number.
        AccountChanges(db, context)
            .addAbsence(request.employeeId, absence,
                        TextLimits::firstCharacters(request.text, TextLimits::absenceReasonLength),
                        reason);
        break;
    }
    }
    // The change is made; should this second step fail, the request stays open and the
    // office sees the change already there when it tries again.
    decide(db, context, id, State::Accepted, QString(),
           QStringLiteral("Antrag %1 angenommen").arg(id));
}

// requireReason's result serves both as the stored begruendung and as the audit reason.
// openRequest gives the early message, and decide tests the status again in its update.
void decline(const QSqlDatabase &db, const ChangeContext &context, int id, const QString &reason)
{
    const QString why = requireReason(reason);
    openRequest(db, id);
    decide(db, context, id, State::Declined, why, why);
}

} // namespace Requests
