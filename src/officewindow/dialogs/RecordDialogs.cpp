/*
 * Builds the dialogs that add, close, correct, split and delete time records. Each shows the
 * record's facts, takes its inputs and a required reason, and returns from change() a closure that
 * calls the matching library class (Addition, Closing, Correction, Splitting, Deletion) with the
 * database and change context. The closures capture copies of the record as shown, the values read
 * from the inputs and the reason, so they touch nothing of the dialog when they run. Stored times
 * are numbers in days, so a minute is 1/1440.
 */
#include "officewindow/dialogs/RecordDialogs.h"

#include "data/DateTimeValue.h"
#include "office/common/OfficeTime.h"
#include "office/records/Addition.h"
#include "office/records/Closing.h"
#include "office/records/Correction.h"
#include "office/records/Deletion.h"
#include "office/records/Splitting.h"
#include "officewindow/widgets/TimeInput.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A time of day on day, as a stored value.
double onDay(const QDate &day, int hour, int minute)
{
    // Used for the add dialog's proposed arrival at 8:00 and departure at 16:00 on the chosen day.
    return DateTimeValue::combine(DateTimeValue::fromDate(day),
                                  DateTimeValue::fromTime(QTime(hour, minute)));
}

QString departureText(const ZeitenRecord &record)
{
    // An open record shows offen; a closed one without a departure time shows (leer).
    if (record.open())
        return QStringLiteral("offen");
    return record.zeitgeht ? OfficeTime::format(*record.zeitgeht) : QStringLiteral("(leer)");
}

} // namespace

// The departure input starts at the arrival time; every change to it runs updateSave again.
CloseRecordDialog::CloseRecordDialog(const ZeitenRecord &record, const Employee &employee,
                                     QWidget *parent)
    : ChangeDialog(QStringLiteral("Gehen nachtragen"), Reason::Required, parent)
    , m_record(record)
    , m_departure(new TimeInput(QStringLiteral("Gehen"), record.zeitkommt, this))
{
    setObjectName(QStringLiteral("GehenNachtragen"));
    addFact(QStringLiteral("Mitarbeiter"), employee.nameFor(record.maid));
    addFact(QStringLiteral("Datensatz"), QString::number(record.id));
    addFact(QStringLiteral("Gekommen"), OfficeTime::format(record.zeitkommt));
    addInput(QStringLiteral("G&ehen:"), m_departure);
    connect(m_departure, &TimeInput::changed, this, &ChangeDialog::updateSave);
    exampleReason(QStringLiteral("Gehen vergessen, laut Zettel vom Schichtleiter"));
    updateSave();
    m_departure->focusTime();
}

ChangeDialog::Change CloseRecordDialog::change() const
{
    const ZeitenRecord seen = m_record;
    // The departure is read when change() is called, so the closure keeps the value shown at
    // saving.
    const double departure = m_departure->value();
    const QString why = reason();
    return [seen, departure, why](const QSqlDatabase &db, const ChangeContext &context) {
        // Besides the id, the record as the dialog showed it is handed over.
        Closing(db, context).close(seen.id, departure, why, seen);
    };
}

CorrectRecordDialog::CorrectRecordDialog(const ZeitenRecord &record, const Employee &employee,
                                         QWidget *parent)
    : ChangeDialog(QStringLiteral("Datensatz korrigieren"), Reason::Required, parent)
    , m_record(record)
    , m_arrival(new TimeInput(QStringLiteral("Kommen"), record.zeitkommt, this))
{
    setObjectName(QStringLiteral("Korrigieren"));
    addFact(QStringLiteral("Mitarbeiter"), employee.nameFor(record.maid));
    addFact(QStringLiteral("Datensatz"), QString::number(record.id));
    addInput(QStringLiteral("&Kommen:"), m_arrival);
    connect(m_arrival, &TimeInput::changed, this, &ChangeDialog::updateSave);
    // Only a closed record gets a departure input; for an open one only the arrival is offered.
    if (!record.open()) {
        // A closed record without a departure time gets one.
        m_departure = new TimeInput(QStringLiteral("Gehen"),
                                    record.zeitgeht.value_or(record.zeitkommt), this);
        addInput(QStringLiteral("G&ehen:"), m_departure);
        connect(m_departure, &TimeInput::changed, this, &ChangeDialog::updateSave);
    } else {
        addFact(QStringLiteral("Gehen"), QStringLiteral("offen (mit „Gehen nachtragen“ buchen)"));
    }
    exampleReason(QStringLiteral("bis 17:15 beim Kunden, laut Meister"));
    updateSave();
    (m_departure ? m_departure : m_arrival)->focusTime();
}

