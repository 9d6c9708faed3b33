# Sourced by run_e2e.sh: who draws the frames of the program's windows on Qt's Wayland platform.
# Where the compositor draws them (sway offers server-side decorations), Qt is told it need
# not, and so loads neither its EGL integration nor the graphics driver behind it; where the
# compositor does not (weston), Qt draws its own frames as before.

# The names of the libraries the program has mapped, one a line.
program_libraries() {
    grep -oE '[^/ ]+\.so[.0-9]*$' "/proc/$RINKABO_PID/maps" | sort -u
}
has_library() {  # name part
    program_libraries | grep -q -- "$1" && echo yes || echo no
}

scenario_frames_drawn_by_sway_keep_qt_off_the_graphics_driver() {
    start_program "" "$(list_file first)" || return
    wait_for "the editor on Qt's Wayland platform" yes 10 editor_up || return
    expect_eq "Qt's Wayland platform" yes "$(has_library libqwayland-generic)"
    local library
    for library in libqt-plugin-wayland-egl libEGL_mesa swrast_dri libLLVM libbradient; do
        expect_eq "$library loaded" no "$(has_library "$library")"
    done
}

scenario_frames_qt_draws_on_weston_are_kept() {
    start_program_on_weston "$(list_file one two)" || return
    # Without a tray the editor opens, and Qt draws its frame.
    wait_for "Qt's own window frames" yes 10 has_library libbradient
}
