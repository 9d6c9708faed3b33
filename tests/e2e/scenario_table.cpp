/*
 * Holds the scenarios as rows that pair a name with the function that runs it. The table is built
 * once, on first use, and kept for the rest of the run.
 */
#include "scenario.h"

namespace e2e {

// Returns the same vector on every call. The reference stays valid for the whole program because
// the vector is a function-local static, built the first time control reaches it; C++ makes that
// first build thread-safe. Nothing here checks that names are unique, so a name written twice
// would appear as two rows.
const std::vector<Scenario>& AllScenarios() {
    // Each row pairs a snake_case name with a function that takes a ScenarioContext, like the
    // scenario bodies in the other files. A name need not spell its function:
    // "focus_editor_tab_order_wraps_both_ways" runs EditorTabOrderWrapsBothWays, so look scenarios
    // up by the name string, not the function name. Names with a shared start such as "focus_",
    // "clear_question_" or "close_message_" can be picked together by that start, as run_e2e.sh
    // does with "dpi_".
    static const std::vector<Scenario> scenarios = {
        {"startup_shows_no_window_and_empty_list_tip", StartupShowsNoWindowAndEmptyTip},
        {"import_selects_and_copies_first_entry", ImportSelectsAndCopiesFirstEntry},
        {"step_buttons_wrap_with_list_loop", StepButtonsWrapWithListLoop},
        {"step_buttons_clamp_without_list_loop", StepButtonsClampWithoutListLoop},
        {"list_arrow_keys_copy_selection", ListArrowKeysCopySelection},
        {"key_combinations_step_while_editor_hidden", KeyCombinationsStepWhileEditorHidden},
        {"paste_with_ctrl_v_into_notepad", PasteWithCtrlV},
        {"paste_with_shift_insert_into_notepad", PasteWithShiftInsert},
        {"paste_with_enter_into_notepad", PasteWithEnter},
        {"escape_sequences_expanded", EscapeSequencesExpanded},
        {"escape_sequences_raw", EscapeSequencesRaw},
        {"steps_while_another_program_holds_the_clipboard",
         StepsWhileAnotherProgramHoldsTheClipboard},
        {"tip_follows_current_entry", TipFollowsCurrentEntry},
        {"tray_left_click_opens_editor", TrayLeftClickOpensEditor},
        {"tray_menu_edit_opens_editor", TrayMenuEditOpensEditor},
        {"settings_dialog_shows_defaults", SettingsDialogShowsDefaults},
        {"settings_dialog_shows_file_values", SettingsDialogShowsFileValues},
        {"settings_ok_writes_all_keys_and_applies_at_once",
         SettingsOkWritesAllKeysAndAppliesAtOnce},
        {"settings_key_box_records_enter_and_esc", SettingsKeyBoxRecordsEnterAndEsc},
        {"settings_cancel_writes_nothing", SettingsCancelWritesNothing},
        {"esc_hides_editor_keeping_contents", EscHidesEditorKeepingContents},
        {"close_button_hides_editor_keeping_contents", CloseButtonHidesEditorKeepingContents},
        {"clear_button_asks_before_emptying_text", ClearButtonAsksBeforeEmptyingText},
        {"keys_step_while_clear_question_is_open", KeysStepWhileClearQuestionIsOpen},
        {"tray_menu_exit_ends_program", TrayMenuExitEndsProgram},
        {"big_import_with_editor_shown", BigImportWithEditorShown},
        {"focus_editor_tab_order_wraps_both_ways", EditorTabOrderWrapsBothWays},
        {"focus_editor_kept_across_deactivation", EditorKeepsFocusedControlAcrossDeactivation},
        {"focus_settings_dialog_tab_order_wraps_both_ways", SettingsDialogTabOrderWrapsBothWays},
        {"clear_question_gives_focus_back", ClearQuestionGivesFocusBack},
        {"clear_question_under_settings_answered_first", SettingsOverClearQuestionAnsweredFirst},
        {"clear_question_under_settings_closed_first", SettingsOverClearQuestionClosedFirst},
        {"moving_step_copies_twice_as_often_as_staying", MovingStepCopiesTwiceAsOftenAsStaying},
        {"editor_layout_follows_user_resize", EditorLayoutFollowsUserResize},
        {"settings_ok_reports_file_held_open", SettingsOkReportsFileHeldOpen},
        {"settings_ok_reports_folder_in_place_of_file", SettingsOkReportsFolderInPlaceOfFile},
        {"close_message_runs_shutdown", CloseMessageRunsShutdown},
        {"close_message_with_settings_dialog_open", CloseMessageWithSettingsDialogOpen},
        {"close_message_with_clear_question_open", CloseMessageWithClearQuestionOpen},
        {"end_session_with_settings_dialog_open", EndSessionWithSettingsDialogOpen},
        {"menu_exit_with_clear_question_open", MenuExitWithClearQuestionOpen},
        {"second_start_brings_up_the_running_editor", SecondStartBringsUpTheRunningEditor},
        {"two_starts_at_once_leave_one_copy", TwoStartsAtOnceLeaveOneCopy},
        {"copies_in_other_folders_are_independent", CopiesInOtherFoldersAreIndependent},
        {"western_code_page_tip_reads_right", WesternCodePageTipReadsRight},
    };
    // Hands out a reference, not a copy, so every caller sees the one table with its rows in the
    // order written above.
    return scenarios;
}

}  // namespace e2e
