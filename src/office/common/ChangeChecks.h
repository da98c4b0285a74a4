#pragma once

#include "data/Failure.h"

#include <QString>

// The refusals that the office's changes share: the reason every change needs, and the
// moment and order of the times a change of a record books. Each throws Failure with the
// text the office reads, in the office's words; a front end names its own input where it
// helps.

// A reason refused, of its own type so that a front end can point at the input where the
// reason goes (the command line's --reason, a window's field).
class ReasonRefused : public Failure
{
public:
    using Failure::Failure;
};

// A change without a reason.
class ReasonMissing : public ReasonRefused
{
public:
    ReasonMissing();
};

// The trimmed reason. An empty one is refused (ReasonMissing), since a change without one
// is not traceable; one with a character that names and remarks may not hold either
// (Employees::characterProblem: a line break, an escape sequence, a change of the writing's
// direction) is refused too (ReasonRefused), since the trail shows it to the next reader.
QString requireReason(const QString &reason);
// A booked time may not lie after the moment of the change.
void requireNotFuture(double value, double now);
// A departure may not lie before its arrival. Compared as the wall clock showed them: 03:30
// follows 02:57 also on the night the hour between them is skipped.
void requireOrder(double arrival, double departure);
