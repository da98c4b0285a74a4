#pragma once

#include "ChangeDialog.h"
#include "Employees.h"
#include "ZeitenRecord.h"

class TimeInput;

// "Gehen nachtragen": books the departure an employee forgot on an open record, so that the
// clock opens for them again (Closing).
class CloseRecordDialog : public ChangeDialog
{
    Q_OBJECT

public:
    CloseRecordDialog(const ZeitenRecord &record, const Employee &employee,
                      QWidget *parent = nullptr);

    TimeInput *departure() const { return m_departure; }

protected:
    Change change() const override;

private:
    ZeitenRecord m_record;
    TimeInput *m_departure;
};

// "Datensatz korrigieren": a booked arrival or departure changed, the old value kept in the
// audit trail (Correction). An open record's departure is booked with "Gehen nachtragen".
class CorrectRecordDialog : public ChangeDialog
{
    Q_OBJECT

public:
    CorrectRecordDialog(const ZeitenRecord &record, const Employee &employee,
                        QWidget *parent = nullptr);

    TimeInput *arrival() const { return m_arrival; }
    TimeInput *departure() const { return m_departure; } // none for an open record

protected:
    Change change() const override;
    bool isComplete() const override;

private:
    bool departureChanged() const;

    ZeitenRecord m_record;
    TimeInput *m_arrival;
    TimeInput *m_departure = nullptr;
};
