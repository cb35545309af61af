// The tools that answer across the whole library through the search index: search_meetings,
// find_decisions and find_action_items, and list_recent_meetings. Demo meetings are excluded
// from every query.
#include "core/assistant/AssistantToolText.h"
#include "core/assistant/AssistantTools.h"
#include "core/text/AudioTimeText.h"
#include "core/text/MarkdownText.h"
#include "core/text/CountText.h"

#include <fmt/format.h>

#include <algorithm>

namespace nolt {

namespace {

// Part of every successful answer from searchMeetings and findClaims, also an empty one, so that
// the assistant knows how to weigh each statement. The quoted words are the vocabulary of the
// results: matchOf writes "unverified" literally, so a new wording here needs the same change
// there.
constexpr std::string_view kVerificationLine =
    "Verification: \"confirmed\" means a person played the source passage and confirmed the statement. "
    "\"unverified\" means Nolt's AI wrote it and nobody has checked it; present it as unverified. Transcript "
    "passages and the person's own notes are what was recorded or typed, not AI summaries.";

using CountText::counted;

// An empty list gives an empty array, so callers set "tags" without a check and the key is present
// for each meeting.
MCPValue texts(const std::vector<std::string>& values) {
    return MCPValue(MCPValue::Array(values.begin(), values.end()));
}

// Turns one index hit into the structured object that goes with its text line. "type" and "text"
// are set for every hit. The other keys depend on the hit's kind and on which optional fields it
// carries, so a missing key means that the hit had no such value to give.
MCPValue matchOf(const LibraryIndex::Hit& hit) {
    using Kind = LibraryIndex::EntryKind;
    MCPValue match = MCPValue::object({{"type", std::string(LibraryIndex::entryKindText(hit.kind))},
                                       {"text", AssistantToolText::oneLine(hit.excerpt, 400)}});
    if (hit.kind == Kind::claim) {
        // A claim hit without a state is reported as unverified, so missing data never raises a
        // statement to confirmed.
        match.set("verification",
                  std::string(AssistantToolText::stateText(hit.state.value_or(IndexedClaim::State::unverified))));
    } else if (hit.kind == Kind::notes || hit.kind == Kind::answer) {
        // These kinds get the fixed word, whatever hit.state holds. Hits that are neither claims,
        // notes nor answers get no "verification" key at all.
        match.set("verification", "unverified");
    }
    if (hit.claimKind) {
        match.set("claim_kind", std::string(AssistantToolText::kindText(*hit.claimKind)));
    }
    if (hit.passageID) {
        match.set("passage_id", hit.passageID->text());
    }
    // hit.source has two readings: for attachment text it is passed on as the attachment, for a
    // passage further down it is the audio source and goes through sourceLabel(). The test of the
    // kind must therefore come with each use of it.
    if (hit.kind == Kind::attachmentText && hit.source) {
        match.set("attachment", *hit.source);
    }
    if (hit.kind == Kind::passage) {
        // "timestamp" and "seconds" come from one value and are set as a pair. A passage without a
        // position has neither key, where findClaims would send 0.
        if (hit.meetingSeconds) {
            match.set("timestamp", AudioTimeText::clock(*hit.meetingSeconds, /*hours=*/true));
            match.set("seconds", *hit.meetingSeconds);
        }
        if (hit.source) {
            match.set("audio_source", AssistantToolText::sourceLabel(*hit.source));
        }
    }
    return match;
}

}  // namespace

// Works in three stages: arguments, index, answer. The arguments are checked before freshIndex(),
// so a bad one returns its error without the index being asked for. The text lines and the
// structured results are then built side by side from the same hits, so a change to one usually
// needs its counterpart in the other.
AssistantTools::Result AssistantTools::searchMeetings(const Arguments& arguments) {
    // The result is an expected around an optional. The query is required here (true), which is
    // why the code below writes **query without testing the optional; findClaims passes false and
    // has to test it.
    auto query = AssistantArguments::string(arguments, "query", true);
    if (!query) {
        return std::unexpected(query.error());
    }
    auto limit = AssistantArguments::integer(arguments, "limit", 10, 50);
    if (!limit) {
        return std::unexpected(limit.error());
    }
    auto range = AssistantArguments::dateRange(arguments, zone_);
    if (!range) {
        return std::unexpected(range.error());
    }
    auto filter = tagAndFolder(arguments);
    if (!filter) {
        return std::unexpected(filter.error());
    }
    auto index = freshIndex();
    if (!index) {
        return std::unexpected(index.error());
    }
    // Read once and used three times: for the search option, for the line that explains the
    // omission, and for "attachment_text_included". The answer therefore describes the setting its
    // own search ran with.
    const bool materials = includesMeetingMaterials();
    std::vector<LibraryIndex::MeetingHit> meetings;
    // An unknown folder skips the search and leaves meetings empty. The call still succeeds: the
    // answer reports no meetings found and adds the line from unknownFolderLine() with the
    // existing names, so the assistant can try again with one of them.
    if (!filter->unknownFolder) {
        // Designated initialisers must keep the order in which SearchOptions declares its members.
        // Demo meetings are excluded by the query itself; dropping them from the returned list
        // instead could leave fewer meetings than the limit allows although more would match.
        LibraryIndex::SearchOptions options{.from = range->from,
                                            .to = range->to,
                                            .limit = static_cast<int>(*limit),
                                            .excludedMeetingIDs = (*index)->demoMeetingIDs(),
                                            .includeAttachmentText = materials,
                                            .dropStopWords = true,
                                            .hitsPerMeeting = 3,
                                            .tags = filter->tags,
                                            .folderID = filter->folderID};
        auto found = (*index)->search(**query, options);
        if (!found) {
            return std::unexpected(AssistantToolError::library(found.error().message()));
        }
        meetings = std::move(*found);
    }
    const std::map<UUID, std::string> folders = folderNames();
    std::vector<std::string> lines;
    lines.push_back(fmt::format("Found {} for \"{}\".", counted(static_cast<std::int64_t>(meetings.size()), "meeting"),
                                MarkdownText::line(**query)));
    if (filter->note) {
        lines.push_back(*filter->note);
    }
    if (filter->unknownFolder) {
        std::vector<std::string> names;
        for (const auto& [id, name] : folders) {
            names.push_back(name);
        }
        // The map is keyed by UUID, so the names arrive in id order, which means nothing to a
        // reader. The sort compares bytes, so "Sales" comes before "admin".
        std::sort(names.begin(), names.end());
        lines.push_back(unknownFolderLine(*filter->unknownFolder, std::move(names)));
    }
    if (!materials) {
        lines.push_back("Meeting materials (attachment text) are not shared: the person has not allowed them in AI.");
    }
    lines.push_back(std::string(kVerificationLine));
    MCPValue::Array results;
    for (std::size_t i = 0; i < meetings.size(); ++i) {
        const LibraryIndex::MeetingHit& meeting = meetings[i];
        std::optional<std::string> folder;
        if (meeting.folderID) {
            // A folder id without an entry in the map is treated like no folder: the name is left
            // out of the text and the "folder" key is not set.
            if (const auto found = folders.find(*meeting.folderID); found != folders.end()) {
                folder = found->second;
            }
        }
        lines.push_back("");
        lines.push_back(fmt::format("{}. {} \u2014 {} (meeting_id {})", i + 1, MarkdownText::line(meeting.title),
                                    AssistantToolText::day(meeting.date, zone_), meeting.meetingID.text()));
        MCPValue::Array matches;
        for (const LibraryIndex::Hit& hit : meeting.hits) {
            lines.push_back("   - " + AssistantToolText::describe(hit));
            matches.push_back(matchOf(hit));
        }
        if (!meeting.tags.empty() || folder) {
            lines.push_back("   " + AssistantToolText::tagsAndFolderLine(meeting.tags, folder));
        }
        // The structured fields carry the title as the index returned it, while the text line
        // above passes it through MarkdownText::line. The date is likewise given here by
        // dateTime() and there by day().
        MCPValue result = MCPValue::object({{"meeting_id", meeting.meetingID.text()},
                                            {"open_in_nolt", AssistantToolText::meetingLink(meeting.meetingID)},
                                            {"title", meeting.title},
                                            {"date", AssistantToolText::dateTime(meeting.date, zone_)},
                                            {"matches", MCPValue(std::move(matches))},
                                            {"tags", texts(meeting.tags)}});
        if (folder) {
            result.set("folder", *folder);
        }
        results.push_back(std::move(result));
    }
    if (meetings.empty()) {
        lines.push_back("No meetings matched. Try other words or a wider date range.");
    }
    // fmt::join returns a view over lines and copies nothing, so lines must stay alive and
    // unchanged until fmt::format has built the string.
    return Output{
        fmt::format("{}", fmt::join(lines, "\n")),
        MCPValue::object({{"results", MCPValue(std::move(results))}, {"attachment_text_included", materials}})};
}

// Serves decisions and action items alike: kind selects the claims to read and the noun in the
// text. The first query fills the list. When only confirmed claims are wanted, a second one counts
// the unverified matches, so the assistant learns that they exist without receiving their text. An
// error from any index call ends the whole call, and the lines gathered so far are dropped.
AssistantTools::Result AssistantTools::findClaims(IndexedClaim::Kind kind, const Arguments& arguments) {
    auto query = AssistantArguments::string(arguments, "query", false);
    if (!query) {
        return std::unexpected(query.error());
    }
    auto confirmedOnly = AssistantArguments::boolean(arguments, "confirmed_only", true);
    if (!confirmedOnly) {
        return std::unexpected(confirmedOnly.error());
    }
    auto limit = AssistantArguments::integer(arguments, "limit", 20, 100);
    if (!limit) {
        return std::unexpected(limit.error());
    }
    auto range = AssistantArguments::dateRange(arguments, zone_);
    if (!range) {
        return std::unexpected(range.error());
    }
    // An empty query counts as none: "" then selects by kind, date and state alone, and the
    // heading leaves out its "matching" part.
    const std::optional<std::string> words = *query && !(*query)->empty() ? *query : std::nullopt;
    auto index = freshIndex();
    if (!index) {
        return std::unexpected(index.error());
    }
    using State = IndexedClaim::State;
    // Claims flagged as not supported are read only with confirmed_only=false, together with the
    // confirmed and unverified ones. The same options are copied for the count further down, so
    // both queries share kind, words, dates and excluded meetings.
    LibraryIndex::ClaimOptions options{
        .kind = kind,
        .query = words,
        .from = range->from,
        .to = range->to,
        .states = *confirmedOnly ? std::set<State>{State::confirmed}
                                 : std::set<State>{State::confirmed, State::unverified, State::flaggedNotSupported},
        .excludedMeetingIDs = (*index)->demoMeetingIDs(),
        .limit = static_cast<int>(*limit)};
    auto claims = (*index)->claims(options);
    if (!claims) {
        return std::unexpected(AssistantToolError::library(claims.error().message()));
    }
    const std::string_view noun = kind == IndexedClaim::Kind::decision ? "decision" : "action item";
    std::vector<std::string> lines;
    // One confirmed decision for the query budget reads: 1 confirmed decision matching "budget".
    // Two action items, with confirmed_only=false and no query, read: 2 action items.
    lines.push_back(fmt::format("{} {}{}{}{}.", claims->size(), *confirmedOnly ? "confirmed " : "", noun,
                                claims->size() == 1 ? "" : "s",
                                words ? fmt::format(" matching \"{}\"", MarkdownText::line(*words)) : std::string()));
    lines.push_back(std::string(kVerificationLine));
    MCPValue::Array results;
    for (const LibraryIndex::Claim& claim : *claims) {
        lines.push_back("");
        lines.push_back("- " + MarkdownText::line(claim.text));
        lines.push_back("  " + std::string(AssistantToolText::stateMark(claim.state, claim.confirmedByAssistant)));
        lines.push_back(fmt::format("  Meeting: {} \u2014 {} (meeting_id {})", MarkdownText::line(claim.meetingTitle),
                                    AssistantToolText::day(claim.meetingDate, zone_), claim.meetingID.text()));
        // "verification" depends on the state alone, while "verification_label" also takes
        // confirmedByAssistant into account and repeats the mark shown in the text.
        MCPValue result =
            MCPValue::object({{"meeting_id", claim.meetingID.text()},
                              {"meeting_title", claim.meetingTitle},
                              {"meeting_date", AssistantToolText::dateTime(claim.meetingDate, zone_)},
                              {"text", claim.text},
                              {"kind", std::string(AssistantToolText::kindText(claim.kind))},
                              {"verification", std::string(AssistantToolText::stateText(claim.state))},
                              {"verification_label",
                               std::string(AssistantToolText::stateMark(claim.state, claim.confirmedByAssistant))}});
        // Two layers are tested in turn: a failed lookup is an error and ends the call, while a
        // lookup that finds nothing is a normal outcome and only adds a line. In that case
        // "source_passage" is missing from the result.
        auto passage = (*index)->sourcePassage(claim);
        if (!passage) {
            return std::unexpected(AssistantToolError::library(passage.error().message()));
        }
        if (!*passage) {
            lines.push_back("  No source passage found.");
        } else {
            const LibraryIndex::ClaimPassage& source = **passage;
            // The opening bracket belongs to the two label texts and the closing one to the format
            // string, so a new label must bring its own "(". The label must also keep a merely
            // suggested passage apart from one that confirms the claim.
            lines.push_back(fmt::format("  {}{}): \"{}\"",
                                        source.confirmsClaim
                                            ? "Source passage (confirmed, "
                                            : "Closest transcript passage (suggested by search, NOT confirmed, ",
                                        AssistantToolText::passageReference(source.seconds, source.source, source.id),
                                        AssistantToolText::oneLine(source.text, 400)));
            // All six keys are set whenever a passage was found. A missing id or source becomes an
            // empty string and missing seconds become 0, so 0 also stands for an unknown position.
            result.set(
                "source_passage",
                MCPValue::object(
                    {{"passage_id", source.id ? source.id->text() : std::string()},
                     {"confirmed", source.confirmsClaim},
                     {"timestamp", AudioTimeText::clock(source.seconds.value_or(0), /*hours=*/true)},
                     {"seconds", source.seconds.value_or(0)},
                     {"audio_source", source.source ? AssistantToolText::sourceLabel(*source.source) : std::string()},
                     {"text", source.text}}));
        }
        results.push_back(std::move(result));
    }
    // Stays 0 when confirmed_only is false, because the list above then includes unverified claims
    // already.
    std::int64_t heldBack = 0;
    if (*confirmedOnly) {
        LibraryIndex::ClaimOptions unverified = options;
        unverified.states = {State::unverified};
        // The caller's limit is meant for the list, not for this count: with a limit of 20 kept
        // here, 35 unverified matches would be counted as 20. The count itself goes no higher than
        // 1000.
        unverified.limit = 1000;
        auto more = (*index)->claims(unverified);
        if (!more) {
            return std::unexpected(AssistantToolError::library(more.error().message()));
        }
        heldBack = static_cast<std::int64_t>(more->size());
        if (heldBack > 0) {
            lines.push_back("");
            lines.push_back(
                fmt::format("{} more unverified {}{} also match. Call again with confirmed_only=false to "
                            "see them, and tell the person they are unverified.",
                            heldBack, noun, heldBack == 1 ? "" : "s"));
        }
    }
    // Only said when no unverified matches were held back; otherwise it would contradict the line
    // just added, which tells the assistant how to see them.
    if (heldBack == 0 && claims->empty()) {
        lines.push_back(
            "Nothing matched. Try search_meetings, which also covers transcripts and the person's own notes.");
    }
    return Output{fmt::format("{}", fmt::join(lines, "\n")),
                  MCPValue::object({{"results", MCPValue(std::move(results))}, {"unverified_not_shown", heldBack}})};
}

// Follows the same path as searchMeetings, with arguments first, then the index, then text and
// structured entries in one loop, but asks for meetings by recency and so has no query and no
// hits.
AssistantTools::Result AssistantTools::listRecent(const Arguments& arguments) {
    auto count = AssistantArguments::integer(arguments, "n", 10, 100);
    if (!count) {
        return std::unexpected(count.error());
    }
    auto filter = tagAndFolder(arguments);
    if (!filter) {
        return std::unexpected(filter.error());
    }
    auto index = freshIndex();
    if (!index) {
        return std::unexpected(index.error());
    }
    std::vector<LibraryIndex::MeetingSummary> meetings;
    // As in searchMeetings, an unknown folder runs no query and is answered with the folder names
    // instead of an error.
    if (!filter->unknownFolder) {
        auto recent = (*index)->recentMeetings(static_cast<int>(*count), std::nullopt, std::nullopt,
                                               (*index)->demoMeetingIDs(), filter->tags, filter->folderID);
        if (!recent) {
            return std::unexpected(AssistantToolError::library(recent.error().message()));
        }
        meetings = std::move(*recent);
    }
    std::vector<std::string> lines;
    // Counts the meetings returned, not the number asked for: with n = 10 and four meetings the
    // line reads "4 most recent meetings:".
    lines.push_back(fmt::format("{} most recent meeting{}:", meetings.size(), meetings.size() == 1 ? "" : "s"));
    if (filter->note) {
        lines.push_back(*filter->note);
    }
    if (filter->unknownFolder) {
        std::vector<std::string> names;
        for (const LibraryFolder& folder : reader_.folders()) {
            names.push_back(folder.name);
        }
        lines.push_back(unknownFolderLine(*filter->unknownFolder, std::move(names)));
    }
    MCPValue::Array list;
    for (const LibraryIndex::MeetingSummary& meeting : meetings) {
        std::string when = AssistantToolText::day(meeting.date, zone_);
        // A length is shown only when the end lies after the start, so a meeting without an end,
        // or with an end equal to its start, shows just the day and no zero or negative duration.
        if (meeting.endedAt && *meeting.endedAt > meeting.date) {
            when += ", " + AudioTimeText::minutes(*meeting.endedAt - meeting.date);
        }
        // Carries its own leading "; ", so a meeting with neither tags nor folder leaves no stray
        // separator in the line below.
        std::string tagPart;
        if (!meeting.tags.empty() || meeting.folderName) {
            tagPart = "; " + AssistantToolText::tagsAndFolderLine(meeting.tags, meeting.folderName);
        }
        // The confirmed count comes before the total: with confirmedCount 1 and claimCount 3 the
        // line says "1 of 3 note statements confirmed".
        lines.push_back(fmt::format("- {} \u2014 {}; {}, {}; {} of {} note statements confirmed{} (meeting_id {})",
                                    MarkdownText::line(meeting.title), when, counted(meeting.decisionCount, "decision"),
                                    counted(meeting.actionCount, "action item"), meeting.confirmedCount,
                                    meeting.claimCount, tagPart, meeting.id.text()));
        MCPValue entry = MCPValue::object({{"meeting_id", meeting.id.text()},
                                           {"title", meeting.title},
                                           {"open_in_nolt", AssistantToolText::meetingLink(meeting.id)},
                                           {"date", AssistantToolText::dateTime(meeting.date, zone_)},
                                           {"decisions", meeting.decisionCount},
                                           {"action_items", meeting.actionCount},
                                           {"statements", meeting.claimCount},
                                           {"confirmed_statements", meeting.confirmedCount},
                                           {"passages", meeting.passageCount},
                                           {"tags", texts(meeting.tags)}});
        // Set for any known end, also one the text left out because it does not lie after the
        // start.
        if (meeting.endedAt) {
            entry.set("ended", AssistantToolText::dateTime(*meeting.endedAt, zone_));
        }
        if (meeting.folderName) {
            entry.set("folder", *meeting.folderName);
        }
        list.push_back(std::move(entry));
    }
    if (meetings.empty()) {
        lines.push_back("The library has no meetings yet.");
    }
    return Output{fmt::format("{}", fmt::join(lines, "\n")),
                  MCPValue::object({{"meetings", MCPValue(std::move(list))}})};
}

}  // namespace nolt
