#pragma once

#include "office/employees/Employees.h"
#include "office/records/ZeitenRecord.h"
#include "officewindow/dialogs/ChangeDialog.h"

#include <QDate>

class QCheckBox;
class QLineEdit;
class TimeInput;

// The dialogs on one record. Each keeps the record as the window showed it and hands it to
// the office library with the change: a record that someone changed meanwhile is refused
// (ChangedMeanwhile) with what the office saw and what is there now, and nothing is stored.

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

// "Datensatz hinzufügen": a whole record the clock never booked, for a forgotten day or a
// business trip (Addition): arrival, departure or open, and the arrival's remark.
class AddRecordDialog : public ChangeDialog
{
    Q_OBJECT

public:
    // day is the day proposed for the arrival and the departure.
    AddRecordDialog(const Employee &employee, const QDate &day, QWidget *parent = nullptr);

    TimeInput *arrival() const { return m_arrival; }
    TimeInput *departure() const { return m_departure; }
    // Checked: the record stays open, and the clock books its departure.
    QCheckBox *openBox() const { return m_open; }
    QLineEdit *remark() const { return m_remark; }

protected:
    Change change() const override;

private:
    Employee m_employee;
    TimeInput *m_arrival;
    QCheckBox *m_open;
    TimeInput *m_departure;
    QLineEdit *m_remark;
};

// "Datensatz teilen": a break inserted into a closed record, which becomes two, the first
// ending when the break begins, the second beginning when it ends (Splitting).
class SplitRecordDialog : public ChangeDialog
{
    Q_OBJECT

public:
    SplitRecordDialog(const ZeitenRecord &record, const Employee &employee,
                      QWidget *parent = nullptr);

    TimeInput *breakStart() const { return m_at; }
    TimeInput *breakEnd() const { return m_resume; }

protected:
    Change change() const override;

private:
    ZeitenRecord m_record;
    TimeInput *m_at;
    TimeInput *m_resume;
};

// "Datensatz löschen": removes a record that should not be there, a duplicate arrival; its
// values stay in the audit trail (Deletion).
class DeleteRecordDialog : public ChangeDialog
{
    Q_OBJECT

public:
    DeleteRecordDialog(const ZeitenRecord &record, const Employee &employee,
                       QWidget *parent = nullptr);

protected:
    Change change() const override;

private:
    ZeitenRecord m_record;
};
