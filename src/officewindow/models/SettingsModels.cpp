/*
 * Feeds two settings tables, holidays and absences, from lists handed in whole. Each setter swaps
 * its list inside a model reset. For each cell, cell() turns one stored entry into the text of its
 * column. For KeyRole both models answer the row's key: the holiday's date, or the absence's ID.
 * Any other role except display gives an empty value, with one exception: the absences' ID column
 * answers right alignment.
 */
#include "officewindow/models/SettingsModels.h"

#include "officewindow/BueroTexts.h"

using BueroTexts::dayText;

HolidaysModel::HolidaysModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Datum"), QStringLiteral("Name"), QStringLiteral("Art")},
                      parent)
{
}

void HolidaysModel::setHolidays(const std::vector<CompanySettings::HolidayOfYear> &days,
                                const std::optional<FederalState> &state)
{
    // The reset brackets the swap, so attached views drop every row they knew and read the new
    // list only after endResetModel.
    beginResetModel();
    m_days = days;
    m_state = state;
    endResetModel();
}

QVariant HolidaysModel::cell(int row, int column, int role) const
{
    // at() checks the row against the list's size instead of reading past its end.
    const CompanySettings::HolidayOfYear &day = m_days.at(row);
    if (role == KeyRole)
        return day.date;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(column)) {
    case Datum:
        return dayText(day.date);
    case Name:
        return day.name;
    case Art:
        // How a day's kind reads depends on the company's state, stored beside the days; the state
        // may be absent.
        return day.kindText(m_state);
    }
    return QVariant();
}

AbsencesModel::AbsencesModel(QObject *parent)
    : BueroTableModel({QStringLiteral("ID"), QStringLiteral("Anmeldename"), QStringLiteral("Name"),
                       QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Art"),
                       QStringLiteral("Halber Tag/Stunden"), QStringLiteral("Grund")},
                      parent)
{
}

void AbsencesModel::setAbsences(const QVector<AbsenceEntry> &absences,
                                const QHash<int, Employee> &employees)
{
    beginResetModel();
    m_absences = absences;
    m_employees = employees;
    endResetModel();
}

QVariant AbsencesModel::cell(int row, int column, int role) const
{
    // The key is the absence's ID, the same value the ID column shows.
    const AbsenceEntry &entry = m_absences.at(row);
    if (role == KeyRole)
        return entry.absence.id;
    if (role == Qt::TextAlignmentRole && column == Id)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (static_cast<Column>(column)) {
    case Id:
        return entry.absence.id;
    case Logon:
        return employeeOf(entry).logon;
    case Name:
        // The employee is looked up by the absence's maid; an ID missing from the hash gives an
        // empty Employee, so its cells stay blank.
        return employeeOf(entry).nameFor(entry.maid);
    case Von:
        return dayText(entry.absence.from);
    case Bis:
        return dayText(entry.absence.to);
    case Art:
        return absenceKindName(entry.absence.kind);
    // As absence list writes it: a half day, or the hours of one by the hour.
    case Halb:
        // A half day takes precedence: with half set the cell says "halber Tag" even when hours
        // are also set, and with neither it stays empty.
        return entry.absence.half ? QStringLiteral("halber Tag")
            : entry.absence.hours ? AbsenceEntry::hoursText(*entry.absence.hours)
                                  : QString();
    case Grund:
        return entry.reason;
    }
    return QVariant();
}
