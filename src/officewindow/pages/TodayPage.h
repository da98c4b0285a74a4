#pragma once

#include "office/records/OpenRecords.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/pages/OfficePage.h"

#include <optional>

class OpenRecordsModel;
class PresenceModel;
class QLabel;
class QTableView;
class RecordActions;

// "Heute", the view the window opens on: who is in now, and the open records, those that
// stop the clock first, with "Gehen nachtragen" beside them.
class TodayPage : public OfficePage
{
    Q_OBJECT

public:
    // The record actions act on the open record chosen here while the page is shown.
    TodayPage(OfficeSession &session, RecordActions &records, QWidget *parent = nullptr);

    void load() override;
    QWidget *firstControl() const override;
    std::optional<RecordChoice> chosenRecord() const override;

    // Shows what was loaded; keeps the selected open record selected where it is still open.
    void show(const QVector<OpenRecord> &open, const QVector<OpenRecord> &present);

    // The open record selected, if any.
    std::optional<OpenRecord> selectedOpen() const;

    QTableView *openView() const { return m_openView; }
    QTableView *presentView() const { return m_presentView; }

    // Who is in and what is open, as of the context's moment.
    struct Data
    {
        QVector<OpenRecord> open;
        QVector<OpenRecord> present;
    };
    static Data read(const QSqlDatabase &db, const ChangeContext &context, int nachtschicht);

private:
    PresenceModel *m_present;
    OpenRecordsModel *m_open;
    QTableView *m_presentView;
    QTableView *m_openView;
    QLabel *m_presentHeading;
    QLabel *m_openHeading;
    Reload m_reload;
};
