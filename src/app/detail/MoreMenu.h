// The meeting header's icon-only "More" menu: draft a follow-up and compare models (once AI
// notes exist), the meeting's exports (Markdown, PDF, Word, both subtitle kinds and the
// confirmed notes package: always, even while other work runs) and a meeting bundle, copy the pinned passages as quote
// candidates (named for interviews); after a separator the meeting's audio retention: keep its audio forever (a switch,
// always enabled) and delete its audio now (while some is saved and the meeting neither records nor is processed);
// after another, delete the meeting (not while it records). The other entries but the exports are disabled while the
// window's action gate is shut.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <string_view>
#include <vector>

#include "app/detail/ActionItem.h"
#include "app/detail/MeetingActivity.h"
#include "core/model/Meeting.h"

namespace nolt {

struct MoreMenu {
    static constexpr std::string_view title = "More";
    static constexpr std::string_view systemImage = "ellipsis.circle";
    static constexpr std::string_view help = "Export, compare models, audio retention, delete";

    static constexpr std::string_view followUp = "followUp";
    static constexpr std::string_view compareModels = "compareModels";
    static constexpr std::string_view exportMarkdown = "exportMarkdown";
    // The file exports go by their formats' keys (MeetingExportFormats::key).
    static constexpr std::string_view exportConfirmedNotes = "exportConfirmedNotes";
    static constexpr std::string_view exportBundle = "exportBundle";
    static constexpr std::string_view copyQuotes = "copyQuotes";
    static constexpr std::string_view keepAudioForever = "keepAudioForever";
    static constexpr std::string_view deleteAudio = "deleteAudio";
    static constexpr std::string_view deleteMeeting = "deleteMeeting";

    // The keep-forever entry carries its switch as its check mark.
    std::vector<ActionItem> items;

    // `hasQuoteText`: the meeting's pinned passages make a quote text now.
    static MoreMenu of(const Meeting& meeting, const MeetingActivity& activity, bool hasQuoteText);

    bool operator==(const MoreMenu&) const = default;
};

}  // namespace nolt