bool CorrectRecordDialog::departureChanged() const
{
    // True if the departure input exists and either the record had no departure or the input
    // differs. A closed record without a departure thus counts as changed at once: its input
    // starts at the arrival time, and saving stores that.
    return m_departure && (!m_record.zeitgeht || m_departure->differsFrom(*m_record.zeitgeht));
}

bool CorrectRecordDialog::isComplete() const
{
    // Complete only when something differs from the record as shown; an untouched form is not
    // complete.
    return m_arrival->differsFrom(m_record.zeitkommt) || departureChanged();
}

ChangeDialog::Change CorrectRecordDialog::change() const
{
    const ZeitenRecord seen = m_record;
    // Only what was changed is handed over, so the trail holds only real changes.
    std::optional<double> arrival;
    std::optional<double> departure;
    // Unchanged values stay empty: moving only the departure hands over no arrival.
    if (m_arrival->differsFrom(m_record.zeitkommt))
        arrival = m_arrival->value();
    // m_departure is read only when departureChanged holds, which has already checked that it
    // exists.
    if (departureChanged())
        departure = m_departure->value();
    const QString why = reason();
    return [seen, arrival, departure, why](const QSqlDatabase &db, const ChangeContext &context) {
        Correction(db, context).correct(seen.id, arrival, departure, why, seen);
    };
}

AddRecordDialog::AddRecordDialog(const Employee &employee, const QDate &day, QWidget *parent)
    : ChangeDialog(QStringLiteral("Datensatz hinzufügen"), Reason::Required, parent)
    , m_employee(employee)
    , m_arrival(new TimeInput(QStringLiteral("Kommen"), onDay(day, 8, 0), this))
    , m_open(new QCheckBox(QStringLiteral("&offen (die Uhr bucht das Gehen)"), this))
    , m_departure(new TimeInput(QStringLiteral("Gehen"), onDay(day, 16, 0), this))
    , m_remark(new QLineEdit(this))
{
    setObjectName(QStringLiteral("DatensatzHinzufuegen"));
    m_open->setObjectName(QStringLiteral("Offen"));
    m_open->setAccessibleName(QStringLiteral("offen, ohne Gehen"));
    m_remark->setObjectName(QStringLiteral("Bemerkung"));
    m_remark->setAccessibleName(QStringLiteral("Bemerkung beim Kommen"));
    addFact(QStringLiteral("Mitarbeiter"), employee.name());
    addInput(QStringLiteral("&Kommen:"), m_arrival);
    addInput(QStringLiteral("G&ehen:"), m_departure);
    addInput(QString(), m_open);
    addInput(QStringLiteral("&Bemerkung:"), m_remark);
    // While open is checked, the departure input is disabled, and change() then passes no
    // departure.
    connect(m_open, &QCheckBox::toggled, m_departure, &QWidget::setDisabled);
    exampleReason(QStringLiteral("Dienstreise, Uhr nicht erreichbar"));
    updateSave();
    m_arrival->focusTime();
}

ChangeDialog::Change AddRecordDialog::change() const
{
    const int maid = m_employee.id;
    const double arrival = m_arrival->value();
    std::optional<double> departure;
    if (!m_open->isChecked())
        departure = m_departure->value();
    // As typed, as the command line passes it: the library decides what it takes.
    const QString remark = m_remark->text();
    const QString why = reason();
    return [maid, arrival, departure, remark, why](const QSqlDatabase &db,
                                                   const ChangeContext &context) {
        Addition(db, context).add(maid, arrival, departure, remark, why);
    };
}

