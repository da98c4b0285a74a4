# Shell helpers the end-to-end tests share, beside x11-session.sh; needs bash.
#
#   e2e_require TOOL...   ends the test with status 77 (a skip for CTest) when a tool is missing
#   step TEXT             says what the test does next
#   fail TEXT             records a failure and goes on; $failures counts them
#   sql ARGS...           runs sqlite3 on the test's database $db, fields separated by '|'

e2e_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
            exit 77
        fi
    done
}

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
step() {
    echo "--- $*"
}

sql() {
    sqlite3 -batch -noheader -separator '|' "$db" "$@"
}
