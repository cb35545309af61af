// The tools that read one meeting in depth: get_meeting (the meeting as Markdown with every
// statement's verification state) and get_passage (one passage with its neighbours and the
// statements a person confirmed with it).
#include "core/assistant/AssistantToolText.h"
#include "core/assistant/MeetingMarkdown.h"
#include "core/assistant/AssistantTools.h"
#include "core/text/AudioTimeText.h"
#include "core/text/MarkdownText.h"

#include <fmt/format.h>

#include <algorithm>

namespace nolt {

// Arguments are parsed before the meeting is looked up, so a malformed ID or flag is reported
// ahead of a meeting that cannot be read. The meeting is then rendered twice from the same claims:
// as Markdown text and as structured values.
AssistantTools::Result AssistantTools::getMeeting(const Arguments& arguments) {
    auto id = AssistantArguments::uuid(arguments, "id");
    if (!id) {
        return std::unexpected(id.error());
    }
    auto includeTranscript = AssistantArguments::boolean(arguments, "include_transcript", false);
    if (!includeTranscript) {
        return std::unexpected(includeTranscript.error());
    }
    auto meeting = visibleMeeting(*id);
    if (!meeting) {
        return std::unexpected(meeting.error());
    }
    // Passed to the renderer and also reported as attachment_text_included, so the client can tell
    // whether attachment text was allowed into the answer.
    const bool materials = includesMeetingMaterials();
    // Without a verifier the list is empty: the answer still succeeds, with 0 statements and an
    // empty claims array.
    const std::vector<IndexedClaim> claims = verifier_ ? verifier_->claims(*meeting) : std::vector<IndexedClaim>();
    // The same name goes to the renderer and to the roster below, which keeps the speakers in the
    // text and in the structured list consistent.
    const std::optional<std::string> name = yourName();
    std::optional<std::string> folder;
    if (meeting->folderID) {
        const std::map<UUID, std::string> folders = folderNames();
        // A folder ID that has no entry in the map leaves the folder empty rather than failing the
        // call.
        if (const auto found = folders.find(*meeting->folderID); found != folders.end()) {
            folder = found->second;
        }
    }
    const std::string date = AssistantToolText::dateTime(meeting->date(), zone_);
    std::string text = MeetingMarkdown::render(*meeting, claims, *includeTranscript, materials, date, name, folder);
    const SpeakerRoster roster = meeting->speakerRoster(name);
    MCPValue::Array speakers;
    for (const SpeakerRoster::Speaker& speaker : roster.namedSpeakers()) {
        // Named speakers to whom no passage is attributed are left out of the list.
        if (speaker.passageCount > 0) {
            speakers.emplace_back(speaker.name);
        }
    }
    const auto uncertain = std::ranges::count_if(
        roster.attributions(), [](const SpeakerRoster::Attribution attribution) { return attribution.isUncertain(); });
    MCPValue::Array statements;
    std::int64_t confirmed = 0;
    for (const IndexedClaim& claim : claims) {
        MCPValue entry = MCPValue::object({{"text", claim.text},
                                           {"kind", std::string(AssistantToolText::kindText(claim.kind))},
                                           {"verification", std::string(AssistantToolText::stateText(claim.state))}});
        // The passage ID and timestamp are written for confirmed claims alone. A client has to
        // read their absence as "no confirmed passage", not as an error.
        if (claim.state == IndexedClaim::State::confirmed) {
            ++confirmed;
            if (claim.passage) {
                entry.set("passage_id", claim.passage->id.text());
            }
            // A confirmed claim that carries no meeting time is shown at second 0.
            entry.set("timestamp", AudioTimeText::clock(claim.passageMeetingSeconds.value_or(0), /*hours=*/true));
        } else if (claim.confirmedByAssistant) {
            // Written only when true and only for a claim that is not in the confirmed state, so
            // an assistant's confirmation stays distinct from a person's and does not raise the
            // confirmed count.
            entry.set("confirmed_by_assistant", true);
        }
        statements.push_back(std::move(entry));
    }
    // Unverified is the remainder, so flagged statements fall into it too: 5 claims with 2
    // confirmed and 1 flagged give 3 unverified.
    const auto total = static_cast<std::int64_t>(claims.size());
    MCPValue structured = MCPValue::object({{"meeting_id", meeting->id.text()},
                                            {"title", meeting->title},
                                            {"open_in_nolt", AssistantToolText::meetingLink(meeting->id)},
                                            {"date", date},
                                            {"statements", total},
                                            {"confirmed_statements", confirmed},
                                            {"unverified_statements", total - confirmed},
                                            {"claims", MCPValue(std::move(statements))},
                                            {"speakers", MCPValue(std::move(speakers))},
                                            {"speaker_uncertain_passages", static_cast<std::int64_t>(uncertain)},
                                            {"transcript_included", *includeTranscript},
                                            {"attachment_text_included", materials}});
    return Output{std::move(text), std::move(structured)};
}

// Finds the passage in the meeting's ordered list, because its position there also gives the
// neighbours. The rest gathers recording, confirming claims and speaker, then writes the same
// facts as text lines and as structured values.
AssistantTools::Result AssistantTools::getPassage(const Arguments& arguments) {
    auto meetingID = AssistantArguments::uuid(arguments, "meeting_id");
    if (!meetingID) {
        return std::unexpected(meetingID.error());
    }
    auto passageID = AssistantArguments::uuid(arguments, "passage_id");
    if (!passageID) {
        return std::unexpected(passageID.error());
    }
    auto meeting = visibleMeeting(*meetingID);
    if (!meeting) {
        return std::unexpected(meeting.error());
    }
    // This local vector must outlive the iterator and the references to the passage and its
    // neighbours, all of which point into it.
    const std::vector<LibraryMeeting::Passage> ordered = meeting->orderedPassages();
    const auto at = std::find_if(ordered.begin(), ordered.end(),
                                 [&](const LibraryMeeting::Passage& passage) { return passage.id == *passageID; });
    // The passage ID was well formed but is not in this meeting, so the answer is a tool error
    // that names the meeting.
    if (at == ordered.end()) {
        return std::unexpected(
            AssistantToolError::tool(fmt::format("Meeting {} has no passage {}. It may have been removed.",
                                                 MarkdownText::line(meeting->title), passageID->text())));
    }
    const LibraryMeeting::Passage& passage = *at;
    // Position on the meeting's timeline. It is reported as "seconds", while
    // "offset_in_audio_seconds" is the passage's start within its own recording; the two must not
    // be swapped.
    const double seconds = meeting->meetingSeconds(passage);
    // Three outcomes follow from this pointer. Null means no audio entry matches: audio is
    // unavailable and the text says nothing of a deletion. An entry with removedAt set is also
    // unavailable, and the text mentions the deletion. Any other entry counts as available.
    const LibraryMeeting::Audio* recording = nullptr;
    for (const LibraryMeeting::Audio& audio : meeting->audio) {
        if (audio.id == passage.audioArtifactID) {
            recording = &audio;
            break;
        }
    }
    std::vector<IndexedClaim> confirming;
    if (verifier_) {
        // The claims are a temporary list that lives until the loop ends, so matching entries can
        // be moved out of it. Passages are compared by ID, as a claim holds its own copy.
        for (IndexedClaim& claim : verifier_->claims(*meeting)) {
            if (claim.passage && claim.passage->id == passage.id) {
                confirming.push_back(std::move(claim));
            }
        }
    }
    const SpeakerRoster roster = meeting->speakerRoster(yourName());
    const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passage.id);
    // A passage without an attribution is not reported as uncertain; it just has no attribution to
    // judge.
    const bool uncertain = attribution && attribution->isUncertain();
    const std::optional<std::string> speaker = roster.distinctName(passage.id);
    std::string prefix;
    // Uncertainty outranks the name in the text, so a doubtful name is not shown there. The
    // structured result still carries the name, if there is one, next to the speaker_uncertain
    // flag, and a client should read both.
    if (uncertain) {
        prefix = "speaker uncertain, ";
    } else if (speaker) {
        prefix = MarkdownText::line(*speaker) + ", ";
    }
    const std::string source = AssistantToolText::sourceLabel(passage.source);
    const bool deleted = recording && recording->removedAt;
    std::vector<std::string> lines{
        fmt::format("Passage from {} \u2014 {} (meeting_id {})", MarkdownText::line(meeting->title),
                    AssistantToolText::day(meeting->date(), zone_), meeting->id.text()),
        fmt::format("Time {} ({}{}){}", AudioTimeText::clock(seconds, /*hours=*/true), prefix, source,
                    deleted ? "; the recording was deleted after transcription" : ""),
        "",
        fmt::format("\"{}\"", MarkdownText::line(passage.text)),
    };
    // The two checks keep the iterator inside the list: the first passage has no "Before", the
    // last has no "After", and a lone passage has neither.
    if (at != ordered.begin()) {
        const LibraryMeeting::Passage& before = *(at - 1);
        lines.push_back("");
        lines.push_back(fmt::format("Before ({}): \"{}\"",
                                    AudioTimeText::clock(meeting->meetingSeconds(before), /*hours=*/true),
                                    MarkdownText::line(before.text)));
    }
    if (at + 1 != ordered.end()) {
        const LibraryMeeting::Passage& after = *(at + 1);
        lines.push_back(fmt::format("After ({}): \"{}\"",
                                    AudioTimeText::clock(meeting->meetingSeconds(after), /*hours=*/true),
                                    MarkdownText::line(after.text)));
    }
    // Stays an empty array when nothing was confirmed with this passage, so the "confirms" key is
    // present either way.
    MCPValue::Array confirms;
    if (!confirming.empty()) {
        lines.push_back("");
        lines.push_back("A person confirmed these note statements with this passage:");
        for (const IndexedClaim& claim : confirming) {
            lines.push_back(fmt::format("- {} ({}, confirmed)", MarkdownText::line(claim.text),
                                        AssistantToolText::kindText(claim.kind)));
            confirms.push_back(claim.text);
        }
    }
    // Titles and texts go in here as stored, whereas the text lines pass them through
    // MarkdownText::line first.
    MCPValue structured = MCPValue::object({{"meeting_id", meeting->id.text()},
                                            {"meeting_title", meeting->title},
                                            {"passage_id", passage.id.text()},
                                            {"text", passage.text},
                                            {"timestamp", AudioTimeText::clock(seconds, /*hours=*/true)},
                                            {"seconds", seconds},
                                            {"offset_in_audio_seconds", passage.startSeconds},
                                            {"audio_id", passage.audioArtifactID.text()},
                                            {"audio_source", source},
                                            {"audio_available", recording != nullptr && !recording->removedAt},
                                            {"confirms", MCPValue(std::move(confirms))},
                                            {"speaker", speaker ? MCPValue(*speaker) : MCPValue()},
                                            {"speaker_uncertain", uncertain}});
    return Output{fmt::format("{}", fmt::join(lines, "\n")), std::move(structured)};
}

}  // namespace nolt
