/*
 * Splits a stored value counted in days into a date edit and a time edit, using DateTimeValue, and
 * joins them back in value(). Either edit's change emits changed. differsFrom compares at minute
 * precision.
 */
#include "officewindow/widgets/TimeInput.h"

#include "data/DateTimeValue.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>

#include <cmath>

namespace {

qint64 minuteOf(double value)
{
    // A day has 1440 minutes, so half a day becomes minute 720; llround rounds to the nearest
    // minute.
    return std::llround(value * 1440.0);
}

} // namespace

TimeInput::TimeInput(const QString &name, double value, QWidget *parent)
    : QWidget(parent)
    , m_date(new QDateEdit(DateTimeValue::toDate(value), this))
    , m_time(new QTimeEdit(this))
{
    const QTime time = DateTimeValue::toTime(value);
    // Seconds of the stored time are dropped, so the edit starts on a whole minute.
    m_time->setTime(QTime(time.hour(), time.minute()));
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    setObjectName(name);
    m_date->setObjectName(name + QStringLiteral("Datum"));
    m_time->setObjectName(name + QStringLiteral("Uhrzeit"));
    m_date->setAccessibleName(QStringLiteral("%1, Datum").arg(name));
    m_time->setAccessibleName(QStringLiteral("%1, Uhrzeit").arg(name));

    auto *layout = new QHBoxLayout(this);
    // Zero margins let the two edits line up with other fields in a form.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_date);
    layout->addWidget(m_time);
    layout->addStretch();

    connect(m_date, &QDateEdit::dateChanged, this, &TimeInput::changed);
    connect(m_time, &QTimeEdit::timeChanged, this, &TimeInput::changed);
}

double TimeInput::value() const
{
    return DateTimeValue::combine(DateTimeValue::fromDate(m_date->date()),
                                  DateTimeValue::fromTime(m_time->time()));
}

bool TimeInput::differsFrom(double other) const
{
    // Both sides are rounded to whole minutes first, so two values that round to the same minute
    // count as equal.
    return minuteOf(value()) != minuteOf(other);
}

void TimeInput::focusTime()
{
    m_time->setFocus();
}
