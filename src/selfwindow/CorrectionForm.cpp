/*
 * Turns the fields of a correction dialog into a CorrectionRequest or into a single refusal worded
 * for the employee, and writes the vacation line shown beside an absence. request checks the day
 * first, then the fields that the chosen kind needs, then moves a departure past midnight and
 * refuses spans over 24 hours, and checks the employee's own words last. The first problem it
 * finds is therefore the one reported. timeOn parses each typed time and hands its refusal back
 * through an out parameter; nothing here touches the database.
 */
#include "selfwindow/CorrectionForm.h"

#include "data/DateTimeValue.h"
#include "office/account/AccountFigures.h"
#include "office/account/AccountInput.h"
#include "office/common/OfficeTime.h"

namespace {

using Kind = CorrectionRequest::Kind;

// A refusal carries no request, so callers tell the two outcomes apart by testing the request
// alone.
CorrectionOutcome refused(const QString &text)
{
    return CorrectionOutcome {std::nullopt, text};
}

// A time of day typed into a field, on `day`; the refusal in `refusal`.
std::optional<QDateTime> timeOn(const QDate &day, const QString &typed, const QString &what,
                                QString &refusal)
{
    const QString text = typed.trimmed();
    // Blank input is its own case, so the employee is asked for the time rather than told it is
    // malformed.
    if (text.isEmpty()) {
        refusal = QStringLiteral("Bitte geben Sie die Uhrzeit für %1 an (SS:MM)").arg(what);
        return std::nullopt;
    }
    const std::optional<int> minutes = OfficeTime::parseClockTime(text);
    // parseClockTime yields minutes since midnight; 1440 or more would not fit a time within the
    // day, so it is refused like unparseable text.
    if (!minutes || *minutes >= 24 * 60) {
        refusal = QStringLiteral("„%1“ ist keine Uhrzeit für %2: bitte SS:MM, etwa 08:15")
                      .arg(text, what);
        return std::nullopt;
    }
    // Example: 495 minutes becomes 08:15 on the given day.
    return QDateTime(day, QTime(*minutes / 60, *minutes % 60));
}

} // namespace

namespace CorrectionForm {

CorrectionOutcome request(const CorrectionInput &input, int employeeId)
{
    CorrectionRequest request;
    request.employeeId = employeeId;
    request.kind = input.kind;
    request.text = input.text.trimmed();
    // Every kind places its times on the day, so the day is checked before any other field.
    if (!input.day.isValid())
        return refused(QStringLiteral("Bitte wählen Sie den Tag"));
    QString refusal;
    switch (input.kind) {
    // A forgotten arrival needs its time; the departure stays unset when its field is blank.
    case Kind::MissingArrival: {
        request.from = timeOn(input.day, input.from, QStringLiteral("das Kommen"), refusal);
        if (!request.from)
            return refused(refusal);
        if (!input.to.trimmed().isEmpty()) {
            request.to = timeOn(input.day, input.to, QStringLiteral("das Gehen"), refusal);
            if (!request.to)
                return refused(refusal);
        }
        break;
    }
    case Kind::MissingDeparture:
    case Kind::WrongTime: {
        if (!input.record)
            return refused(input.kind == Kind::MissingDeparture
                               ? QStringLiteral("Bitte wählen Sie den offenen Datensatz")
                               : QStringLiteral("Bitte wählen Sie den Datensatz"));
        request.recordId = input.record->id;
        // Only a wrong time replaces the arrival; a forgotten departure keeps the record's
        // arrival, which the midnight rule below uses.
        if (input.kind == Kind::WrongTime) {
            request.from = timeOn(input.day, input.from, QStringLiteral("das Kommen"), refusal);
            if (!request.from)
                return refused(refusal);
        }
        request.to = timeOn(input.day, input.to, QStringLiteral("das Gehen"), refusal);
        if (!request.to)
            return refused(refusal);
        break;
    }
    case Kind::Absence:
        if (!absenceKindFromName(input.absenceKind))
            return refused(QStringLiteral("Bitte wählen Sie die Art der Abwesenheit"));
        if (!input.lastDay.isValid() || input.lastDay < input.day)
            return refused(QStringLiteral("Der letzte Tag liegt vor dem ersten"));
        request.absenceKind = input.absenceKind;
        // An absence runs from the first day to the last, both at midnight and both inclusive, so
        // a one-day absence has from equal to to.
        request.from = QDateTime(input.day, QTime(0, 0));
        request.to = QDateTime(input.lastDay, QTime(0, 0));
        break;
    }
    // A departure before the arrival on the same day is one after midnight: the night shift's.
    if (input.kind != Kind::Absence && request.to) {
        // The arrival is the typed time, else the chosen record's zeitkommt; with neither it stays
        // invalid and both checks are skipped.
        const QDateTime arrival = request.from ? *request.from
            : input.record                     ? DateTimeValue::toDateTime(input.record->zeitkommt)
                                               : QDateTime();
        // Example: arrival 22:00 and departure typed as 06:00 gives 06:00 on the next day, eight
        // hours; equal times also move on by a day, giving 24 hours.
        if (arrival.isValid() && *request.to <= arrival)
            request.to = request.to->addDays(1);
        // After the shift, a typed arrival keeps the gap at 24 hours or less, so only a record's
        // arrival lying days before the chosen day exceeds it.
        if (arrival.isValid() && arrival.secsTo(*request.to) > 24 * 3600)
            return refused(QStringLiteral("Zwischen Kommen und Gehen liegen mehr als 24 Stunden"));
    }
    if (request.text.isEmpty())
        return refused(
            QStringLiteral("Bitte schreiben Sie in eigenen Worten dazu, was geschehen ist"));
    return CorrectionOutcome {request, QString()};
}

// Vacation is counted in half days, which AccountFigures::days turns into the shown figure; a
// planned amount of zero is left out.
QString vacationLeftText(std::optional<qint64> remainingHalfDays, qint64 plannedHalfDays)
{
    if (!remainingHalfDays)
        return QStringLiteral("Für dieses Jahr ist kein Urlaubsanspruch eingetragen.");
    QString text
        = QStringLiteral("Urlaub übrig: %1 Tage").arg(AccountFigures::days(*remainingHalfDays));
    if (plannedHalfDays != 0)
        text += QStringLiteral(" (%1 Tage schon geplant und abgezogen)")
                    .arg(AccountFigures::days(plannedHalfDays));
    return text;
}

} // namespace CorrectionForm
