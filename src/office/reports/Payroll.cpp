/*
 * Builds one month's payroll figures, refuses them while anything would make them wrong, and
 * exports them, settling the month. build takes its rows from MonthReview: it refuses employees
 * with records but no account, then refuses records that are open or whose departure is off.
 * exportMonth runs, in this order: the month-has-begun check, the output target, and an audited
 * change that locks the settled months, builds, checks the accepted notes, lets the format's
 * writer check and render, then settles. Only after that change returns is the file written, so a
 * failed write leaves the month settled and asks for a new export. `reached` is told Computed,
 * Settled and Written in that order.
 */
#include "office/reports/Payroll.h"

#include "data/Database.h"
#include "data/DateTimeValue.h"
#include "data/Failure.h"
#include "data/OutputFile.h"
#include "data/Settings.h"
#include "data/WallClock.h"
#include "office/account/AccountFigures.h"
#include "office/account/WorkedTime.h"
#include "office/accountdb/AccountBook.h"
#include "office/accountdb/SettledMonths.h"
#include "office/audit/AuditTrail.h"
#include "office/common/CompanyDay.h"
#include "office/common/OfficeLocks.h"
#include "office/common/OfficeTime.h"
#include "office/employees/EmployeeChanges.h"
#include "office/records/ZeitenRecord.h"
#include "office/reports/CsvExport.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

// The 29 cells follow header() one for one, so a column added to one must be added to the other at
// the same place.
QStringList PayrollRow::cells() const
{
    using AccountFigures::days;
    using AccountFigures::hours;
    // Only the name and the notes go through CsvExport::field. The numbers come from
    // AccountFigures and the date from OfficeTime, and an absent remaining vacation or last
    // working day leaves its cell empty.
    return {QString::number(employee.id),
            CsvExport::field(employee.name()),
            hours(month.soll),
            hours(month.ist),
            hours(month.saldo),
            hours(month.balance),
            days(month.halfDays(AbsenceKind::Urlaub)),
            month.vacation ? days(month.vacation->remaining) : QString(),
            days(month.halfDays(AbsenceKind::Krank)),
            hours(month.nightSeconds),
            hours(month.sundaySeconds),
            hours(month.holidaySeconds),
            hours(month.breakDeducted),
            hours(month.away),
            days(month.halfDays(AbsenceKind::UnbezahlterUrlaub)),
            days(month.halfDays(AbsenceKind::Mutterschutz)),
            days(month.halfDays(AbsenceKind::Elternzeit)),
            personalnummer,
            lastWorkingDay ? OfficeTime::dateText(*lastWorkingDay, OfficeTime::DateForm::Numeric)
                           : QString(),
            days(month.halfDays(AbsenceKind::Sonderurlaub)),
            days(month.halfDays(AbsenceKind::Freizeitausgleich)),
            days(month.halfDays(AbsenceKind::Dienstreise)),
            days(month.halfDays(AbsenceKind::Berufsschule)),
            hours(month.surcharges.night25),
            hours(month.surcharges.night40),
            hours(month.surcharges.sunday50),
            hours(month.surcharges.holiday125),
            hours(month.surcharges.holiday150),
            CsvExport::field(notes)};
}

