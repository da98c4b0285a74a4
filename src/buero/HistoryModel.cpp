/*
 * Shows audit entries as table rows. It turns the operation, null values and a missing reason into
 * German display text, and shows each moment as wall-clock text in the zone given with the
 * entries.
 */
#include "HistoryModel.h"

HistoryModel::HistoryModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Zeitpunkt"), QStringLiteral("Datensatz"),
                       QStringLiteral("Vorgang"), QStringLiteral("Feld"), QStringLiteral("Vorher"),
                       QStringLiteral("Nachher"), QStringLiteral("Grund"), QStringLiteral("Wer")},
                      parent)
{
}

void HistoryModel::setEntries(const QVector<AuditEntry> &entries, const QTimeZone &zone)
{
    beginResetModel();
    m_entries = entries;
    // The zone is replaced in the same reset as the entries, so moments are never shown in a stale
    // zone.
    m_zone = zone;
    endResetModel();
}

QVariant HistoryModel::cell(int row, int column, int role) const
{
    const AuditEntry &entry = m_entries.at(row);
    // KeyRole gives the Zeiten record id, so several rows can share one key.
    if (role == KeyRole)
        return entry.zeitenId;
    if (role != Qt::DisplayRole)
        return QVariant();
    // Only a null value reads "(leer)"; an empty but non-null value is shown as an empty cell.
    const auto shown
        = [](const QString &value) { return value.isNull() ? QStringLiteral("(leer)") : value; };
    switch (static_cast<Column>(column)) {
    case Moment:
        return AuditTrail::momentText(entry, m_zone);
    case Record:
        return entry.zeitenId;
    case Operation:
        // Any operation other than Insert or Delete reads "geändert".
        return entry.vorgang == AuditEntry::Insert ? QStringLiteral("angelegt")
            : entry.vorgang == AuditEntry::Delete  ? QStringLiteral("gelöscht")
                                                   : QStringLiteral("geändert");
    case Field:
        return entry.spalte;
    case Before:
        return shown(entry.alterWert);
    case After:
        // For a deletion the new-value column always reads "(gelöscht)", whatever neuerWert holds.
        return entry.vorgang == AuditEntry::Delete ? QStringLiteral("(gelöscht)")
                                                   : shown(entry.neuerWert);
    case Reason:
        return entry.grund.isNull() ? QStringLiteral("(ohne Grund)") : entry.grund;
    case Who:
        return entry.who();
    }
    return QVariant();
}
