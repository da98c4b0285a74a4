/*
 * Turns audit entries into rows, each a day plus an entry. setEntries takes one record's trail
 * with no day, and setChanges puts each office change's entries under that change's day. Both
 * replace the rows, the zone and the employee label inside a single reset. cell() formats the
 * moment in that zone and the change text with that label.
 */
#include "officewindow/models/HistoryModel.h"

#include "office/common/OfficeTime.h"

HistoryModel::HistoryModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Tag"), QStringLiteral("Zeitpunkt"),
                       QStringLiteral("Datensatz"), QStringLiteral("Änderung"),
                       QStringLiteral("Grund"), QStringLiteral("Wer")},
                      parent)
{
}

void HistoryModel::setEntries(const QVector<AuditEntry> &entries, const QTimeZone &zone,
                              const QString &employee)
{
    beginResetModel();
    m_rows.clear();
    for (const AuditEntry &entry : entries)
        m_rows.append(Row {QDate(), entry});
    m_zone = zone;
    m_employee = employee;
    endResetModel();
}

void HistoryModel::setChanges(const QVector<OfficeChange> &changes, const QTimeZone &zone,
                              const QString &employee)
{
    beginResetModel();
    m_rows.clear();
    for (const OfficeChange &change : changes) {
        // For example, two changes with 3 and 2 entries give 5 rows: the first change's 3 entries,
        // then the second's 2.
        for (const AuditEntry &entry : change.entries)
            m_rows.append(Row {change.day, entry});
    }
    m_zone = zone;
    m_employee = employee;
    endResetModel();
}

QVariant HistoryModel::cell(int row, int column, int role) const
{
    const Row &shown = m_rows.at(row);
    const AuditEntry &entry = shown.entry;
    // The key is the record ID, which several rows can share, so rowOfKey finds the first entry of
    // that record.
    if (role == KeyRole)
        return entry.zeitenId;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(column)) {
    case Day:
        return shown.day.isValid() ? OfficeTime::dateText(shown.day, OfficeTime::DateForm::Weekday)
                                   : QString();
    case Moment:
        return AuditTrail::momentText(entry, m_zone);
    case Record:
        return entry.zeitenId;
    case Change:
        return entry.happened(m_employee);
    case Reason:
        return entry.reasonText();
    case Who:
        return entry.who();
    }
    return QVariant();
}