namespace {

// Refuses the month while a record of it is open, ends more than 24 hours after it began or
// ends after now: payroll would get its time missing, or time nobody worked.
void requireRecordsPutRight(const QSqlDatabase &db, const QDate &first, const QDate &last,
                            double now, const QHash<int, Employee> &employees)
{
    // A rough choice by the database; what counts is decided below, to the millisecond.
    QSqlQuery query = Database::execute(
        db,
        QStringLiteral("select %1 from zeiten where zeitkommt>=? and zeitkommt<? and (anwesend "
                       "or zeitgeht > ? or zeitgeht - zeitkommt > 0.99) order by zeitkommt, id")
            .arg(ZeitenRecords::columns()),
        {DateTimeValue::fromDate(first), DateTimeValue::fromDate(last.addDays(1)), now - 1});
    // Each entry names the record, its employee, its arrival and what is wrong with it. All of
    // them are gathered so that a single refusal lists every record to put right.
    QStringList wrong;
    while (query.next()) {
        const ZeitenRecord record = ZeitenRecords::fromQuery(query);
        QString what;
        // The tests run in this order: open, then no departure (skipped), then more than 24 hours,
        // then ending after `now`. The database's looser condition also returns records that pass
        // all of these, and they are skipped here.
        if (record.open())
            what = QStringLiteral("ist offen");
        else if (!record.zeitgeht)
            continue;
        else if (WorkedTime::tooLong(record.zeitkommt, *record.zeitgeht))
            what = QStringLiteral("geht %1, mehr als 24 Std nach dem Kommen")
                       .arg(OfficeTime::format(*record.zeitgeht));
        else if (WorkedTime::endsAfter(*record.zeitgeht, now))
            what = QStringLiteral("geht %1, in der Zukunft")
                       .arg(OfficeTime::format(*record.zeitgeht));
        else
            continue;
        // A record whose maid is not among the employees gets a default Employee with id 0, and is
        // then named through nameFor with the record's own maid.
        const Employee employee = employees.value(record.maid);
        const QString who = employee.id == 0
            ? employee.nameFor(record.maid)
            : QStringLiteral("%1 (%2)").arg(employee.name(), employee.logon);
        wrong << QStringLiteral("Datensatz %1 von %2, Kommen %3, %4")
                     .arg(QString::number(record.id), who, OfficeTime::format(record.zeitkommt),
                          what);
    }
    // The refusal is thrown only after the whole month has been scanned, never at the first record
    // found.
    if (!wrong.isEmpty())
        throw Failure(QStringLiteral("%1 wird nicht abgerechnet, solange ein Datensatz offen ist "
                                     "oder sein Gehen nicht stimmt: %2. Bitte zuerst das Gehen "
                                     "nachtragen oder berichtigen")
                          .arg(OfficeTime::monthTitle(first), wrong.join(QStringLiteral("; "))));
}

} // namespace

