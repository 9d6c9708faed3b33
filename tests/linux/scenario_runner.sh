# Sourced by the Linux and the Wayland end-to-end runners: runs the scenario_* functions whose
# names contain one of the parts given (all when none is), each in a fresh session, and prints
# the summary. The runner defines four steps around each scenario:
#   suite_start           makes the session; false when it cannot
#   suite_check           checks after the scenario (calls fail)
#   suite_show_failure    shows what tells why a scenario failed
#   suite_stop            ends the programs and the session
# Needs `chosen` (check_basics.sh, through x11_driver.sh); scenario_failed is what `fail` sets.

run_scenarios() {  # title, what a failed start lacks, parts...
    local title=$1 lacking=$2
    shift 2
    local all name short passed=0 failed=0 failures=() f
    mapfile -t all < <(declare -F | awk '{print $3}' | grep '^scenario_')
    for name in "${all[@]}"; do
        short=${name#scenario_}
        chosen "$short" "$@" || continue
        echo "[ RUN  ] $short"
        scenario_failed=0
        suite_start || { echo "    FAIL: $lacking"; failed=$((failed + 1)); continue; }
        "$name"
        suite_check
        if [ $scenario_failed -ne 0 ]; then
            suite_show_failure
            failed=$((failed + 1))
            failures+=("$short")
            echo "[ FAIL ] $short"
        else
            passed=$((passed + 1))
            echo "[  OK  ] $short"
        fi
        suite_stop
    done
    echo "$title end-to-end: $passed passed, $failed failed"
    for f in "${failures[@]}"; do echo "  failed: $f"; done
    [ $failed -eq 0 ]
}
