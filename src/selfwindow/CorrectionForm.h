#pragma once

#include "office/records/ZeitenRecord.h"
#include "office/requests/Requests.h"

#include <QDate>
#include <QString>

#include <optional>

// What the employee filled in to ask for a correction, read as the dialog's fields hold it,
// and the request made of it. The office decides; the request changes nothing by itself.
struct CorrectionInput
{
    CorrectionRequest::Kind kind = CorrectionRequest::Kind::MissingDeparture;
    // The record the request is about (a forgotten departure, a wrong time), as chosen.
    std::optional<ZeitenRecord> record;
    QDate day; // the day of the times; an absence's first day
    QDate lastDay; // an absence's last day
    QString from; // "08:00"
    QString to; // "16:30"; a departure before the arrival lies on the next day
    QString absenceKind; // "Urlaub", ...
    QString text; // the employee's own words
};

struct CorrectionOutcome
{
    std::optional<CorrectionRequest> request;
    QString refusal; // what to fix first, in words for the employee
};

namespace CorrectionForm {

// The request of the signed-in employee, or why none can be made of the input yet.
CorrectionOutcome request(const CorrectionInput &input, int employeeId);

// What the dialog says beside an absence: "Urlaub übrig: 12,0 Tage (3,0 Tage geplant)".
QString vacationLeftText(std::optional<qint64> remainingHalfDays, qint64 plannedHalfDays);

} // namespace CorrectionForm
