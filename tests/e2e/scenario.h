// The scenario table: every scenario is a function that acts on rinkabo.exe as a user would and
// throws TestFailure (check.h) when the program does not do what it should.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Everything a ScenarioFunction receives; scenarios take it by const reference and so cannot
// change it.
struct ScenarioContext {
    std::wstring rinkabo_exe;  // the exe under test, copied by each scenario into its own folder
    std::wstring name;         // the scenario's name, also the name of its folder
    // Defaults to 96, the only DPI at which scenarios without kDpiPrefix run. A context built
    // without setting it therefore matches those runs.
    int screen_dpi = 96;       // the DPI of the prefix's screen (LogPixels)
};

using ScenarioFunction = void (*)(const ScenarioContext&);

// Scenarios whose names begin with this need a non-Japanese ANSI code page: the driver runs them
// only with --western-code-page, which run_e2e.sh gives in a second run under LANG=C.UTF-8.
inline constexpr char kWesternCodePagePrefix[] = "western_code_page_";
// Scenarios whose names begin with this also run at the other DPIs of run_e2e.sh (with
// --screen-dpi); the rest run only at 96.
inline constexpr char kDpiPrefix[] = "dpi_";

// One row of the scenario table: a name paired with the function that runs it. A row carries no
// arguments of its own, so every variant of a check needs its own function.
struct Scenario {
    // kWesternCodePagePrefix and kDpiPrefix are matched against the start of this string. The
    // name, not the C++ identifier of the function, decides which runs include the scenario.
    const char* name;
    // Must accept a const ScenarioContext& and return nothing. Each function declared below has
    // exactly that signature, so each can fill this field.
    ScenarioFunction run;
};

// Returns the table by const reference, so callers iterate it in place without copying it.
const std::vector<Scenario>& AllScenarios();

// scenarios_login_start.cpp
void LoginStartWritesTheQuotedPathAndUntickRemovesIt(const ScenarioContext& context);
// scenarios_layout.cpp
void SettingsBandCheckBoxesHoldTheirCaptions(const ScenarioContext& context);
void LoginStartAnotherCopysValueShowsUntickedAndStays(const ScenarioContext& context);

// scenarios_list.cpp
void ImportSelectsAndCopiesFirstEntry(const ScenarioContext& context);
void StepButtonsWrapWithListLoop(const ScenarioContext& context);
// A separate function from the one above rather than a shared one with a flag, because a Scenario
// row can only pass the ScenarioContext.
void StepButtonsClampWithoutListLoop(const ScenarioContext& context);
void ListArrowKeysCopySelection(const ScenarioContext& context);
void MovingStepCopiesTwiceAsOftenAsStaying(const ScenarioContext& context);

// scenarios_keys.cpp
void KeyCombinationsStepWhileEditorHidden(const ScenarioContext& context);
void PasteWithCtrlV(const ScenarioContext& context);
void PasteWithShiftInsert(const ScenarioContext& context);
void PasteWithEnter(const ScenarioContext& context);
void EscapeSequencesExpanded(const ScenarioContext& context);
void EscapeSequencesRaw(const ScenarioContext& context);

// scenarios_key_events.cpp
void KeyEventsShortTapsFire(const ScenarioContext& context);
void KeyEventsCombinationHeldAtStartFiresOnce(const ScenarioContext& context);
void KeyEventsWithoutHookCombinationHeldAtStartFiresOnce(const ScenarioContext& context);
void KeyEventsOwnPasteKeysFireNothing(const ScenarioContext& context);
void KeyEventsPolledWhileAGuardedWindowIsInFront(const ScenarioContext& context);

// scenarios_clipboard.cpp
void StepsWhileAnotherProgramHoldsTheClipboard(const ScenarioContext& context);

// scenarios_slow_target.cpp
void PasteIntoSlowTargetWithCtrlV(const ScenarioContext& context);
void PasteIntoSlowTargetWithShiftInsert(const ScenarioContext& context);
void PasteIntoSlowTargetWhileAViewerReadsTheClipboard(const ScenarioContext& context);

// scenarios_typing.cpp
void TypeTextIntoNotepad(const ScenarioContext& context);
void TypeTextStopsWhenTheFocusMoves(const ScenarioContext& context);
void TypeTextIntoASlowTarget(const ScenarioContext& context);
void TypeTextLongEntryWhileAnswering(const ScenarioContext& context);

// scenarios_modifiers.cpp
void HeldModifierSidesWithCtrlV(const ScenarioContext& context);
void HeldModifierSidesWithShiftInsert(const ScenarioContext& context);
void HeldModifierSidesWithTyping(const ScenarioContext& context);
void HeldModifierSecondPressDuringALongTyping(const ScenarioContext& context);

// scenarios_tray.cpp
void StartupShowsNoWindowAndEmptyTip(const ScenarioContext& context);
void TipFollowsCurrentEntry(const ScenarioContext& context);
void TrayLeftClickOpensEditor(const ScenarioContext& context);
void TrayMenuEditOpensEditor(const ScenarioContext& context);
void TrayMenuExitEndsProgram(const ScenarioContext& context);
// Its identifier uses the words of kWesternCodePagePrefix. Only the name string in its table row
// is tested against that prefix, so that string decides whether it waits for the
// --western-code-page run.
void WesternCodePageTipReadsRight(const ScenarioContext& context);

