/*
 * Collects a correction request; the kind chosen decides which form rows show and where the record
 * list comes from. kindChanged shows or hides rows and then calls dayChanged, which refills
 * m_records and the record combo from the open records or from recordsOn for the chosen day. input
 * reads the form back into a CorrectionInput, picking the record by the combo's index in
 * m_records. The combo items and m_records are kept in the same order, which chooseOpenRecord
 * relies on for m_open. showRefusal shows a message in red above the buttons.
 */
#include "selfwindow/CorrectionDialog.h"

#include "data/DateTimeValue.h"
#include "office/account/AccountInput.h"
#include "office/common/OfficeTime.h"
#include "office/requests/Requests.h"
#include "selfwindow/OwnTimes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Kind = CorrectionRequest::Kind;

// An open record reads "<arrival> bis offen"; a closed one shows its departure formatted against
// the arrival's day, and a dash stands in where there is no departure.
QString recordText(const ZeitenRecord &record)
{
    return QStringLiteral("%1 bis %2")
        .arg(OfficeTime::format(record.zeitkommt),
             record.open() ? QStringLiteral("offen")
                 : record.zeitgeht
                 ? OfficeTime::timeOnDay(*record.zeitgeht, DateTimeValue::toDate(record.zeitkommt),
                                         OfficeTime::DateForm::Numeric)
                 : QStringLiteral("–"));
}

} // namespace

CorrectionDialog::CorrectionDialog(const QVector<ZeitenRecord> &openRecords,
                                   const RecordsOn &recordsOn, const QString &vacationLeft,
                                   const QDate &today, QWidget *parent)
    : QDialog(parent)
    , m_open(openRecords)
    , m_recordsOn(recordsOn)
{
    setWindowTitle(QStringLiteral("Korrektur beantragen – Zeiterfassung – Meine Zeiten"));
    auto *form = new QFormLayout;
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("Art"));
    for (const Kind kind :
         {Kind::MissingDeparture, Kind::MissingArrival, Kind::WrongTime, Kind::Absence})
        m_kind->addItem(Requests::kindName(kind), static_cast<int>(kind));
    form->addRow(QStringLiteral("&Was:"), m_kind);
    m_record = new QComboBox(this);
    m_record->setObjectName(QStringLiteral("Datensatz"));
    form->addRow(QStringLiteral("&Datensatz:"), m_record);
    m_day = new QDateEdit(today, this);
    m_day->setObjectName(QStringLiteral("Tag"));
    m_day->setCalendarPopup(true);
    m_day->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    form->addRow(QStringLiteral("&Tag:"), m_day);
    m_lastDay = new QDateEdit(today, this);
    m_lastDay->setObjectName(QStringLiteral("BisTag"));
    m_lastDay->setCalendarPopup(true);
    m_lastDay->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    form->addRow(QStringLiteral("&Letzter Tag:"), m_lastDay);
    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("Kommt"));
    m_from->setPlaceholderText(QStringLiteral("SS:MM"));
    form->addRow(QStringLiteral("&Kommen:"), m_from);
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("Geht"));
    m_to->setPlaceholderText(QStringLiteral("SS:MM"));
    form->addRow(QStringLiteral("&Gehen:"), m_to);
    m_absenceKind = new QComboBox(this);
    m_absenceKind->setObjectName(QStringLiteral("Abwesenheit"));
    for (const AbsenceKind kind :
         {AbsenceKind::Urlaub, AbsenceKind::Freizeitausgleich, AbsenceKind::Sonderurlaub,
          AbsenceKind::UnbezahlterUrlaub, AbsenceKind::Dienstreise, AbsenceKind::Berufsschule})
        m_absenceKind->addItem(absenceKindName(kind));
    form->addRow(QStringLiteral("&Abwesenheit:"), m_absenceKind);
    m_vacation = new QLabel(vacationLeft, this);
    form->addRow(QString(), m_vacation);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Begruendung"));
    m_text->setPlaceholderText(
        QStringLiteral("In Ihren Worten: was ist geschehen, wer kann es bestätigen?"));
    // Tab leaves the reason field instead of typing a tab into it.
    m_text->setTabChangesFocus(true);
    form->addRow(QStringLiteral("&Begründung:"), m_text);
    m_refusal = new QLabel(this);
    m_refusal->setObjectName(QStringLiteral("Hinweis"));
    m_refusal->setStyleSheet(QStringLiteral("color: #a01010"));
    m_refusal->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Beantragen"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_refusal);
    layout->addWidget(buttons);

    // Connected before the index is set, so switching to index 1 below already runs kindChanged;
    // the explicit call covers the case with open records, where the index stays 0 and no signal
    // fires.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &CorrectionDialog::kindChanged);
    connect(m_day, &QDateEdit::dateChanged, this, &CorrectionDialog::dayChanged);
    // A forgotten departure is the usual request; without an open record, a forgotten arrival.
    if (m_open.isEmpty())
        m_kind->setCurrentIndex(1);
    kindChanged();
}