namespace Payroll {

// The order of these titles is the order of PayrollRow::cells.
QStringList header()
{
    return {QStringLiteral("ID"),
            QStringLiteral("Name"),
            QStringLiteral("Soll"),
            QStringLiteral("Ist"),
            QStringLiteral("Saldo Monat"),
            QStringLiteral("Saldo gesamt"),
            QStringLiteral("Urlaubstage"),
            QStringLiteral("Resturlaub"),
            QStringLiteral("Krankheitstage"),
            QStringLiteral("Nachtstunden"),
            QStringLiteral("Sonntagsstunden"),
            QStringLiteral("Feiertagsstunden"),
            QStringLiteral("Pausenabzug"),
            QStringLiteral("Abwesenheitsstunden"),
            QStringLiteral("Unbezahlte Urlaubstage"),
            QStringLiteral("Mutterschutztage"),
            QStringLiteral("Elternzeittage"),
            QStringLiteral("Personalnummer"),
            QStringLiteral("Letzter Arbeitstag"),
            QStringLiteral("Sonderurlaubstage"),
            QStringLiteral("Freizeitausgleichstage"),
            QStringLiteral("Dienstreisetage"),
            QStringLiteral("Berufsschultage"),
            QStringLiteral("Nacht 20-6 Uhr (25 %)"),
            QStringLiteral("Nacht 0-4 Uhr (40 %)"),
            QStringLiteral("Sonntag (50 %)"),
            QStringLiteral("Feiertag (125 %)"),
            QStringLiteral("Feiertag (150 %)"),
            QStringLiteral("Hinweise")};
}

QString defaultName(const QDate &month)
{
    // The first seven characters of the ISO date. A month given as 2026-11-15 gives
    // "Lohnabrechnung_2026-11.csv".
    return QStringLiteral("Lohnabrechnung_%1.csv")
        .arg(OfficeTime::dateText(month, OfficeTime::DateForm::Iso).left(7));
}

PayrollData build(const QSqlDatabase &db, const QDate &month, double now)
{
    PayrollData data;
    // Every later step works on the first of the month, so any day of it may be passed.
    data.month = QDate(month.year(), month.month(), 1);
    const QDate last = data.month.addMonths(1).addDays(-1);
    // The review decides which employees have a month to pay, and its notes are carried into each
    // row and into requireNotesAccepted.
    data.review = MonthReview::build(db, data.month, now);

    // Pointers into data.review.employees stay valid, because the review is not changed again
    // before the refusal below.
    std::vector<const ReviewEntry *> withoutAccount;
    for (const ReviewEntry &entry : data.review.employees) {
        if (entry.month) {
            const QString notes = entry.shortText();
            const QString who = entry.who() + QStringLiteral(": ");
            // The review's short text starts with the employee's name. For "Anna Berg (anna): Soll
            // ohne Stunden" the row keeps "Soll ohne Stunden", because the row already has its
            // name column.
            data.rows.push_back({entry.employee.employee, *entry.month,
                                 entry.employee.personalnummer, entry.employee.lastWorkingDay(),
                                 notes.startsWith(who) ? notes.mid(who.size()) : notes});
        } else if (std::any_of(entry.notes.begin(), entry.notes.end(), [](const ReviewNote &note) {
                       return note.kind == ReviewNote::Kind::RecordsWithoutAccount;
                   }))
            withoutAccount.push_back(&entry);
    }
    // Sorted by id, so the refusal names the same employees in the same order however the review
    // ordered them.
    if (!withoutAccount.empty()) {
        std::sort(withoutAccount.begin(), withoutAccount.end(),
                  [](const ReviewEntry *a, const ReviewEntry *b) {
                      return a->employee.employee.id < b->employee.employee.id;
                  });
        QStringList names;
        for (const ReviewEntry *entry : withoutAccount)
            names << entry->who();
        throw Failure(
            QStringLiteral("Ohne Arbeitszeitkonto (Sollstunden oder Anfangssaldo) im %1, "
                           "aber mit Buchungen: %2. Der Lohn bekäme für ihre Zeit keine "
                           "Zahlen; bitte zuerst ihre Sollstunden eintragen")
                .arg(OfficeTime::monthTitle(data.month), names.join(QStringLiteral(", "))));
    }
    // The employee lookup covers everyone, not just those with rows, so requireRecordsPutRight can
    // name the owner of any record of the month.
    QHash<int, Employee> everyone;
    for (const Employee &employee : Employees::all(db, Employees::Order::ById))
        everyone.insert(employee.id, employee);
    // This check comes after the account refusal, so an employee without an account is reported
    // before their records are.
    requireRecordsPutRight(db, data.month, last, now, everyone);
    // Rows end up ordered by the program's employee id, which is the first column.
    std::sort(data.rows.begin(), data.rows.end(), [](const PayrollRow &a, const PayrollRow &b) {
        return a.employee.id < b.employee.id;
    });
    return data;
}

void requireNotesAccepted(const MonthReviewData &review, const AcceptedNotes &accepted)
{
    // The refusal names a few; the review shows them all.
    constexpr int named = 20;
    // With All, or with a review that has no notes, nothing is checked.
    if (accepted.which == AcceptedNotes::Which::All || review.noteCount() == 0)
        return;
    // None refuses the month with its full note count, naming at most `named` of them.
    if (accepted.which == AcceptedNotes::Which::None)
        throw NotesToSettle(
            QStringLiteral("%1 hat noch %2 zum Monatsabschluss: %3")
                .arg(OfficeTime::monthTitle(review.month),
                     OfficeTime::counted(review.noteCount(), QStringLiteral("Hinweis"),
                                         QStringLiteral("Hinweise")),
                     review.shortText(named)));
    // A note is unseen when its key, made from the employee id and the note, is not among those
    // the office was shown.
    const auto unseen = [&](const ReviewEntry &entry, const ReviewNote &note) {
        return !accepted.shown.contains(MonthReview::noteKey(entry.employee.employee.id, note));
    };
    // Only the unseen notes are counted. Notes the office was shown pass, even if there are many.
    int count = 0;
    for (const ReviewEntry &entry : review.employees)
        count += static_cast<int>(
            std::count_if(entry.notes.begin(), entry.notes.end(),
                          [&](const ReviewNote &note) { return unseen(entry, note); }));
    // With count 1 the text reads "ist 1 Hinweis", and with 3 it reads "sind 3 Hinweise". The list
    // names only unseen notes, again at most 20.
    if (count > 0)
        throw NotesToSettle(QStringLiteral("Seit der Durchsicht %1 zum Monatsabschluss "
                                           "dazugekommen: %2")
                                .arg(count == 1 ? QStringLiteral("ist 1 Hinweis")
                                                : QStringLiteral("sind %1 Hinweise").arg(count),
                                     review.shortText(named, unseen)));
}

QByteArray render(const PayrollData &data)
{
    // The header line comes first, followed by one line per row in the rows' order.
    // CsvExport::document turns the lines into the file's bytes.
    QStringList lines {header().join(QLatin1Char(';'))};
    for (const PayrollRow &row : data.rows)
        lines << row.cells().join(QLatin1Char(';'));
    return CsvExport::document(lines);
}

QString Export::text(const QString &path) const
{
    // A plain CSV names no target. Any other format adds " für" and its title.
    const QString target = format == PayrollFormat::Csv
        ? QString()
        : QStringLiteral(" für %1").arg(PayrollFormats::title(format));
    // The left-out figures are appended only when the writer reported some.
    const QString left = untransferred.isEmpty()
        ? QString()
        : QStringLiteral("; nicht übertragen (ohne Lohnart): %1")
              .arg(untransferred.join(QStringLiteral(", ")));
    // The count passes the same word for one and for many, since "Mitarbeiter" is both singular
    // and plural.
    return QStringLiteral("Lohnexport %1%2: %3 in %4; %5%6")
        .arg(OfficeTime::monthTitle(data.month), target,
             OfficeTime::counted(static_cast<qint64>(data.rows.size()),
                                 QStringLiteral("Mitarbeiter"), QStringLiteral("Mitarbeiter")),
             path,
             settledNow ? QStringLiteral("der Monat ist jetzt abgeschlossen")
                        : QStringLiteral("der Monat war schon abgeschlossen"),
             left);
}

void requireBegun(const QDate &month, const QDate &today)
{
    const QDate first(month.year(), month.month(), 1);
    // Only the months are compared. Month 2026-12-15 with today 2026-11-30 compares 2026-12-01 to
    // 2026-11-01 and is refused, while any day of the running month passes.
    if (first > QDate(today.year(), today.month(), 1))
        throw Failure(
            QStringLiteral("%1 hat noch nicht begonnen").arg(OfficeTime::monthTitle(first)));
}

Export exportMonth(const QSqlDatabase &db, const ChangeContext &context, const QDate &month,
                   const QString &path, const AcceptedNotes &accepted,
                   const std::function<void(Step)> &reached, PayrollFormat format)
{
    // An empty `reached` is allowed, and the steps are then simply not reported.
    const auto done = [&](Step step) {
        if (reached)
            reached(step);
    };
    // The month's start is checked against the company's day before anything is locked or read.
    requireBegun(month, CompanyDay::today(db, context));
    // A place that takes no file is refused before the month is settled.
    OutputFile::Target file(path);
    // result is filled inside the change's lambda and read after it returns.
    Export result;
    result.format = format;
    QByteArray csv;
    const QString title = OfficeTime::monthTitle(month);
    // Everything from the lock to the settling runs inside this single audited change. A refusal
    // thrown inside it leaves the month unsettled.
    AuditTrail::change(db, context, QStringLiteral("Lohnexport %1").arg(title), [&] {
        // No change of the month's Soll slips in between its figures and its settling.
        OfficeLocks::settledMonths(db);
        // `now` is the company's wall-clock time at the context's moment, and build uses it for
        // its check of records ending in the future.
        result.data = build(db, month, WallClock::at(context.now(), Settings::timeZone(db)));
        requireNotesAccepted(result.data.review, accepted);
        // What the target would refuse stops the export here, before the month is settled;
        // the file is made here too, so that nothing can fail between settling and writing
        // but the writing.
        const std::unique_ptr<PayrollFile> writer
            = PayrollFile::make(format, PayrollSettings::load(db));
        // The format's own refusals happen here, after the notes check and before the settling.
        writer->check(result.data);
        csv = writer->render(result.data);
        result.untransferred = writer->untransferred(result.data);
        done(Step::Computed);
        // settledNow is false when the month was already settled, and Export::text and the write
        // failure word their messages by it.
        result.settledNow = SettledMonths::settle(db, context, month);
    });
    // Settled is reported only once the change has returned, so a test stopping here sees the
    // month settled and no file written.
    done(Step::Settled);
    // Written once the settling is stored, never inside its transaction: a named pipe keeps
    // the writer waiting until someone reads it, and the clock may not wait with it. An
    // export that ends in between leaves the month settled without a file, and exporting
    // again writes the file with the figures that were settled; never is a file handed on for
    // a month that stays open.
    try {
        // The CSV written is the one rendered inside the change, with exactly the figures that
        // were settled.
        file.write(csv);
    } catch (const Failure &failure) {
        // The failure's own message is kept and followed by the month's state: "trotzdem" when
        // this export settled it, "weiter" when it was settled before.
        throw Failure(
            QStringLiteral("%1. %2 ist %3 abgeschlossen; ein neuer Export schreibt die "
                           "Datei")
                .arg(failure.message(), title,
                     result.settledNow ? QStringLiteral("trotzdem") : QStringLiteral("weiter")));
    }
    // Written is reported only after the write has succeeded.
    done(Step::Written);
    return result;
}

} // namespace Payroll
