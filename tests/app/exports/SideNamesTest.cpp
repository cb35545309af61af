// Each side of a meeting reads the same wherever a person meets it: the passage rows of the
// detail, a passage quoted into the rough notes, the Markdown note and the text of the PDF and
// Word exports, their passages and their edited transcript alike, all say "You" (or the user's
// name) and "Them", and a name the person gave a side wins in all of them.
#include <gtest/gtest.h>

#include "app/detail/TranscriptEdits.h"
#include "app/exports/MarkdownNoteRenderer.h"
#include "app/exports/MeetingFileExport.h"
#include "app/speakers/PassageSpeakerTag.h"
#include "core/notes/MeetingExport.h"
#include "core/notes/NotesTestMeetings.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/speakers/SpeakerVoice.h"

#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

using Source = AudioArtifact::Source;

struct TwoSides {
    Meeting meeting;
    AudioArtifact mic = test::recording("microphone-1-001.m4a", Source::microphone);
    AudioArtifact call = test::recording("system-1-001.m4a", Source::system);
    TranscriptSegment mine = test::passage(mic, 1, "We ship on Friday.");
    TranscriptSegment theirs = test::passage(call, 8, "Friday works for us.");

    TwoSides() {
        meeting.title = "Launch sync";
        meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
        meeting.audio = {mic, call};
        meeting.transcriptSegments = {mine, theirs};
        meeting.evidenceLinks = {test::link("decision|ship on friday.|0", mine)};
        // As the person left the full text: its lines keep the tracks' stored labels.
        meeting.transcriptEdits = "[00:01 Mic] We ship on Friday, then.\n[00:08 System audio] Friday works.";
    }
};

MeetingSpeaker holding(std::string name, std::string_view key) {
    return MeetingSpeaker{.id = UUID::random(), .name = std::move(name), .voices = {std::string(key)}};
}

// What each view shows for a passage, found in the text the view gives.
struct Shown {
    std::string detail;
    std::string quote;
    std::string markdown;
    std::string document;
};

Shown shown(const Meeting& meeting, const TranscriptSegment& passage, const std::optional<std::string>& yourName) {
    const SpeakerRoster roster = MeetingSpeakers::speakerRoster(meeting, yourName);
    MarkdownExportOptions options;
    options.yourName = yourName;
    const MeetingExportDocument document =
        MeetingExport::notes(meeting, {.dateText = "Monday", .yourName = yourName}, &MeetingFileExport::speakers);
    return {PassageSpeakerTag::of(passage, roster).text,
            TranscriptEdits::quote(meeting, {.passage = &passage}, yourName),
            MarkdownVaultExport::Renderer(meeting, {}, options).body(), document.plainText()};
}

TEST(SideNames, EverySideReadsAlikeInTheDetailTheQuoteAndEveryExport) {
    struct Case {
        const char* name;
        std::optional<std::string> yourName;
        std::vector<MeetingSpeaker> speakers;
        std::string mine;
        std::string theirs;
    };
    const std::vector<Case> cases{
        {"unnamed sides", std::nullopt, {}, "You", "Them"},
        {"the user's name", "Ana", {}, "Ana", "Them"},
        {"a renamed call side", std::nullopt, {holding("Dana", SpeakerVoice::others)}, "You", "Dana"},
        {"a renamed own side", "Ana", {holding("Sam", SpeakerVoice::you)}, "Sam", "Them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoSides sides;
        sides.meeting.speakers = c.speakers;
        for (const auto& [passage, name] : {std::pair{sides.mine, c.mine}, std::pair{sides.theirs, c.theirs}}) {
            SCOPED_TRACE(passage.text);
            const Shown views = shown(sides.meeting, passage, c.yourName);
            EXPECT_EQ(views.detail, name);
            EXPECT_EQ(views.quote.rfind("> [" + name + " ", 0), 0u) << views.quote;
            EXPECT_NE(views.markdown.find(" **" + name + ":** " + passage.text), std::string::npos) << views.markdown;
            EXPECT_NE(views.document.find("] " + name + ": " + passage.text), std::string::npos) << views.document;
        }
        const Shown views = shown(sides.meeting, sides.mine, c.yourName);
        EXPECT_NE(views.markdown.find("\u2713 confirmed 00:01 (" + c.mine + ")"), std::string::npos) << views.markdown;
        EXPECT_NE(views.document.find("\u2713 confirmed 00:01 (" + c.mine + ")"), std::string::npos) << views.document;
        const std::string edited =
            "[00:01 " + c.mine + "] We ship on Friday, then.\n[00:08 " + c.theirs + "] Friday works.";
        EXPECT_NE(views.markdown.find("### Edited transcript\n\n" + edited), std::string::npos) << views.markdown;
        EXPECT_NE(views.document.find("[00:01 " + c.mine + "] We ship on Friday, then."), std::string::npos)
            << views.document;
        EXPECT_NE(views.document.find("[00:08 " + c.theirs + "] Friday works."), std::string::npos) << views.document;
    }
}

TEST(SideNames, AnUncertainPassageKeepsItsSideName) {
    // A microphone that heard the whole room leaves its passages unassigned until reviewed.
    TwoSides sides;
    sides.meeting.captureMode = MeetingCaptureMode::otherDevice;
    const Shown views = shown(sides.meeting, sides.mine, std::nullopt);
    EXPECT_EQ(views.quote.rfind("> [Unassigned voice ", 0), 0u) << views.quote;
    const std::string label = "Unassigned voice \u00B7 speaker uncertain";
    EXPECT_NE(views.markdown.find(" **" + label + ":** We ship on Friday."), std::string::npos) << views.markdown;
    EXPECT_NE(views.document.find("] " + label + ": We ship on Friday."), std::string::npos) << views.document;
}

}  // namespace
}  // namespace nolt
