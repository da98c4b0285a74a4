#pragma once

#include "selfwindow/CorrectionForm.h"

#include <QDialog>
#include <QVector>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Korrektur beantragen": what to correct, the record or the days, the times and the
// employee's own words. Only reads the fields; CorrectionForm makes the request of them.
class CorrectionDialog : public QDialog
{
    Q_OBJECT

public:
    // The employee's records of a day, for choosing the one whose time is wrong.
    using RecordsOn = std::function<QVector<ZeitenRecord>(const QDate &day)>;

    CorrectionDialog(const QVector<ZeitenRecord> &openRecords, const RecordsOn &recordsOn,
                     const QString &vacationLeft, const QDate &today, QWidget *parent = nullptr);

    CorrectionInput input() const;
    // Starts on a forgotten departure of this open record.
    void chooseOpenRecord(int recordId);
    void showRefusal(const QString &text);

private:
    void kindChanged();
    void dayChanged();

    QVector<ZeitenRecord> m_open;
    RecordsOn m_recordsOn;
    QVector<ZeitenRecord> m_records; // in the record choice, in order
    QComboBox *m_kind = nullptr;
    QDateEdit *m_day = nullptr;
    QDateEdit *m_lastDay = nullptr;
    QComboBox *m_record = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QComboBox *m_absenceKind = nullptr;
    QLabel *m_vacation = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_refusal = nullptr;
};
