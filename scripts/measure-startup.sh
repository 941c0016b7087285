#!/bin/bash
# Start-up time and resident memory of Saldovyn beside a bare Qt Widgets window
# (the floor), measured in one run under Xvfb with a session bus, each start in
# a fresh HOME, in alternating repetitions, with the accessibility bridge off
# and on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1). Prints the medians:
#   shown      exec until the first window has painted on the display (ms)
#   cpu        processor time the process had used by then, all its threads
#              (ms; read as soon as the marker appears, so it is a few ms
#              late; steadier than "shown" on a busy machine)
#   memory     VmRSS, VmHWM, RssAnon and RssFile a second after the start page
#              shows (MB): "floor" and "start"; for "tour" a second after the
#              demo profile was opened and every view and tab visited
# The programs write their markers when SALDOVYN_STARTUP_PROBE names a file
# (ui/shell/StartupProbe.h); nothing of this runs in a normal start.
#   scripts/measure-startup.sh [build folder] [repetitions]
# A folder without build.ninja is taken as it is (a copy of saldovyn and
# scripts/startup/saldovyn_startup_floor, for comparing two builds).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
reps=${2:-7}

if [ -z "${SALDOVYN_MEASURE_INSIDE:-}" ]; then
    if [ -f "$build/build.ninja" ]; then
        nice -n 10 cmake --build "$build" --target saldovyn saldovyn_startup_floor -j2 >/dev/null
    fi
    # The accessibility registry, started on demand, greets on standard output.
    env SALDOVYN_MEASURE_INSIDE=1 xvfb-run -a -s "-screen 0 1600x1000x24" \
        dbus-run-session -- "$0" "$build" "$reps" | grep -v '^SpiRegistry'
    exit "${PIPESTATUS[0]}"
fi

app=$build/saldovyn
floor=$build/scripts/startup/saldovyn_startup_floor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_QPA_PLATFORM
# The accessibility bus, as a desktop session starts it (at-spi2-core); Qt's
# bridge connects only when it is there.
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null

# Waits until the marker file has a line starting with $2; prints its time.
wait_for() {
    local file=$1 word=$2 pid=$3
    for _ in $(seq 1 6000); do
        if [ -f "$file" ]; then
            local line
            line=$(grep -m1 "^$word " "$file" || true)
            if [ -n "$line" ]; then
                echo "${line#* }"
                return 0
            fi
            if grep -q "^tour-failed" "$file"; then
                echo "the tour stopped at a missing control" >&2
                return 1
            fi
        fi
        kill -0 "$pid" 2>/dev/null || { echo "the program ended early" >&2; return 1; }
        sleep 0.005
    done
    echo "no marker $word within 30 s" >&2
    return 1
}

# VmRSS, VmHWM, RssAnon and RssFile of a process, in kB.
memory() {
    awk '{ v[$1] = $2 } END { printf "%s %s %s %s ", v["VmRSS:"], v["VmHWM:"], v["RssAnon:"],
                                  v["RssFile:"] }' "/proc/$1/status"
}

# Processor time of a process's live threads, in ns.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { print t }'
}

# One start: prints "<shown ms> <cpu ms> <RSS> <HWM> <anon> <file>", the memory (kB) a
# second after the start page shows or, with the tour, after the tour.
run_once() {
    local program=$1 a11y=$2 tour=$3
    local home marker
    home=$(mktemp -d "$work/home.XXXXXX")
    marker=$home/markers
    if [ "$tour" = 1 ]; then
        HOME=$home XDG_STATE_HOME=$home/.local/state "$app" call set_show_transactions '{"enabled": true}' >/dev/null
    fi
    local env=(HOME="$home" XDG_STATE_HOME="$home/.local/state" SALDOVYN_STARTUP_PROBE="$marker" SALDOVYN_STARTUP_TOUR="$tour")
    [ "$a11y" = on ] && env+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
    (
        echo "${EPOCHREALTIME/./}" >"$home/started"
        exec env "${env[@]}" "$program" >/dev/null 2>&1
    ) &
    local pid=$!
    local shown started cpu
    shown=$(wait_for "$marker" shown "$pid")
    cpu=$(cpu_ns "$pid")
    started=$(cat "$home/started")
    [ "$tour" = 1 ] && wait_for "$marker" toured "$pid" >/dev/null
    sleep 1
    echo "$(((shown - started) / 10))e-2 $((cpu / 10000))e-2 $(memory "$pid")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2];
                                          else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

results=$work/results
for a11y in off on; do  # warm-up: caches and the accessibility bus
    run_once "$floor" "$a11y" 0 >/dev/null
    run_once "$app" "$a11y" 0 >/dev/null
done
for rep in $(seq 1 "$reps"); do
    for a11y in off on; do
        echo "floor $a11y $(run_once "$floor" "$a11y" 0)" >>"$results"
        echo "start $a11y $(run_once "$app" "$a11y" 0)" >>"$results"
        echo "tour $a11y $(run_once "$app" "$a11y" 1)" >>"$results"
    done
    echo "repetition $rep of $reps done" >&2
done

# Column $3 of the result lines of a kind, in ms; memory columns in MB.
column() { awk -v k="$1" -v a="$2" -v c="$3" -v d="$4" '$1 == k && $2 == a { print $c / d }' "$results" | median; }
mb() { printf "%.1f" "$(column "$1" "$2" "$3" 1024)"; }

printf "%-7s %-5s %9s %8s %8s %8s %8s %8s\n" "" a11y "shown ms" "cpu ms" "RSS MB" "HWM MB" \
    "anon MB" "file MB"
for a11y in off on; do
    for kind in floor start tour; do
        printf "%-7s %-5s %9.1f %8.1f %8s %8s %8s %8s\n" "$kind" "$a11y" \
            "$(column "$kind" "$a11y" 3 1)" "$(column "$kind" "$a11y" 4 1)" \
            "$(mb "$kind" "$a11y" 5)" "$(mb "$kind" "$a11y" 6)" "$(mb "$kind" "$a11y" 7)" \
            "$(mb "$kind" "$a11y" 8)"
    done
    ratio() { awk -v s="$(column start "$a11y" "$1" 1)" -v f="$(column floor "$a11y" "$1" 1)" \
        'BEGIN { printf "%.2f", s / f }'; }
    printf "%-7s %-5s %9s %8s x the floor (the start page's median over the floor's)\n" ratio \
        "$a11y" "$(ratio 3)" "$(ratio 4)"
done
