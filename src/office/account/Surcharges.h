#pragma once

#include <QtGlobal>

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
};
