# shellcheck shell=bash
# What the checks of the Windows download share: a failure recorded for the running check, an
# equality check, the name filter of the runners and the runner itself. Source it.

fail() { echo "    FAIL: $*"; check_failed=1; return 1; }

expect_eq() {  # what, expected, actual
    [ "$2" == "$3" ] || fail "$1: expected [$2], got [$3]"
}

# True when `candidate` contains one of the parts, or no part is given.
chosen() {  # candidate, parts...
    local candidate=$1 part
    shift
    [ $# -eq 0 ] && return 0
    for part in "$@"; do [[ $candidate == *"$part"* ]] && return 0; done
    return 1
}

# Runs each function check_<name> whose name is chosen by the parts; the status tells whether
# all passed.
run_checks() {  # title, "name..." , parts...
    local title=$1 checks=$2 check passed=0 failed=0
    shift 2
    for check in $checks; do
        chosen "$check" "$@" || continue
        echo "[ RUN  ] $check"
        check_failed=0
        "check_$check"
        if [ $check_failed -ne 0 ]; then
            failed=$((failed + 1))
            echo "[ FAIL ] $check"
        else
            passed=$((passed + 1))
            echo "[  OK  ] $check"
        fi
    done
    echo "$title: $passed passed, $failed failed"
    [ $failed -eq 0 ]
}
