#pragma once

#include "office/common/ChangeContext.h"
#include <QDate>
#include <QDateTime>

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

// An employee's request for a correction, which the office decides. A request never changes a
// record by itself: accepting it makes the change as the office makes it (with the request's
// words and the deciding person in the audit trail); a closed month takes none.
struct CorrectionRequest
{
    enum class Kind {
        MissingArrival, // a record forgotten wholly or its arrival: `from`, and `to` if known
        MissingDeparture, // the open record `recordId` ends at `to`
        WrongTime, // the record `recordId` should run from `from` to `to`
        Absence, // `absenceKind` from the day of `from` to the day of `to`
    };
    enum class State { Open, Accepted, Declined };

    int id = 0;
    int employeeId = 0;
    Kind kind = Kind::MissingArrival;
    std::optional<int> recordId;
    std::optional<QDateTime> from; // wall-clock times of the company
    std::optional<QDateTime> to;
    QString absenceKind; // as Abwesenheiten.Art stores it ("Urlaub", ...)
    QString text; // the employee's own words
    QDateTime asked;
    State state = State::Open;
    QString decidedBy; // who decided, for the employee to see
    QDateTime decided;
    QString reason; // a decline's reason
};

namespace Requests {

// As the signed-in employee (SelfService::signIn): asks for a correction of their own time and
// returns the request's ID. Throws Failure with the German text when it cannot be asked (a
// closed month, a record of someone else, times that make no record).
int ask(const QSqlDatabase &db, const CorrectionRequest &request);

// The signed-in employee's requests, newest first, open and decided.
std::vector<CorrectionRequest> own(const QSqlDatabase &db, int employeeId);

// The office's side.
// The open requests of everyone, oldest first; all of them, decided too.
std::vector<CorrectionRequest> open(const QSqlDatabase &db);
std::vector<CorrectionRequest> all(const QSqlDatabase &db);
// The open requests about days of the month (any day of it), for the month-end review.
std::vector<CorrectionRequest> openInMonth(const QSqlDatabase &db, const QDate &month);
// The request with this ID; Failure when there is none.
CorrectionRequest find(const QSqlDatabase &db, int id);
// The kind as the employee and the office read it: "Kommen vergessen", "Gehen vergessen",
// "Falsche Zeit", "Abwesenheit".
QString kindName(CorrectionRequest::Kind kind);
// "Gehen vergessen", "Falsche Zeit", and an absence by its kind, "Urlaub"; and what is asked:
// "Datensatz 17: Gehen Mo 02.03.2026 17:00".
QString kindText(const CorrectionRequest &request);
QString whatText(const CorrectionRequest &request);

// Accepts an open request: makes its change as the office makes it (Addition for a missing
// arrival, Closing for a missing departure, Correction for a wrong time, the absence entered),
// with "Antrag ID: the employee's words" as its reason and the deciding person in the audit
// trail, then records the decision. Whatever the change refuses (a settled month, an overlap)
// refuses the request's acceptance, which stays open.
void accept(const QSqlDatabase &db, const ChangeContext &context, int id);
// Declines an open request with a reason, which the employee sees.
void decline(const QSqlDatabase &db, const ChangeContext &context, int id, const QString &reason);

} // namespace Requests
