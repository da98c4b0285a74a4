#!/usr/bin/env python3
"""Compares our public holidays with Debian's python3-holidays, an independent source.

Usage: compare_with_python_holidays.py ZE_HOLIDAYS_CSV FROM TO

ZE_HOLIDAYS_CSV prints our holidays as STATE;YYYY-MM-DD;Name. Every day of the years FROM
to TO in every state must agree in date and name with the library, except for the
differences listed in KNOWN_DIFFERENCES, each decided from the state's law. A listed
difference that no longer occurs fails as well, so the table never outlives its reason.
"""

import subprocess
import sys
from collections import namedtuple
from datetime import date

try:
    import holidays
except ImportError:
    sys.exit("python3-holidays is missing: run scripts/install-deps")

STATES = ["BW", "BY", "BE", "BB", "HB", "HH", "HE", "MV",
          "NI", "NW", "RP", "SL", "SN", "ST", "SH", "TH"]

# The library's names for the same days, where our names (those of the state laws and
# of common usage in the office) are other words.
THEIR_NAMES = {
    "Erster Mai": "Tag der Arbeit",
    "Erster Weihnachtstag": "1. Weihnachtstag",
    "Zweiter Weihnachtstag": "2. Weihnachtstag",
    "75. Jahrestag der Befreiung vom Nationalsozialismus und der Beendigung des "
    "Zweiten Weltkriegs in Europa": "Tag der Befreiung",
}

OURS, THEIRS = "only ours", "only theirs"
Known = namedtuple("Known", "states first_year last_year month day name side reason")

# Days where the library (version 0.10.1 in Debian 12) and the law disagree. We follow
# the law; each row says which side lists the day and why.
KNOWN_DIFFERENCES = [
    Known(("BY",), 1991, None, 8, 15, "Mariä Himmelfahrt", THEIRS,
          "Bavaria's holiday law keeps it only in municipalities with a mainly Catholic "
          "population, not statewide; the library counts it for all of Bavaria"),
    Known(("ST",), 1991, 1992, 1, 6, "Heilige Drei Könige", THEIRS,
          "Sachsen-Anhalt's holiday law added 6 January from 1993 on; the library has it "
          "from 1991"),
    Known(("MV",), 2023, None, 3, 8, "Internationaler Frauentag", OURS,
          "Mecklenburg-Vorpommern's law added it from 2023 on, after the library's release"),
    Known(("BE",), 2025, 2025, 5, 8, "Tag der Befreiung", OURS,
          "Berlin's one-off holiday of 8 May 2025 (80 years since the end of the war in "
          "Europe), after the library's release"),
]


def known_difference(state, day, name, side):
    for known in KNOWN_DIFFERENCES:
        if (state in known.states and day.year >= known.first_year
                and (known.last_year is None or day.year <= known.last_year)
                and (day.month, day.day) == (known.month, known.day)
                and name == known.name and side == known.side):
            return known
    return None


def name_parts(name):
    """A day with two holidays carries both names, in any order."""
    return frozenset(THEIR_NAMES.get(part, part) for part in name.split(", "))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

    output = subprocess.run([program, str(first), str(last)], check=True,
                            stdout=subprocess.PIPE).stdout.decode("utf-8")
    ours = {state: {} for state in STATES}
    for line in output.splitlines():
        state, day, name = line.split(";")
        ours[state][date.fromisoformat(day)] = name

    faults = []
    used = set()
    compared = 0
    for state in STATES:
        theirs = {day: name for day, name in
                  holidays.Germany(prov=state, years=range(first, last + 1)).items()}
        for day in sorted(set(ours[state]) | set(theirs)):
            compared += 1
            our_name, their_name = ours[state].get(day), theirs.get(day)
            if our_name is not None and their_name is not None:
                if name_parts(our_name) != name_parts(their_name):
                    faults.append(f"{state} {day}: ours {our_name!r}, theirs {their_name!r}")
                continue
            side = OURS if their_name is None else THEIRS
            name = our_name if their_name is None else THEIR_NAMES.get(their_name, their_name)
            known = known_difference(state, day, name, side)
            if known is None:
                faults.append(f"{state} {day}: {name!r} {side}")
            else:
                used.add(known)

    for known in KNOWN_DIFFERENCES:
        if known not in used:
            faults.append(f"listed difference no longer occurs: {known.states} "
                          f"{known.day}.{known.month}. {known.name!r} ({known.side})")

    for fault in faults:
        print(fault)
    print(f"{compared} holidays of {len(STATES)} states, {first}-{last}: "
          f"{len(faults)} unexplained differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