// scenarios_shutdown.cpp
void CloseMessageRunsShutdown(const ScenarioContext& context);
void CloseMessageWithSettingsDialogOpen(const ScenarioContext& context);
void CloseMessageWithClearQuestionOpen(const ScenarioContext& context);
void EndSessionWithSettingsDialogOpen(const ScenarioContext& context);
void MenuExitWithClearQuestionOpen(const ScenarioContext& context);

// scenarios_instances.cpp
void SecondStartBringsUpTheRunningEditor(const ScenarioContext& context);
void TwoStartsAtOnceLeaveOneCopy(const ScenarioContext& context);
void CopiesInOtherFoldersAreIndependent(const ScenarioContext& context);
void HandOverIsTakenOnlyFromAnotherProcessOfThisUser(const ScenarioContext& context);
void ActionNextBackAndAgainStepAndCopy(const ScenarioContext& context);
void ActionPasteWhileCtrlAndAltAreHeld(const ScenarioContext& context);
void ActionWithoutARunningCopyFailsAndShowsNothing(const ScenarioContext& context);

// scenarios_settings.cpp
void SettingsDialogShowsDefaults(const ScenarioContext& context);
void SettingsDialogShowsFileValues(const ScenarioContext& context);
void SettingsOkWritesAllKeysAndAppliesAtOnce(const ScenarioContext& context);
void SettingsKeyBoxRecordsEnterAndEsc(const ScenarioContext& context);
void SettingsCancelWritesNothing(const ScenarioContext& context);
void SettingsOkReportsFileHeldOpen(const ScenarioContext& context);
void SettingsOkReportsFolderInPlaceOfFile(const ScenarioContext& context);

// scenarios_editor.cpp
void EscHidesEditorKeepingContents(const ScenarioContext& context);
void CloseButtonHidesEditorKeepingContents(const ScenarioContext& context);
void ClearButtonAsksBeforeEmptyingText(const ScenarioContext& context);
void KeysStepWhileClearQuestionIsOpen(const ScenarioContext& context);
void ClearQuestionGivesFocusBack(const ScenarioContext& context);
void SettingsOverClearQuestionAnsweredFirst(const ScenarioContext& context);
void SettingsOverClearQuestionClosedFirst(const ScenarioContext& context);

// scenarios_big_list.cpp
void BigImportWithEditorShown(const ScenarioContext& context);

// scenarios_focus.cpp
void EditorTabOrderWrapsBothWays(const ScenarioContext& context);
void EditorKeepsFocusedControlAcrossDeactivation(const ScenarioContext& context);
void SettingsDialogTabOrderWrapsBothWays(const ScenarioContext& context);

// scenarios_keep.cpp
void KeepOutOfHistoryOnSkipsAHistoryClient(const ScenarioContext& context);
void KeepOutOfHistoryOffLetsAHistoryClientRecord(const ScenarioContext& context);
void KeepListSurvivesARestart(const ScenarioContext& context);
void KeepListDamagedFileGivesAMessage(const ScenarioContext& context);
void KeepListOffWritesNothing(const ScenarioContext& context);
void KeepListExitAfterClearKeepsTheImportedList(const ScenarioContext& context);
void KeepListHeldFileStaysAndLeftoversGo(const ScenarioContext& context);
void KeepListIsPrivateToTheUser(const ScenarioContext& context);
void EditorKeepsEveryCharacterOfItsText(const ScenarioContext& context);
void KeepListUntickDeletesTheListAndLeftovers(const ScenarioContext& context);

// scenarios_layout.cpp
void EditorLayoutFollowsUserResize(const ScenarioContext& context);
void EditorButtonsDrawnAfterResize(const ScenarioContext& context);
void SettingsPasteMethodsFitTheirList(const ScenarioContext& context);

// scenarios_dpi.cpp
void DpiDialogScaledWithCaptionsWhole(const ScenarioContext& context);
void DpiEditorScaledWithCaptionsWhole(const ScenarioContext& context);
void DpiChangedMessageRescalesTheDialog(const ScenarioContext& context);
void DpiChangedMessageRescalesTheEditor(const ScenarioContext& context);

// scenarios_step_nesting.cpp
void StepNestingKeyPressDuringAButtonStepStepsAfterIt(const ScenarioContext& context);
void StepNestingKeyPressDuringAPastesWaitStepsAfterIt(const ScenarioContext& context);

// scenarios_files.cpp
void FilesInEachEncodingOpenFromTheCommandLine(const ScenarioContext& context);
void FilesSecondStartHandsItsFileToTheRunningCopy(const ScenarioContext& context);
void FilesDroppedOntoTheEditor(const ScenarioContext& context);
void FilesTooLargeFillWhatFitsAndSaySo(const ScenarioContext& context);
void FilesThatCannotBeTakenLeaveListAndText(const ScenarioContext& context);

// scenarios_keep_back.cpp
void KeepBackTriggerKeysOnlyWhileTicked(const ScenarioContext& context);
void KeepBackTickedInTheDialogAppliesOnOk(const ScenarioContext& context);
void KeepBackNeverAModifierKey(const ScenarioContext& context);

}  // namespace e2e
