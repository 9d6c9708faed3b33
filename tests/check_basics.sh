# shellcheck shell=bash
# What every shell test suite shares: a failure recorded for the running check or scenario, an
# equality check, the runners' name filter, and a runner of check_<name> functions. Source it.

fail() { echo "    FAIL: $*"; scenario_failed=1; return 1; }

expect_eq() {  # what, expected, actual
    [ "$2" == "$3" ] || fail "$1: expected [$2], got [$3]"
}

# True when `name` contains one of the parts, or no part is given: the runners' name filter.
chosen() {  # name, parts...
    local name=$1 part
    shift
    [ $# -eq 0 ] && return 0
    for part in "$@"; do [[ $name == *"$part"* ]] && return 0; done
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
        scenario_failed=0
        "check_$check"
        if [ $scenario_failed -ne 0 ]; then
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
