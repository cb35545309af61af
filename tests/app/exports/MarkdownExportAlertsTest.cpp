// What the Markdown export's alerts say after one meeting and after Export All: the outcome's
// sentence, the warnings after a blank line, the counts, the skipped and failed meetings (at
// most five of each kind of line) and "Saved to <folder>." when nothing else needs saying.
#include <gtest/gtest.h>

#include "app/exports/MarkdownExportCommands.h"

namespace nolt {
namespace {

using Outcome = MarkdownExportResult::Outcome;

// The same title and paths whatever the outcome. `edited` is filled in even where no edited copy
// is involved, so the cases also show that only keptEditedCopy mentions it. The meeting id is
// random because nothing here compares it.
MarkdownExportResult result(Outcome outcome, std::vector<std::string> warnings = {}) {
    return MarkdownExportResult{.meetingID = UUID::random(),
                                .title = "Weekly sync",
                                .file = "/vault/2024-05-01 Weekly sync (2).md",
                                .outcome = outcome,
                                .edited = "/vault/2024-05-01 Weekly sync.md",
                                .warnings = std::move(warnings)};
}

TEST(MarkdownExportAlerts, OneMeetingsAlertNamesWhatWasWritten) {
    // The messages name files without their folder, so "/vault/" never appears. The last case
    // shows a warning set apart from the outcome's sentence by a blank line.
    const struct {
        MarkdownExportResult result;
        std::string title;
        std::string message;
    } cases[] = {
        {result(Outcome::created), "Exported \u201C\u2068Weekly sync\u2069\u201D",
         "Saved \u20682024-05-01 Weekly sync (2).md\u2069."},
        {result(Outcome::unchanged), "\u201C\u2068Weekly sync\u2069\u201D is already up to date",
         "\u20682024-05-01 Weekly sync (2).md\u2069 already matches this meeting."},
        {result(Outcome::keptEditedCopy), "Exported a new copy of \u201C\u2068Weekly sync\u2069\u201D",
         "You edited \u20682024-05-01 Weekly sync.md\u2069, so Nolt left it unchanged and saved \u20682024-05-01 Weekly sync (2).md\u2069 "
         "beside it."},
        {result(Outcome::updated, {"Recording is still in progress, so its audio was not exported."}),
         "Exported \u201C\u2068Weekly sync\u2069\u201D",
         "Saved \u20682024-05-01 Weekly sync (2).md\u2069.\n\nRecording is still in progress, so its audio was not exported."},
    };
    for (const auto& c : cases) {
        const Prompt alert = MarkdownExportCommands::resultAlert(c.result);
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.message, c.message);
        // The button order is part of the check: the primary one stands first, and "Done" second.
        ASSERT_EQ(alert.buttons.size(), 2u);
        EXPECT_EQ(alert.buttons[0].label, "Show in Files");
        EXPECT_EQ(alert.buttons[0].role, PromptButton::Role::primary);
        EXPECT_EQ(alert.buttons[1].label, "Done");
    }
}

TEST(MarkdownExportAlerts, TheSummaryCountsKeepsFiveLinesOfEachKindAndNamesTheFolderOtherwise) {
    // One created and one updated note, with no warnings, skips or failures. None of these gets a
    // line of its own, so the message falls back to naming the folder.
    MarkdownExportSummary quiet{
        .results = {result(Outcome::created), result(Outcome::updated)}, .skipped = {}, .failures = {}};
    Prompt alert = MarkdownExportCommands::summaryAlert(quiet, "/vault");
    EXPECT_EQ(alert.title, "Exported 2 meetings");
    EXPECT_EQ(alert.message, "Saved to \u2068/vault\u2069.");

    // The limit of five warnings runs across meetings, not per meeting: w1 to w3 come from the
    // second result, w4 and w5 from the third, and w6 is dropped.
    MarkdownExportSummary busy{
        .results = {result(Outcome::unchanged), result(Outcome::keptEditedCopy, {"w1", "w2", "w3"}),
                    result(Outcome::created, {"w4", "w5", "w6"})},
        .skipped = {"Standup", "Retro"},
        .failures = {"a: x", "b: x", "c: x", "d: x", "e: x", "f: x", "g: x"}};
    alert = MarkdownExportCommands::summaryAlert(busy, "/vault");
    // Every result counts here, including the meeting that was already up to date; skipped and
    // failed meetings do not.
    EXPECT_EQ(alert.title, "Exported 3 meetings");
    // Parts follow a fixed order with a blank line between them. The failure heading gives the
    // true total, 7, although only five are listed, and skipped meetings share one line.
    EXPECT_EQ(alert.message,
              "1 already up to date.\n\n"
              "1 had been edited, so Nolt kept your version and saved a new copy beside it.\n\n"
              "\u2068Weekly sync\u2069: w1\n\u2068Weekly sync\u2069: w2\n\u2068Weekly sync\u2069: w3\n\u2068Weekly "
              "sync\u2069: w4\n\u2068Weekly sync\u2069: w5\n\n"
              "Skipped while recording: Standup, Retro.\n\n"
              "Could not export 7:\na: x\nb: x\nc: x\nd: x\ne: x");

    EXPECT_EQ(MarkdownExportCommands::summaryAlert(
                  {.results = {result(Outcome::created)}, .skipped = {}, .failures = {}}, "/v")
                  .title,
              "Exported 1 meeting");
    // An empty summary still gets a title, and zero takes the plural.
    EXPECT_EQ(MarkdownExportCommands::summaryAlert({}, "/v").title, "Exported 0 meetings");
}

TEST(MarkdownExportAlerts, TheVersionTextNamesTheBuildWhenThereIsOne) {
    EXPECT_EQ(MarkdownExportCommands::versionText("1.4", "812"), "1.4 (812)");
    EXPECT_EQ(MarkdownExportCommands::versionText("1.4", ""), "1.4");
    // Without a version the build number is not shown at all, even though one is given.
    EXPECT_EQ(MarkdownExportCommands::versionText("", "812"), "development build");
}

TEST(MarkdownExportAlerts, ShowInFilesSelectsUpToAHundredNotesElseTheFolder) {
    // Both sides of each limit: 0 and 101 give the folder alone, 1 and 100 give the notes
    // themselves.
    for (const std::size_t count : {0u, 1u, 100u, 101u}) {
        MarkdownExportSummary summary;
        for (std::size_t i = 0; i < count; ++i) {
            summary.results.push_back(result(Outcome::created));
            // result() gives the same path each time, so each note gets its own number here to
            // make the first and last ones tell apart.
            summary.results.back().file = "/vault/note " + std::to_string(i) + ".md";
        }
        const std::vector<std::filesystem::path> shown = MarkdownExportCommands::revealed(summary, "/vault");
        if (count == 0 || count > 100) {
            EXPECT_EQ(shown, std::vector<std::filesystem::path>{"/vault"}) << count;
        } else {
            ASSERT_EQ(shown.size(), count);
            EXPECT_EQ(shown.front(), "/vault/note 0.md");
            EXPECT_EQ(shown.back(), "/vault/note " + std::to_string(count - 1) + ".md");
        }
    }
}

TEST(MarkdownExportAlerts, TheSwitchesAlertStartsAsStoredAndGivesWhatWasLeftChecked) {
    MarkdownExportOptions stored;
    // One switch is moved away from its default, so the sheet has to be filled from the stored
    // options to pass. The other two show that audio and transcript start checked by default.
    stored.includeAttachments = false;
    const Prompt sheet = MarkdownExportCommands::optionsPrompt("Export as Markdown", "Choose a folder.", stored);
    // The order of these switches is a contract: chosenOptions reads the answers back by position,
    // as audio, attachments, transcript.
    EXPECT_EQ(sheet.toggles,
              (std::vector<PromptToggle>{{"Include audio (copied beside each note, linked from timestamps)", true},
                                         {"Include attachments", false},
                                         {"Include transcript", true}}));
    EXPECT_EQ(sheet.buttons.front().label, "Choose Folder…");
    EXPECT_EQ(sheet.buttons.front().role, PromptButton::Role::primary);

    // Each answer is the opposite of the stored value, so a switch that was ignored, or read from
    // the wrong place, would show.
    const std::optional<MarkdownExportOptions> chosen =
        MarkdownExportCommands::chosenOptions({.button = 0, .toggles = {false, true, false}}, stored);
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->includeAudio);
    EXPECT_TRUE(chosen->includeAttachments);
    EXPECT_FALSE(chosen->includeTranscript);
    // Any answer given with the second button is no choice at all, even with every switch checked,
    // so nothing is exported from it.
    EXPECT_FALSE(MarkdownExportCommands::chosenOptions({.button = 1, .toggles = {true, true, true}}, stored));
}

}  // namespace
}  // namespace nolt
