# Sourced by run_e2e.sh: the key settings dialog in the font in use. A paste method wider than
# the list's design width widens the list (and the dialog) instead of needing a scroll bar.

# The colours of a row of pixels of the screen, one "#rrggbb" a line, from x1 to x2 at y.
screen_row() {  # x1 x2 y
    import -window root -crop "$(($2 - $1 + 1))x1+$1+$3" +repage txt:- 2>/dev/null |
        awk 'NR > 1 { print $3 }'
}

scenario_key_settings_paste_methods_fit_their_list() {
    start_rinkabo || return
    open_from_tray_menu 1 "設定" || return
    sleep 0.3
    local id X Y WIDTH HEIGHT
    id=$(visible_window "設定")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$X11_SESSION_DIR/dialog.png"
    # The list's lower inside edge, at design (120, 168) 81 x 52: a horizontal scroll bar would
    # sit there (its groove, handle and arrows); without one it is the list's plain background.
    local colours
    colours=$(screen_row $((X + 123)) $((X + 197)) $((Y + 168 + 52 - 6)) | sort -u)
    expect_eq "colours along the list's bottom inside edge (a scroll bar has several)" 1 \
        "$(echo "$colours" | wc -l)" || cp "$X11_SESSION_DIR/dialog.png" "$build/e2e-dialog.png"
    xdotool key Escape
}
