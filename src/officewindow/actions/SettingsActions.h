#pragma once

#include "officewindow/OfficeSession.h"
#include "officewindow/dialogs/HolidaysDialog.h"

#include <QObject>
#include <QPointer>

class QAction;

// The "Einstellungen" menu: what the company sets for everyone, its state and name ("Firma…")
// and its own holidays ("Feiertage…", a dialog that lists the year's days off and enters and
// takes back the company's own), and what the payroll files need ("Lohnarten…").
class SettingsActions : public QObject
{
    Q_OBJECT

public:
    SettingsActions(OfficeSession &session, QObject *parent = nullptr);

    QAction *company() const { return m_company; }
    QAction *holidays() const { return m_holidays; }
    QAction *breaks() const { return m_breaks; }
    QAction *wageTypes() const { return m_wageTypes; }

    // "Feiertage" while it is open.
    HolidaysDialog *holidaysDialog() const { return m_dialog; }

    void updateActions();

private:
    QAction *action(const QString &name, const QString &text);
    void editCompany();
    void editBreaks();
    void editWageTypes();
    void showHolidays();
    void loadHolidays();
    void addHoliday();
    void deleteHoliday();

    OfficeSession &m_session;
    QAction *m_company;
    QAction *m_holidays;
    QAction *m_breaks;
    QAction *m_wageTypes;
    QPointer<HolidaysDialog> m_dialog;
    Reload m_reload;
};
