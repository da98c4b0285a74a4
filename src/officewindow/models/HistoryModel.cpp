#include "officewindow/models/HistoryModel.h"

#include "office/common/OfficeTime.h"

HistoryModel::HistoryModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Tag"), QStringLiteral("Zeitpunkt"),
                       QStringLiteral("Datensatz"), QStringLiteral("Vorgang"),
                       QStringLiteral("Feld"), QStringLiteral("Vorher"), QStringLiteral("Nachher"),
                       QStringLiteral("Grund"), QStringLiteral("Wer")},
                      parent)
{
}

void HistoryModel::setEntries(const QVector<AuditEntry> &entries, const QTimeZone &zone)
{
    beginResetModel();
    m_rows.clear();
    for (const AuditEntry &entry : entries)
        m_rows.append(Row {QDate(), entry});
    m_zone = zone;
    endResetModel();
}

void HistoryModel::setChanges(const QVector<OfficeChange> &changes, const QTimeZone &zone)
{
    beginResetModel();
    m_rows.clear();
    for (const OfficeChange &change : changes) {
        for (const AuditEntry &entry : change.entries)
            m_rows.append(Row {change.day, entry});
    }
    m_zone = zone;
    endResetModel();
}

QVariant HistoryModel::cell(int row, int column, int role) const
{
    const Row &shown = m_rows.at(row);
    const AuditEntry &entry = shown.entry;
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
    case Operation:
        return entry.vorgang == AuditEntry::Insert ? QStringLiteral("angelegt")
            : entry.vorgang == AuditEntry::Delete  ? QStringLiteral("gelöscht")
                                                   : QStringLiteral("geändert");
    case Field:
        return entry.columnTitle();
    case Before:
        return entry.oldText();
    case After:
        return entry.afterText();
    case Reason:
        return entry.reasonText();
    case Who:
        return entry.who();
    }
    return QVariant();
}
