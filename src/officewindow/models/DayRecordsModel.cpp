/*
 * Shows one SheetDay's records for correcting them. setDay swaps in the whole day inside a model
 * reset, and cell() reads record row of it. Each row is keyed by its record ID. A row's note is
 * marked red when the day's figures list that record as overlapping.
 */
#include "officewindow/models/DayRecordsModel.h"

#include "office/common/OfficeTime.h"

#include <QBrush>
#include <QColor>

DayRecordsModel::DayRecordsModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Datensatz"), QStringLiteral("Kommt"), QStringLiteral("Geht"),
                       QStringLiteral("Hinweis"), QStringLiteral("Bemerkung beim Kommen"),
                       QStringLiteral("Bemerkung beim Gehen")},
                      parent)
{
}

void DayRecordsModel::setDay(const SheetDay &day)
{
    beginResetModel();
    m_day = day;
    endResetModel();
}

QVariant DayRecordsModel::cell(int row, int column, int role) const
{
    const ZeitenRecord &record = m_day.records.at(row);
    if (role == KeyRole)
        return record.id;
    // Overlapping records count once: the day's note says so, and each of them here.
    const bool overlaps = m_day.figures && m_day.figures->overlapping.contains(record.id);
    if (role == Qt::ForegroundRole && column == Note && overlaps)
        return QBrush(QColor(0xa0, 0x10, 0x10));
    if (role == Qt::TextAlignmentRole && column == Id)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(column)) {
    case Id:
        return record.id;
    case Arrival:
        return OfficeTime::timeOfDay(record.zeitkommt);
    case Departure:
        // The order of the checks matters: an open record shows "offen" even if a departure is
        // set. Otherwise the departure is shown relative to the day's date, or a dash when there
        // is none.
        if (record.open())
            return QStringLiteral("offen");
        return record.zeitgeht
            ? OfficeTime::timeOnDay(*record.zeitgeht, m_day.date, OfficeTime::DateForm::Numeric)
            : QStringLiteral("–");
    case Remark:
        return record.bemerkung;
    case Remark2:
        return record.bemerkung2;
    case Note:
        return overlaps ? QStringLiteral("überschneidet sich (einmal gezählt)") : QString();
    }
    return QVariant();
}
