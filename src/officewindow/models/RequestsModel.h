/*
 * Declares the request table over a std::vector of RequestOfEmployee and the zone used to show
 * when each request was made. setRequests keeps the caller's order.
 */
#pragma once

#include "officewindow/dialogs/RequestDialogs.h"
#include "officewindow/models/BueroTableModel.h"

#include <QTimeZone>
#include <vector>

// The open corrections the employees asked for, for "Heute", oldest first.
class RequestsModel : public BueroTableModel
{
    Q_OBJECT

public:
    // The enum order must match the constructor's headers: Name, Antrag, Beantragt, Worte,
    // Gestellt.
    enum Column { Name, Kind, Asked, Words, Moment };

    explicit RequestsModel(QObject *parent = nullptr);

    void setRequests(const std::vector<RequestOfEmployee> &requests, const QTimeZone &zone);
    const RequestOfEmployee &request(int row) const { return m_requests.at(row); }

protected:
    int rows() const override { return static_cast<int>(m_requests.size()); }
    QVariant cell(int row, int column, int role) const override;

private:
    std::vector<RequestOfEmployee> m_requests;
    QTimeZone m_zone;
};
