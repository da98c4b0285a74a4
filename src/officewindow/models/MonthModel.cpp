/*
 * Shows a MonthSheet as one row per day. setSheet replaces the sheet inside a reset. cell() takes
 * the look from the day's figures: grey shading for days off, red notes when any flag is set, and
 * italics, an orange marker and a tooltip for corrected days. The date always shows. The other
 * columns stay empty for a day without figures, and the account columns also stay empty unless the
 * day shows the account.
 */
#include "officewindow/models/MonthModel.h"

#include "office/common/OfficeTime.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>

MonthModel::MonthModel(QObject *parent)
    : BueroTableModel({QStringLiteral("Tag"), QStringLiteral("Kommt"), QStringLiteral("Geht"),
                       QStringLiteral("Arbeitszeit"), QStringLiteral("Pause"),
                       QStringLiteral("Abzug"), QStringLiteral("Gezählt"), QStringLiteral("Soll"),
                       QStringLiteral("Ist"), QStringLiteral("Saldo"),
                       QStringLiteral("Abwesenheit/Feiertag"), QStringLiteral("Hinweise")},
                      parent)
{
}

void MonthModel::setSheet(const MonthSheet &sheet)
{
    beginResetModel();
    m_sheet = sheet;
    endResetModel();
}

QVariant MonthModel::cell(int row, int column, int role) const
{
    const SheetDay &day = m_sheet.days.at(row);
    // The date is the key, so the same day is found again after a reload.
    if (role == KeyRole)
        return day.date;
    // Without figures, only Saturday and Sunday (dayOfWeek 6 and 7) count as off. So a Saturday
    // with no figures is shaded, and a Wednesday is not.
    const bool dayOff = day.figures ? day.figures->isDayOff() : day.date.dayOfWeek() >= 6;
    if (role == Qt::BackgroundRole && dayOff)
        return QBrush(QColor(0xee, 0xee, 0xee));
    // Any nonzero flag turns the notes text red; its value is not examined here.
    if (role == Qt::ForegroundRole && column == Notes && day.figures && day.figures->flags != 0)
        return QBrush(QColor(0xa0, 0x10, 0x10));
    // A day the office changed stands out in the list, besides its note "korrigiert".
    const bool corrected = day.figures && day.figures->corrected;
    if (role == Qt::FontRole && corrected && (column == Day || column == Notes)) {
        QFont italic;
        italic.setItalic(true);
        return italic;
    }
    if (role == Qt::DecorationRole && corrected && column == Day)
        return QColor(0xd0, 0x8a, 0x00);
    // The tooltip is given for every column of a corrected day, not only for the marked ones.
    if (role == Qt::ToolTipRole && corrected)
        return QStringLiteral("Vom Büro geändert (Verlauf des Monats: Strg+Umschalt+H)");
    if (role == Qt::TextAlignmentRole
        && (column == Worked || column == Break || column == Deducted || column == Counted
            || column == Soll || column == Ist || column == Saldo))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (column == Day)
        return OfficeTime::dateText(day.date, OfficeTime::DateForm::Weekday);
    // From here on, a day without figures shows text only in the Day column.
    if (!day.figures)
        return QString();
    const DayRow &figures = *day.figures;
    switch (static_cast<Column>(column)) {
    // Day was already answered above. Listing it keeps the switch covering every column.
    case Day:
        break;
    // There is one time per record, in record order, so the nth arrival lines up with the nth
    // departure. Two records give two times joined by ", ".
    case Arrivals: {
        QStringList arrivals;
        for (const ZeitenRecord &record : day.records)
            arrivals.append(OfficeTime::timeOfDay(record.zeitkommt));
        return arrivals.join(QStringLiteral(", "));
    }
    case Departures: {
        QStringList departures;
        for (const ZeitenRecord &record : day.records)
            departures.append(record.open()         ? QStringLiteral("offen")
                                  : record.zeitgeht ? OfficeTime::timeOnDay(
                                        *record.zeitgeht, day.date, OfficeTime::DateForm::Numeric)
                                                    : QStringLiteral("–"));
        return departures.join(QStringLiteral(", "));
    }
    // showsWorkedTime() gates the Worked, Break, Deducted and Counted columns together.
    case Worked:
        return figures.showsWorkedTime() ? OfficeTime::hoursMinutes(figures.workedMinutes)
                                         : QString();
    case Break:
        return figures.showsWorkedTime() ? OfficeTime::hoursMinutes(figures.breakMinutes)
                                         : QString();
    case Deducted:
        return figures.showsWorkedTime() ? OfficeTime::hoursMinutes(figures.deductedMinutes)
                                         : QString();
    case Counted:
        return figures.showsWorkedTime() ? OfficeTime::hoursMinutes(figures.countedMinutes())
                                         : QString();
    // The account's durations to the minute, as the report writes them.
    case Soll:
        // figures.account is dereferenced only after day.showsAccount() is true, so the guard must
        // stay in front of each of these three columns.
        return day.showsAccount() ? OfficeTime::hoursMinutesOfSeconds(figures.account->soll)
                                  : QString();
    case Ist:
        return day.showsAccount() ? OfficeTime::hoursMinutesOfSeconds(figures.account->ist)
                                  : QString();
    case Saldo:
        return day.showsAccount() ? OfficeTime::hoursMinutesOfSeconds(figures.account->saldo)
                                  : QString();
    case DayName:
        return figures.dayName();
    case Notes:
        return figures.notes().join(QStringLiteral(", "));
    }
    return QVariant();
}
