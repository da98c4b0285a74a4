#pragma once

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

} // namespace Requests
