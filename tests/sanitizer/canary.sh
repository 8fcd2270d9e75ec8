#!/bin/sh
# Runs each planted fault of the canary program and checks that the sanitized build reports it
# (and that a clean run reports nothing), with the options scripts/test --sanitize uses but a
# report folder of its own, which is not the run's.
#   canary.sh <canary-program>
set -eu
canary=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/jorvaste95-canary.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# expect <mode> <text the report must hold, or "" for a clean run>
expect() {
    mode=$1
    text=$2
    reports="$work/$mode"
    mkdir "$reports"
    common="log_path=$reports/report:log_exe_name=1:halt_on_error=1"
    status=0
    env JORVASTE_SANITIZER_REPORTS="$reports" QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS="$common:detect_leaks=1" \
        UBSAN_OPTIONS="$common:print_stacktrace=1:print_summary=1:report_error_type=1" \
        LSAN_OPTIONS="detect_leaks=1" \
        "$canary" "$mode" >"$work/$mode.out" 2>&1 || status=$?
    if [ -z "$text" ]; then
        if [ "$status" -ne 0 ] || [ -n "$(ls "$reports")" ]; then
            echo "FAIL: $mode: a clean run was reported (status $status)"
            cat "$work/$mode.out" "$reports"/* 2>/dev/null || true
            failed=1
        else
            echo "ok: $mode: nothing reported"
        fi
        return
    fi
    if [ "$status" -eq 0 ]; then
        echo "FAIL: $mode: the program ended with status 0"
        failed=1
    elif ! cat "$reports"/* 2>/dev/null | grep -q "$text"; then
        echo "FAIL: $mode: no report with \"$text\" in the report folder"
        cat "$work/$mode.out" "$reports"/* 2>/dev/null || true
        failed=1
    else
        echo "ok: $mode: reported ($text), status $status"
    fi
}

expect leak "detected memory leaks"
expect heap-overflow "heap-buffer-overflow"
expect vector-overflow "container-overflow"
expect float-cast "UndefinedBehaviorSanitizer: float-cast-overflow"
expect window "WidgetLeakCheck"
expect clean ""
exit "$failed"
