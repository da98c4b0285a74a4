#pragma once

#include <QWidget>

class QDateEdit;
class QTimeEdit;

// A stored time entered as people write it: a date ("TT.MM.JJJJ", with a calendar) and a
// time of day ("HH:MM"), each typed or stepped with the arrow keys. The value is the
// wall-clock time as the clock books it, to the minute; no time zone is involved, so a
// time that the change to summer time skips can be entered as the clock stored it.
class TimeInput : public QWidget
{
    Q_OBJECT

public:
    // name is what the input is for ("Gehen"); the two fields are named after it for
    // screen readers ("Gehen, Datum", "Gehen, Uhrzeit").
    TimeInput(const QString &name, double value, QWidget *parent = nullptr);

    double value() const;
    // Whether the value shown is another minute than value.
    bool differsFrom(double value) const;

    // Puts the keyboard on the time of day, where a change usually is. The input itself
    // takes no focus, so that Tab reaches the date and the time wherever the input was made.
    void focusTime();

    QDateEdit *dateEdit() const { return m_date; }
    QTimeEdit *timeEdit() const { return m_time; }

signals:
    void changed();

private:
    QDateEdit *m_date;
    QTimeEdit *m_time;
};