SplitRecordDialog::SplitRecordDialog(const ZeitenRecord &record, const Employee &employee,
                                     QWidget *parent)
    : ChangeDialog(QStringLiteral("Datensatz teilen"), Reason::Required, parent)
    , m_record(record)
{
    setObjectName(QStringLiteral("Teilen"));
    // Proposed: a break of half an hour from the middle of the record, to the minute, as
    // far as the record reaches.
    const double geht = record.zeitgeht.value_or(record.zeitkommt);
    // The middle is scaled to minutes, floored and scaled back: for arrival 8:00 and departure
    // 16:45 the mean is 742.5 minutes into the day, floored to 742, so the break starts at 12:22
    // and the proposed end is 12:52.
    const double middle = std::floor((record.zeitkommt + geht) / 2 * 24 * 60) / (24 * 60);
    m_at = new TimeInput(QStringLiteral("Pausenbeginn"), middle, this);
    m_resume = new TimeInput(QStringLiteral("Pausenende"),
                             std::min(middle + 30.0 / (24 * 60), geht), this);
    addFact(QStringLiteral("Mitarbeiter"), employee.nameFor(record.maid));
    addFact(QStringLiteral("Datensatz"), QString::number(record.id));
    addFact(QStringLiteral("Gekommen"), OfficeTime::format(record.zeitkommt));
    addFact(QStringLiteral("Gegangen"), departureText(record));
    addInput(QStringLiteral("Pause &ab:"), m_at);
    addInput(QStringLiteral("Pause &bis:"), m_resume);
    exampleReason(QStringLiteral("Mittagspause nicht gestempelt"));
    updateSave();
    m_at->focusTime();
}

ChangeDialog::Change SplitRecordDialog::change() const
{
    const ZeitenRecord seen = m_record;
    // Both ends of the break are passed as typed; which combinations are taken is left to
    // Splitting.
    const double at = m_at->value();
    const double resume = m_resume->value();
    const QString why = reason();
    return [seen, at, resume, why](const QSqlDatabase &db, const ChangeContext &context) {
        Splitting(db, context).split(seen.id, at, resume, why, seen);
    };
}

DeleteRecordDialog::DeleteRecordDialog(const ZeitenRecord &record, const Employee &employee,
                                       QWidget *parent)
    : ChangeDialog(QStringLiteral("Datensatz löschen"), Reason::Required, parent)
    , m_record(record)
{
    setObjectName(QStringLiteral("Loeschen"));
    addFact(QStringLiteral("Mitarbeiter"), employee.nameFor(record.maid));
    addFact(QStringLiteral("Datensatz"), QString::number(record.id));
    addFact(QStringLiteral("Gekommen"), OfficeTime::format(record.zeitkommt));
    addFact(QStringLiteral("Gegangen"), departureText(record));
    // Remarks are shown only when they hold text.
    if (!record.bemerkung.isEmpty())
        addFact(QStringLiteral("Bemerkung beim Kommen"), record.bemerkung);
    if (!record.bemerkung2.isEmpty())
        addFact(QStringLiteral("Bemerkung beim Gehen"), record.bemerkung2);
    addFact(QStringLiteral("Hinweis"),
            QStringLiteral("Die Werte bleiben im Änderungsprotokoll (Verlauf des Datensatzes)."));
    exampleReason(QStringLiteral("doppeltes Kommen"));
    setSaveText(QStringLiteral("Löschen"));
    updateSave();
    // Deleting takes no input besides the reason, so focus goes there.
    focusReason();
}

ChangeDialog::Change DeleteRecordDialog::change() const
{
    const ZeitenRecord seen = m_record;
    const QString why = reason();
    return [seen, why](const QSqlDatabase &db, const ChangeContext &context) {
        Deletion(db, context).remove(seen.id, why, seen);
    };
}
