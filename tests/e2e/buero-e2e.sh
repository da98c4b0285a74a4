#!/bin/bash
# The real office window under Xvfb, driven by the keyboard with xdotool: it opens on
# "Heute", goes to a day of last month, corrects a departure with a reason, and the change
# is in the SQLite file and in "zeiterfassung-admin history".
#
#   buero-e2e.sh ZEITERFASSUNG-BUERO ZEITERFASSUNG-ADMIN
#
# Exit status 77 (a skip for CTest) when Xvfb, xdotool or sqlite3 is missing.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 ZEITERFASSUNG-BUERO ZEITERFASSUNG-ADMIN" >&2
    exit 2
fi
program=$1
admin=$2
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=e2e-steps.sh
. "$here/e2e-steps.sh"
e2e_require Xvfb xdotool sqlite3
# shellcheck source=x11-session.sh
. "$here/x11-session.sh"

work=$(mktemp -d)
app="$work/app"
db="$app/zeiten.db"
window_pid=""
title="Zeiterfassung – Büro"

cleanup() {
    if [ -n "$window_pid" ] && kill -0 "$window_pid" 2>/dev/null; then
        kill -9 "$window_pid" 2>/dev/null
        wait "$window_pid" 2>/dev/null
    fi
    x11_stop
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until the select gives the expected text, at most 20 s.
wait_sql() {
    local what=$1 expected=$2 select=$3 actual tries=0
    while :; do
        actual=$(sql "$select")
        [ "$actual" = "$expected" ] && return 0
        tries=$((tries + 1))
        if [ $tries -gt 200 ]; then
            fail "$what: expected '$expected', found '$actual'"
            return 1
        fi
        sleep 0.1
    done
}
# Waits until a window titled exactly NAME shows and gives it the keyboard.
focus_window() {
    local wid
    wid=$(x11_wait_window "$1" "$window_pid" 30) || return 1
    x11_focus "$wid"
}

mkdir -p "$app"
cp "$program" "$app/zeiterfassung-buero"
# </dev/null: no password, and no question for one on a terminal the run may have.
"$admin" init --db "$db" >/dev/null </dev/null || exit 1
maid=$("$admin" employee add --db "$db" --logon anna --first Anna --last Berg) || exit 1
"$admin" config --ini "$app/Zeiterfassung.ini" --db "$db" >/dev/null </dev/null || exit 1
# The 2nd of last month, 08:00 to 16:00: the first day with records of that month, so it is
# the day the month view selects.
day=$(sqlite3 :memory: "select cast(julianday('now', 'localtime', 'start of month', '-1 month', '+1 day') - 2415018.5 as integer)")
sql "insert into Zeiten (MAid, Anwesend, Zeitkommt, Zeitgeht, KorrekturKommt, Korrekturgeht)
     values ($maid, 0, $day + 8/24.0, $day + 16/24.0, 0, 0)"
id=$(sql "select max(ID) from Zeiten")
month=$(sqlite3 :memory: "select strftime('%m.%Y', $day + 2415018.5)")
x11_start "$work" || exit 1
echo "Xvfb on $DISPLAY, record $id of employee $maid"

step "open: the window shows \"Heute\""
(cd "$app" && exec env -u QT_QPA_PLATFORM ./zeiterfassung-buero) >>"$work/window.log" 2>&1 &
window_pid=$!
if focus_window "$title"; then
    # The window takes these keys once it has connected and the month is loaded; until
    # then they do nothing, so they are given again until the dialog shows. Each step
    # leads to the same place however often it is taken.
    step "go to the day: Monat (Ctrl+2), the month typed (Alt+O), correct its record (F2)"
    dialog=""
    for attempt in $(seq 1 20); do
        xdotool key ctrl+2 alt+o
        xdotool type --delay 30 "$month"
        if dialog=$(x11_wait_window "Datensatz korrigieren – $title" "$window_pid" 0 2>/dev/null); then
            break
        fi
        xdotool key F2
        if dialog=$(x11_wait_window "Datensatz korrigieren – $title" "$window_pid" 2 2>/dev/null); then
            break
        fi
        dialog=""
    done
    step "correct its departure: 16:30, the reason, Enter"
    if [ -n "$dialog" ] && x11_focus "$dialog"; then
        # The departure's time has the keyboard, its hours first.
        xdotool type --delay 50 "1630"
        xdotool key Tab
        xdotool type --delay 20 "Zettel vom Schichtleiter"
        xdotool key Return
        wait_sql "the departure in the database" "$id|0|16:30:00" \
            "select ID, Anwesend, time(Zeitgeht + 2415018.5) from Zeiten"
        history=$("$admin" history "$id" --db "$db" </dev/null)
        # As the trail is read: "Geht:", the old and the new departure, the reason.
        echo "$history" | grep -q "	Geht: .* 16:00 -> .* 16:30	Zettel vom Schichtleiter" ||
            fail "history shows no corrected departure with its reason: $history"
        echo "$history" | grep -q "(zeiterfassung-buero)" ||
            fail "history does not name the office window: $history"
    else
        fail "no correction dialog"
    fi
    step "close the window: Ctrl+Q, exit status 0"
    # Without a window manager nobody gives the keyboard back after the dialog.
    focus_window "$title" || fail "the window does not take the keyboard again"
    xdotool key ctrl+q
    x11_wait_exit "$window_pid" 20
    status=$?
    [ $status -eq 0 ] || fail "exit status $status"
    window_pid=""
else
    fail "no window \"$title\""
fi

if [ $failures -ne 0 ]; then
    echo "--- output of the program:" >&2
    cat "$work/window.log" >&2
    exit 1
fi
echo "PASS"
