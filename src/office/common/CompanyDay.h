#pragma once

#include "office/common/ChangeContext.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QTimeZone>

// Which day it is for the office: the day the company's wall clocks show, in the time zone
// the database records, whatever the zone of the machine the office works on. The running
// month of the account and whether a month or a year has begun are counted from it, by the
// command line and the window alike.
namespace CompanyDay {

// The company's day at a moment, as the clock counts days.
QDate at(const QDateTime &moment, const QTimeZone &zone);

// The company's day at the context's moment, in the zone the database records.
QDate today(const QSqlDatabase &db, const ChangeContext &context);

// The latest day any time zone shows at the moment (UTC+14): a month or a year that has not
// begun by then has not begun for any company, so a command may refuse it before it asks the
// database for the company's zone.
QDate latestAnywhere(const QDateTime &moment);

} // namespace CompanyDay
