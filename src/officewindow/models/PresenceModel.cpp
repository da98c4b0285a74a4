/*
 * Lists present employees in the order given. setPresent replaces the list inside a reset, and
 * cell() keys each row by the record ID and shows name, logon, arrival and duration.
 */
#include "officewindow/models/PresenceModel.h"

#include "office/common/OfficeTime.h"
#include "officewindow/BueroTexts.h"

PresenceModel::PresenceModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Name"), QStringLiteral("Anmeldename"),
                       QStringLiteral("Anwesend seit"), QStringLiteral("Dauer")},
                      parent)
{
}

void PresenceModel::setPresent(const QVector<OpenRecord> &present)
{
    beginResetModel();
    m_present = present;
    endResetModel();
}

QVariant PresenceModel::cell(int row, int column, int role) const
{
    const OpenRecord &open = m_present.at(row);
    if (role == KeyRole)
        return open.record.id;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(column)) {
    case Name:
        return open.employee.name();
    case Logon:
        return open.employee.logon;
    case Arrival:
        // A night shift came on another day, which then shows.
        return open.fromOtherDay ? OfficeTime::format(open.record.zeitkommt)
                                 : OfficeTime::timeOfDay(open.record.zeitkommt);
    case Present:
        // The duration is the record's age in hours and minutes, followed by " Std".
        return OfficeTime::hoursMinutes(open.ageMinutes) + QStringLiteral(" Std");
    }
    return QVariant();
}
