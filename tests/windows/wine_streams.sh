#!/usr/bin/env bash
# The Windows engine under wine with standard input that no Windows GUI gives it:
#   wine_streams.sh unix-pipe ENGINE.exe WINE_RUN   input from a Unix pipe: wine calls it a pipe, but its peek
#                                                   fails, so the engine must look at it without that peek
#   wine_streams.sh console ENGINE.exe WINE_RUN     input typed into a terminal: wine makes it a console
# Each checks that "isready" is answered during "go infinite", that "stop" and "quit" work, and that neither
# open input with nothing in it, nor a half-typed line, nor the end of input holds a search. Waits are for output, with generous deadlines.
set -euo pipefail

mode="$1"
engine="$2"
wine_run="$3"

DEADLINE_SECONDS=120
work="$(mktemp -d)"
engine_pid=""
cleanup() {
    exec 3>&- 2>/dev/null || true
    if [ -n "$engine_pid" ] && kill -0 "$engine_pid" 2>/dev/null; then kill "$engine_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($mode): $*" >&2
    echo "---- output:" >&2
    Clean_Output | tail -40 >&2
    exit 1
}

# The output as text: a terminal's cursor and colour sequences and its carriage returns removed.
Clean_Output() { sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\x1b[()][A-Za-z0-9]//g' "$work/out" | tr -d '\r'; }

Count() { Clean_Output | { grep -o -- "$1" || true; } | wc -l; }

# Waits until the output holds the text at least the given number of times (default once).
Wait_For() {
    local text="$1" times="${2:-1}" deadline=$((SECONDS + DEADLINE_SECONDS))
    while [ "$(Count "$text")" -lt "$times" ]; do
        kill -0 "$engine_pid" 2>/dev/null || fail "the engine ended while waiting for '$text'"
        [ "$SECONDS" -lt "$deadline" ] || fail "no '$text' within ${DEADLINE_SECONDS}s"
        sleep 0.2
    done
}

# Waits for the engine to end and checks its exit status.
Wait_For_Exit() {
    local expected="$1" deadline=$((SECONDS + DEADLINE_SECONDS)) status=0
    while kill -0 "$engine_pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the engine did not end within ${DEADLINE_SECONDS}s"
        sleep 0.2
    done
    wait "$engine_pid" || status=$?
    engine_pid=""
    [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
}

# Starts the engine reading from a FIFO that this script writes through descriptor 3.
Start() {
    rm -f "$work/in" "$work/out"
    mkfifo "$work/in"
    : >"$work/out"
    if [ "$mode" = console ]; then
        # script(1) gives the engine a terminal; -e passes on its exit status.
        TERM=xterm script -qefc "'$wine_run' '$engine'" /dev/null <"$work/in" >"$work/out" 2>&1 &
    else
        "$wine_run" "$engine" <"$work/in" >"$work/out" 2>&1 &
    fi
    engine_pid=$!
    exec 3>"$work/in"
    if [ "$mode" = console ]; then
        # Keys typed before wine has set the terminal up reach it as one run of text, not as lines: ask until an
        # answer shows that lines arrive whole.
        local deadline=$((SECONDS + DEADLINE_SECONDS))
        until [ "$(Count readyok)" -ge 1 ]; do
            [ "$SECONDS" -lt "$deadline" ] || fail "wine did not set the terminal up within ${DEADLINE_SECONDS}s"
            printf 'isready\r' >&3
            sleep 1
        done
    fi
}

# A line as the input carries it: a terminal sends the Enter key as a carriage return.
Send() {
    if [ "$mode" = console ]; then printf '%s\r' "$1" >&3; else printf '%s\n' "$1" >&3; fi
}

POSITION="position startpos"

# 1. isready during an infinite search, then stop, then quit.
Start
Send uci
Send "$POSITION"
Send "go infinite"
# Deep enough that the search has looked at its input (a console's earlier key presses are dropped then).
Wait_For " depth 10 "
[ "$mode" != console ] || sleep 1
ready="$(Count readyok)"
Send isready
Wait_For readyok $((ready + 1))
[ "$(Count bestmove)" -eq 0 ] || fail "the search ended before stop"
Send stop
Wait_For bestmove
# 2. A search with a clock, and input that stays open: the look at the input must not wait for more to come
# (on the console, a half-typed line must not hold the search either). The line is read once complete.
searched="$(Count " depth 3 ")"
Send "go movetime 1000"
Wait_For " depth 3 " $((searched + 1))
if [ "$mode" = console ]; then
    printf 'is' >&3
    Wait_For bestmove 2
    Send ready
else
    Wait_For bestmove 2
    Send isready
fi
Wait_For readyok $((ready + 2))
Send quit
Wait_For_Exit 1

if [ "$mode" = unix-pipe ]; then
    # 3. The end of input ends an infinite search with an answer.
    Start
    Send uci
    Send "$POSITION"
    Send "go infinite"
    Wait_For " depth 8 "
    exec 3>&-
    Wait_For_Exit 0
    [ "$(Count bestmove)" -eq 1 ] || fail "no answer at the end of input"
fi
echo "PASS ($mode)"
