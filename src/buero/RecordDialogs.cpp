/*
 * Two dialogs edit one Zeiten record, and both require a reason. One books the missing departure
 * of an open record through Closing. The other changes the arrival and, for a closed record, the
 * departure through Correction. Each returns a change holding only plain values taken when
 * change() is called, so it runs without the dialog.
 */
#include "RecordDialogs.h"

#include "BueroTexts.h"
#include "Closing.h"
#include "Correction.h"
#include "TimeInput.h"

#include <optional>

CloseRecordDialog::CloseRecordDialog(const ZeitenRecord &record, const Employee &employee,
                                     QWidget *parent)
    : ChangeDialog(QStringLiteral("Gehen nachtragen"), Reason::Required, parent)
    , m_record(record)
    , m_departure(new TimeInput(QStringLiteral("Gehen"), record.zeitkommt, this))
{
    setObjectName(QStringLiteral("GehenNachtragen"));
    addFact(QStringLiteral("Mitarbeiter"), BueroTexts::employeeName(employee, record.maid));
    addFact(QStringLiteral("Datensatz"), QString::number(record.id));
    addFact(QStringLiteral("Gekommen"), BueroTexts::momentText(record.zeitkommt));
    addInput(QStringLiteral("G&ehen:"), m_departure);
    connect(m_departure, &TimeInput::changed, this, &ChangeDialog::updateSave);
    updateSave();
    m_departure->setFocus();
}

ChangeDialog::Change CloseRecordDialog::change() const
{
    const int id = m_record.id;
    const double departure = m_departure->value();
    const QString why = reason();
    return [id, departure, why](const QSqlDatabase &db, const ChangeContext &context) {
        Closing(db, context).close(id, departure, why);
    };
}

CorrectRecordDialog::CorrectRecordDialog(const ZeitenRecord &record, const Employee &employee,
                                         QWidget *parent)
    : ChangeDialog(QStringLiteral("Datensatz korrigieren"), Reason::Required, parent)
    , m_record(record)
    , m_arrival(new TimeInput(QStringLiteral("Kommen"), record.zeitkommt, this))
{
    setObjectName(QStringLiteral("Korrigieren"));
    addFact(QStringLiteral("Mitarbeiter"), BueroTexts::employeeName(employee, record.maid));
    addFact(QStringLiteral("Datensatz"), QString::number(record.id));
    addInput(QStringLiteral("&Kommen:"), m_arrival);
    connect(m_arrival, &TimeInput::changed, this, &ChangeDialog::updateSave);
    // An open record gets no departure input. m_departure stays null, and departureChanged checks
    // for that.
    if (!record.open()) {
        // A closed record without a departure time gets one.
        m_departure = new TimeInput(QStringLiteral("Gehen"),
                                    record.zeitgeht.value_or(record.zeitkommt), this);
        addInput(QStringLiteral("G&ehen:"), m_departure);
        connect(m_departure, &TimeInput::changed, this, &ChangeDialog::updateSave);
    } else {
        addFact(QStringLiteral("Gehen"), QStringLiteral("offen (mit „Gehen nachtragen“ buchen)"));
    }
    updateSave();
    (m_departure ? m_departure : m_arrival)->setFocus();
}

bool CorrectRecordDialog::departureChanged() const
{
    // True for any closed record with no stored departure, even if the input was never touched.
    // Such a dialog is complete at once and writes a departure.
    return m_departure && (!m_record.zeitgeht || m_departure->differsFrom(*m_record.zeitgeht));
}

bool CorrectRecordDialog::isComplete() const
{
    // If neither time differs from the record, the dialog is not complete.
    return m_arrival->differsFrom(m_record.zeitkommt) || departureChanged();
}

ChangeDialog::Change CorrectRecordDialog::change() const
{
    const int id = m_record.id;
    // Only what was changed is handed over, so the trail holds only real changes.
    std::optional<double> arrival;
    std::optional<double> departure;
    if (m_arrival->differsFrom(m_record.zeitkommt))
        arrival = m_arrival->value();
    // m_departure is only dereferenced here, when departureChanged has confirmed it exists.
    if (departureChanged())
        departure = m_departure->value();
    const QString why = reason();
    return [id, arrival, departure, why](const QSqlDatabase &db, const ChangeContext &context) {
        Correction(db, context).correct(id, arrival, departure, why);
    };
}
