#pragma once

#include "office/accountdb/CompanySettings.h"

#include <QDialog>

#include <optional>
#include <vector>

class HolidaysModel;
class QAction;
class QLabel;
class QTableView;

// "Feiertage": the free days of a year as holiday list shows them, the year before and
// after, and the company's own holidays added and deleted. It only shows: the window loads
// the year whenever it is changed here, and makes the changes.
class HolidaysDialog : public QDialog
{
    Q_OBJECT

public:
    HolidaysDialog(int year, QWidget *parent = nullptr);

    int year() const { return m_year; }
    void stepYear(int years);
    // Shows a year as loaded; state is the company's, if any.
    void showYear(int year, const std::vector<CompanySettings::HolidayOfYear> &days,
                  const std::optional<FederalState> &state);
    // The day chosen, if it is one of the company's own (a public one cannot be deleted).
    std::optional<CompanySettings::HolidayOfYear> selectedCompanyHoliday() const;

    QTableView *view() const { return m_view; }
    QLabel *note() const { return m_note; }

signals:
    // The year was changed: the window loads it.
    void yearChanged();
    void addRequested();
    void deleteRequested();

private:
    void updateActions();

    int m_year;
    HolidaysModel *m_model;
    QLabel *m_heading;
    QLabel *m_note;
    QTableView *m_view;
    QAction *m_add;
    QAction *m_delete;
};
