#!/bin/bash
# The Windows release under Wine: the setup installed silently (/S /D=) into a fresh prefix,
# with a prepared INI (/INI=); under Xvfb with German regional settings the clock started from
# the installed folder finds the employee whose logon is Wine's user, Enter books the arrival,
# the next start offers "Geht" and Enter books the departure; the office window opens; the
# installed zeiterfassung-admin.exe sets up the database, adds the employee and writes a PDF.
# Usage: windows-e2e.sh SETUP WINE WINESERVER   (ZE_E2E_SCREENSHOT=FILE keeps a picture of the
# clock offering "Geht")
set -u
setup=$1 wine=$2 wineserver=$3
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/x11-session.sh"
. "$here/e2e-steps.sh"
e2e_require Xvfb xdotool sqlite3 "$wine"
[ -f "$setup" ] || { echo "FAIL: no setup at $setup (scripts/build-windows makes it)"; exit 1; }

work=$(mktemp -d)
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    x11_stop
    rm -rf "$work"
}
trap cleanup EXIT

# German regional settings: Wine takes the locale from the environment.
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM
# A folder with a blank and an umlaut, as IT may choose one.
folder='C:\Program Files\Zeit Erfassung für alle'
x11_start "$work" || exit 1
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
installed=$("$wine" winepath -u "$folder" 2>/dev/null)
user=$("$wine" cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
db_win='C:\Zeiten\zeiten.db'
db=$("$wine" winepath -u "$db_win" 2>/dev/null)
mkdir -p "$(dirname "$db")"
admin() { "$wine" "$installed/zeiterfassung-admin.exe" "$@" </dev/null 2>>"$work/admin.log" | tr -d '\r'; }

step "the setup, silent, with a prepared INI, into \"$folder\""
printf '[db]\r\nmain=%s\r\n' "$db_win" >"$work/Zeiterfassung.ini"
ini_win=$("$wine" winepath -w "$work/Zeiterfassung.ini" 2>/dev/null)
setup_win=$("$wine" winepath -w "$setup" 2>/dev/null)
# Through cmd, as IT types it: /D= takes the rest of the line, blanks and all, unquoted.
"$wine" cmd /c "$setup_win /S /INI=$ini_win /D=$folder" >/dev/null 2>&1
"$wineserver" -w
for f in Zeiterfassung.exe zeiterfassung-buero.exe zeiterfassung-meine.exe zeiterfassung-admin.exe \
    Zeiterfassung.ini zeiterfassung-meine.ico \
    Deinstallieren.exe platforms/qwindows.dll sqldrivers/qsqlite.dll sqldrivers/qsqlpsql.dll; do
    [ -f "$installed/$f" ] || fail "setup: $f is missing in the installed folder"
done
menu=$("$wine" winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs' 2>/dev/null)
[ -f "$menu/Zeiterfassung.lnk" ] && [ -f "$menu/Zeiterfassung – Büro.lnk" ] &&
    [ -f "$menu/Zeiterfassung – Meine Zeiten.lnk" ] ||
    fail "setup: the Start-menu entries are missing"
desktop=$("$wine" winepath -u 'C:\users\Public\Desktop' 2>/dev/null)
[ -f "$desktop/Zeiterfassung – Meine Zeiten.lnk" ] ||
    fail "setup: \"Meine Zeiten\" has no entry on the desktop"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zeiterfassung' \
    /v DisplayVersion 2>/dev/null | grep -q DisplayVersion ||
    fail "setup: no entry in the installed programs"
[ $failures -eq 0 ] || exit 1

step "zeiterfassung-admin.exe: the database and the employee '$user'"
admin init --db "$db_win" >/dev/null || fail "admin: init"
maid=$(admin employee add --db "$db_win" --logon "$user" --first Jürgen --last Größe)
[ -n "$maid" ] || fail "admin: employee add"
admin employee list --db "$db_win" | grep -q "Jürgen Größe" ||
    fail "admin: the list does not show the employee's name in German"

launch() {
    (cd "$work" && exec "$wine" "$installed/Zeiterfassung.exe") >>"$work/clock.log" 2>&1 &
    clock_pid=$!
}
book() { # what
    local wid
    if wid=$(x11_wait_window Zeiterfassung "$clock_pid" 60); then
        sleep 1
        if [ -n "${ZE_E2E_SCREENSHOT:-}" ] && [ "$1" = departure ]; then
            import -window "$wid" "$ZE_E2E_SCREENSHOT" 2>/dev/null</dev/null || true
        fi
        x11_focus "$wid" && xdotool key Return || fail "$1: no focus"
    else
        fail "$1: no clock window"
    fi
    x11_wait_exit "$clock_pid" 30 || fail "$1: the clock did not end by itself"
}

step "arrival: the clock from the installed folder, Enter"
launch
book arrival
[ "$(sql "select MAid, Anwesend, Zeitgeht is null from Zeiten")" = "$maid|1|1" ] ||
    fail "arrival: expected one open record of employee $maid, found: $(sql 'select * from Zeiten')"

step "departure: the next start offers \"Geht\", Enter"
launch
book departure
[ "$(sql "select MAid, Anwesend, Zeitgeht is not null from Zeiten")" = "$maid|0|1" ] ||
    fail "departure: expected the record closed, found: $(sql 'select * from Zeiten')"

step "the office window opens on the database"
(cd "$work" && exec "$wine" "$installed/zeiterfassung-buero.exe") \
    >>"$work/buero.log" 2>&1 &
buero_pid=$!
x11_wait_window "Zeiterfassung – Büro" "$buero_pid" 60 >/dev/null || fail "office: no window"
kill "$buero_pid" 2>/dev/null

step "zeiterfassung-admin.exe writes the month's PDF"
month=$(date +%Y-%m)
admin report --month "$month" --db "$db_win" --pdf 'C:\Zeiten\monat.pdf' >/dev/null
head -c 5 "$(dirname "$db")/monat.pdf" 2>/dev/null | grep -q '%PDF-' || fail "admin: no PDF"

step "the uninstaller leaves the INI and the database"
"$wine" "$installed/Deinstallieren.exe" /S >/dev/null 2>&1
"$wineserver" -w
sleep 2
[ ! -f "$installed/Zeiterfassung.exe" ] || fail "uninstall: the clock is still there"
[ ! -f "$desktop/Zeiterfassung – Meine Zeiten.lnk" ] && [ ! -f "$menu/Zeiterfassung – Meine Zeiten.lnk" ] ||
    fail "uninstall: the entries of \"Meine Zeiten\" are still there"
[ -f "$installed/Zeiterfassung.ini" ] || fail "uninstall: the INI is gone"
[ -f "$db" ] || fail "uninstall: the database is gone"

if [ $failures -ne 0 ]; then
    for log in admin clock buero; do
        echo "--- $log.log:" >&2
        cat "$work/$log.log" >&2 2>/dev/null
    done
    exit 1
fi
echo "PASS"