void CorrectionDialog::kindChanged()
{
    const auto kind = static_cast<Kind>(m_kind->currentData().toInt());
    const bool times = kind != Kind::Absence;
    const bool record = kind == Kind::MissingDeparture || kind == Kind::WrongTime;
    // Finds the form as the first item of the dialog's layout, which holds because the constructor
    // adds it first.
    auto *form = qobject_cast<QFormLayout *>(layout()->itemAt(0)->layout());
    // For Absence the record, Kommen and Gehen rows hide while Letzter Tag, Abwesenheit and the
    // vacation label show; for MissingArrival, Tag, Kommen and Gehen show.
    form->setRowVisible(m_record, record);
    form->setRowVisible(m_lastDay, !times);
    form->setRowVisible(m_from, kind == Kind::MissingArrival || kind == Kind::WrongTime);
    form->setRowVisible(m_to, times);
    form->setRowVisible(m_absenceKind, !times);
    form->setRowVisible(m_vacation, !times);
    // For a missing departure the day is disabled because input takes the day from the chosen
    // record.
    m_day->setEnabled(kind != Kind::MissingDeparture);
    dayChanged();
}

void CorrectionDialog::dayChanged()
{
    const auto kind = static_cast<Kind>(m_kind->currentData().toInt());
    // Read before clear() resets the current index.
    const int before = m_record->currentIndex();
    m_record->clear();
    // MissingArrival and Absence get no records, leaving the record combo empty.
    m_records = kind == Kind::MissingDeparture ? m_open
        : kind == Kind::WrongTime              ? m_recordsOn(m_day->date())
                                               : QVector<ZeitenRecord>();
    for (const ZeitenRecord &record : m_records)
        m_record->addItem(recordText(record));
    // Only a missing departure keeps its earlier choice, since its list does not depend on the
    // day; a WrongTime list is new for each day and starts at its first record.
    if (kind == Kind::MissingDeparture && before >= 0 && before < m_records.size())
        m_record->setCurrentIndex(before);
    // Keeps the last day no earlier than the first: moving Tag from the 3rd to the 10th also moves
    // Letzter Tag to the 10th.
    if (m_lastDay->date() < m_day->date())
        m_lastDay->setDate(m_day->date());
}

void CorrectionDialog::chooseOpenRecord(int recordId)
{
    // Index 0 is MissingDeparture; kindChanged fills the record combo from m_open in order, so
    // index i stands for m_open.at(i).
    m_kind->setCurrentIndex(0);
    // An unknown id leaves the current record unchanged; the loop does not stop at the first
    // match.
    for (int i = 0; i < m_open.size(); ++i) {
        if (m_open.at(i).id == recordId)
            m_record->setCurrentIndex(i);
    }
}

CorrectionInput CorrectionDialog::input() const
{
    CorrectionInput input;
    input.kind = static_cast<Kind>(m_kind->currentData().toInt());
    const int index = m_record->currentIndex();
    // Without a listed record at the current index, input.record stays as the default-constructed
    // input has it.
    if (index >= 0 && index < m_records.size())
        input.record = m_records.at(index);
    // A forgotten departure's time is of the open record's day (or the night after it).
    input.day = input.kind == Kind::MissingDeparture && input.record
        ? DateTimeValue::toDate(input.record->zeitkommt)
        : m_day->date();
    input.lastDay = m_lastDay->date();
    input.from = m_from->text();
    input.to = m_to->text();
    // The absence kind is passed as its display text, the only thing the combo stores.
    input.absenceKind = m_absenceKind->currentText();
    input.text = m_text->toPlainText();
    return input;
}

void CorrectionDialog::showRefusal(const QString &text)
{
    // The text stays until the next call replaces it; an empty string clears it.
    m_refusal->setText(text);
}
