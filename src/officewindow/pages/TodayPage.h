#pragma once

#include "office/records/OpenRecords.h"
#include "officewindow/OfficeSession.h"
#include "officewindow/dialogs/RequestDialogs.h"
#include "officewindow/pages/OfficePage.h"

#include <optional>

class OpenRecordsModel;
class PresenceModel;
class QLabel;
class QTableView;
class RecordActions;
class RequestsModel;
class QAction;

// "Heute", the view the window opens on: who is in now, the open records, those that
// stop the clock first, with "Gehen nachtragen" beside them, and the corrections employees
// asked for, with "Annehmen…" and "Ablehnen…".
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
    QTableView *requestsView() const { return m_requestsView; }
    QAction *acceptAction() const { return m_accept; }
    QAction *declineAction() const { return m_decline; }
    void updateActions() override;

    // The request selected, if any.
    std::optional<RequestOfEmployee> selectedRequest() const;

    // Who is in and what is open, as of the context's moment.
    struct Data
    {
        QVector<OpenRecord> open;
        QVector<OpenRecord> present;
        std::vector<RequestOfEmployee> requests;
    };
    static Data read(const QSqlDatabase &db, const ChangeContext &context, int nachtschicht);
    // Shows all of it, the requests too; keeps the selected request selected where it is open.
    void show(const Data &data);

private:
    PresenceModel *m_present;
    OpenRecordsModel *m_open;
    QTableView *m_presentView;
    QTableView *m_openView;
    QLabel *m_presentHeading;
    QLabel *m_openHeading;
    RequestsModel *m_requests;
    QTableView *m_requestsView;
    QLabel *m_requestsHeading;
    QAction *m_accept;
    QAction *m_decline;
    Reload m_reload;
};
