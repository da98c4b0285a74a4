#pragma once

#include "data/Failure.h"

#include <QString>

// The refusals that the office's changes share: the reason every change needs, and the
// moment and order of the times a change of a record books. Each throws Failure with the
// text the office reads, in the office's words; a front end names its own input where it
// helps.

// A change without a reason, of its own type so that a front end can point at the input
// where the reason goes (the command line's --reason, a window's field).
class ReasonMissing : public Failure
{
public:
    ReasonMissing();
};

// The trimmed reason; an empty one is refused (ReasonMissing), since a change without one
// is not traceable.
QString requireReason(const QString &reason);
// A booked time may not lie after the moment of the change.
void requireNotFuture(double value, double now);
// A departure may not lie before its arrival. Compared as the wall clock showed them: 03:30
// follows 02:57 also on the night the hour between them is skipped.
void requireOrder(double arrival, double departure);
