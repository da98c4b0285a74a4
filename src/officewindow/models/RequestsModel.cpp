/*
 * Shows requests together with their employee. setRequests replaces the list and the zone inside
 * one reset. cell() keys each row by the request ID, leaves the kind and the request text to
 * Requests, and shows when the request was made in the given zone.
 */
#include "officewindow/models/RequestsModel.h"

#include "office/common/OfficeTime.h"

RequestsModel::RequestsModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Name"), QStringLiteral("Antrag"),
                       QStringLiteral("Beantragt"), QStringLiteral("Worte"),
                       QStringLiteral("Gestellt")},
                      parent)
{
}

void RequestsModel::setRequests(const std::vector<RequestOfEmployee> &requests,
                                const QTimeZone &zone)
{
    beginResetModel();
    m_requests = requests;
    m_zone = zone;
    endResetModel();
}

QVariant RequestsModel::cell(int row, int column, int role) const
{
    const RequestOfEmployee &of = m_requests.at(row);
    if (role == KeyRole)
        return of.request.id;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(column)) {
    case Name:
        return of.employee.name();
    case Kind:
        return Requests::kindText(of.request);
    case Asked:
        return Requests::whatText(of.request);
    case Words:
        return of.request.text;
    case Moment:
        // The zone is used only here: the stored moment is converted to it before formatting, so
        // reloading with another zone changes just this column.
        return OfficeTime::momentText(of.request.asked.toTimeZone(m_zone));
    }
    return QVariant();
}
