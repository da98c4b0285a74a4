#!/bin/bash
# "Meine Zeiten" under Xvfb, as the employee logged on: it opens on the employee's month, saves
# the month's timesheet (Ctrl+P) and the copy of the employee's data (Ctrl+S) where the file
# dialog is told, and both hold the employee's records and none of a colleague's. A picture
# of the window is left as meine-e2e.png in the working directory.
#
#   meine-e2e.sh ZEITERFASSUNG-MEINE ZEITERFASSUNG-ADMIN
#
# Exit status 77 (a skip for CTest) when Xvfb, xdotool, sqlite3, import or pdftotext is missing.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 ZEITERFASSUNG-MEINE ZEITERFASSUNG-ADMIN" >&2
    exit 2
fi
program=$1
admin=$2
here=$(cd "$(dirname "$0")" && pwd)
picture="$(pwd)/meine-e2e.png"

# shellcheck source=e2e-steps.sh
. "$here/e2e-steps.sh"
e2e_require Xvfb xdotool sqlite3 import convert pdftotext
# shellcheck source=x11-session.sh
. "$here/x11-session.sh"

work=$(mktemp -d)
app="$work/app"
db="$app/zeiten.db"
window_pid=""
title="Zeiterfassung – Meine Zeiten"

cleanup() {
    if [ -n "$window_pid" ] && kill -0 "$window_pid" 2>/dev/null; then
        kill -9 "$window_pid" 2>/dev/null
        wait "$window_pid" 2>/dev/null
    fi
    x11_stop
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until the file exists, at most 20 s.
wait_file() {
    local tries=0
    while [ ! -s "$1" ]; do
        tries=$((tries + 1))
        [ $tries -gt 200 ] && return 1
        sleep 0.1
    done
}
# Saves through the file dialog titled NAME: the path typed over the suggested one, Enter,
# then Enter on the box that says it is saved.
save_as() {
    local name=$1 path=$2 dialog box
    dialog=$(x11_wait_window "$name" "$window_pid" 20) || return 1
    x11_focus "$dialog" || return 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$path"
    xdotool key Return
    wait_file "$path" || return 1
    box=$(x11_wait_other_window "$title" "$main" "$window_pid" 20) || return 1
    x11_focus "$box" && xdotool key Return
    x11_wait_gone "$box" 10
}

mkdir -p "$app"
# Beside the clock's configuration, as installed.
cp "$program" "$app/zeiterfassung-meine"
"$admin" init --db "$db" >/dev/null </dev/null || exit 1
logon=$(id -un)
maid=$("$admin" employee add --db "$db" --logon "$logon" --first Erika --last Muster) || exit 1
other=$("$admin" employee add --db "$db" --logon kollege --first Konrad --last Kollege) || exit 1
"$admin" config --ini "$app/Zeiterfassung.ini" --db "$db" >/dev/null </dev/null || exit 1
# The first of this month: Erika 08:00 to 16:00, her colleague 06:00 to 14:00.
day=$(sqlite3 :memory: "select cast(julianday('now', 'localtime', 'start of month') - 2415018.5 as integer)")
sql "insert into Zeiten (MAid, Anwesend, Zeitkommt, Zeitgeht, KorrekturKommt, Korrekturgeht)
     values ($maid, 0, $day + 8/24.0, $day + 16/24.0, 0, 0),
            ($other, 0, $day + 6/24.0, $day + 14/24.0, 0, 0)"
mine=$(sql "select ID from Zeiten where MAid = $maid")
theirs=$(sql "select ID from Zeiten where MAid = $other")
x11_start "$work" || exit 1
echo "Xvfb on $DISPLAY, employee $maid is '$logon'"

step "open: the window shows the month"
(cd "$app" && exec env -u QT_QPA_PLATFORM ./zeiterfassung-meine) >>"$work/window.log" 2>&1 &
window_pid=$!
if main=$(x11_wait_window "$title" "$window_pid" 30) && x11_focus "$main"; then
    # "Monat" (Ctrl+2): the month, day by day, her 1st with its hours.
    xdotool key ctrl+2
    x11_picture "$main" "$picture"
    [ -s "$picture" ] || fail "no picture of the window"

    step "the month's timesheet: Ctrl+P, saved as a PDF with Erika's day and not her colleague's"
    month=$(sqlite3 :memory: "select strftime('%Y-%m', 'now', 'localtime')")
    xdotool key ctrl+p
    monthname=$(LC_ALL=C date +%m)
    names=(Januar Februar März April Mai Juni Juli August September Oktober November Dezember)
    if save_as "Stundenzettel ${names[$((10#$monthname - 1))]} ${month%-*} speichern" \
        "$work/monat.pdf"; then
        text=$(pdftotext -layout "$work/monat.pdf" - 2>/dev/null)
        echo "$text" | grep -q "Erika Muster" || fail "the timesheet does not name Erika: $text"
        echo "$text" | grep -q "08:00" || fail "the timesheet has no arrival at 08:00"
        echo "$text" | grep -q "Kollege" && fail "the timesheet names the colleague"
    else
        fail "the timesheet was not saved"
    fi

    step "the copy of her data: Ctrl+S, a CSV with her record and not her colleague's"
    x11_focus "$main"
    xdotool key ctrl+s
    if save_as "Kopie meiner Daten speichern" "$work/kopie.csv"; then
        grep -q "^$mine;" "$work/kopie.csv" || fail "the copy lacks record $mine"
        grep -q "^$theirs;" "$work/kopie.csv" && fail "the copy holds the colleague's record"
        grep -q "Kollege" "$work/kopie.csv" && fail "the copy names the colleague"
    else
        fail "the copy was not saved"
    fi

    step "close the window: Ctrl+Q, exit status 0"
    x11_focus "$main" || fail "the window does not take the keyboard again"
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
