#pragma once

#include <QtGlobal>

class CompanyCalendar;

// The hours worked in the windows for which German payroll pays tax-free surcharges (§ 3b
// EStG), in seconds. They differ from the working-time law's night, Sunday and holiday hours
// (LawHours), which stay for the law's questions. Night surcharges are paid beside Sunday and
// holiday surcharges, so an hour can count in a night window and in a day window at once.
struct SurchargeHours
{
    qint64 night25 = 0; // 20:00-06:00
    qint64 night40 = 0; // 00:00-04:00 of night work begun before midnight (instead of 25 %)
    qint64 sunday50 = 0; // Sundays, and 00:00-04:00 after one for night work begun on it
    qint64 holiday125 = 0; // public holidays, and 31 December from 14:00
    qint64 holiday150 = 0; // 24 December from 14:00, 25 and 26 December, 1 May

    bool operator==(const SurchargeHours &other) const
    {
        return night25 == other.night25 && night40 == other.night40 && sunday50 == other.sunday50
            && holiday125 == other.holiday125 && holiday150 == other.holiday150;
    }
    bool operator!=(const SurchargeHours &other) const { return !(*this == other); }
};

// How the windows are counted, by the records as the account reads them (wall-clock seconds of
// the company's zone, CompanyCalendar::wallSecond), as time passed: a night across the change
// of summer time is an hour shorter or longer.
//
// - Night: 20:00 to 06:00 counts 25 %. Where the record began before midnight, its hours from
//   00:00 to 04:00 count 40 % instead; a record that arrives at 00:30 began after it and counts
//   25 % only. "Begun before midnight" is the record's own arrival: a second record after a
//   break across midnight began after it, as it is a day of its own for the account too.
// - Days, 00:00 to 24:00, each hour in one window only, the highest: 150 % on 25 and 26
//   December and 1 May and on 24 December from 14:00; 125 % on the public holidays the
//   calendar keeps at the company's place (in Brandenburg Ostersonntag and Pfingstsonntag, which
//   its law names) and on 31 December from 14:00; 50 % on other Sundays. A company's own
//   holidays are no public holidays and count nothing.
// - A record begun before midnight after a Sunday or holiday counts its hours from 00:00 to
//   04:00 of the next day as that day's: 1 May's night to 2 May still counts 150 %, a Sunday's
//   night to Monday 50 %; where the next day counts higher itself, that counts.
// - Breaks a rule deducts (Breaks.h) take nothing off these hours: surcharges are paid for the
//   hours worked at those times, the gaps between records are not counted anyway, and where a
//   deducted break lay within a record nobody knows. Where it matters, the office books the
//   break as a gap.
namespace Surcharges {

// Adds the hours of a closed record that arrived at `arrival` and counts from `from` (the
// same or later, where an earlier record covered its start) to `departure`, at most 24 hours.
void add(SurchargeHours &hours, qint64 arrival, qint64 from, qint64 departure,
         const CompanyCalendar &calendar);

void add(SurchargeHours &sum, const SurchargeHours &hours);

} // namespace Surcharges
