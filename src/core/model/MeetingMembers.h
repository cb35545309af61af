// Every member of a meeting record, in the record's order, as one tuple: what a reader that
// compares a meeting but for a few members it never reads goes through, so that a member added
// to the record reaches its comparison without a list of its own. The tests check that the
// tuple holds every member of `Meeting`: a member added there must be added here.
//
// Pure: any thread, while the meeting lives.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "core/model/Meeting.h"

namespace nolt::MeetingMembers {

// References to the members, in the document's order, and the preset last, which the record
// gives by value.
inline auto of(const Meeting& m) {
    return std::tuple_cat(
        std::forward_as_tuple(
            m.id, m.schemaVersion, m.title, m.titleSuggestion, m.unknownTemplate(), m.noteTemplate(),
            m.unreadableNoteTemplate(), m.createdAt, m.startedAt, m.endedAt, m.modifiedAt, m.modifiedBy,
            m.fieldModifiedAt, m.state, m.captureMode, m.roughNotes, m.generatedTranscript, m.transcriptEdits,
            m.transcriptSegments, m.passageRevisions, m.termCorrections, m.termNotes, m.passageIssues,
            m.speakerAnalyses, m.transcriptionRecords, m.pinnedSegmentIDs, m.enhancedNotes, m.evidenceLinks,
            m.completedFollowUpKeys, m.followUpDetails, m.audio, m.attachments, m.storyChapters, m.captureRuns, m.error,
            m.lastModel, m.inputTokens, m.outputTokens, m.benchmarks, m.questions, m.transcribedArtifactIDs,
            m.tombstones, m.recorderCapture, m.importedFrom, m.externalImportKey, m.externalImportSource, m.syncBase,
            m.consent, m.audioRetentionOverride, m.transcriptionLanguage, m.aiUsage, m.momentMarkers, m.speakers,
            m.speakerAssignments, m.calendarEvent, m.attendees, m.tags(), m.folderID, m.unknownFields,
            m.unreadableRecords),
        std::tuple<MeetingTemplate>(m.meetingTemplate()));
}

// Whether `a` and `b` are equal in every member but those `skipped` names (a tuple of
// references to members of a meeting, as `of` gives them) in each.
template <class Skipped>
bool equalBut(const Meeting& a, const Meeting& b, Skipped skipped) {
    const auto places = [](const Meeting& m, auto skip) {
        return std::apply([](const auto&... member) { return std::array<const void*, sizeof...(member)>{&member...}; },
                          skip(m));
    };
    const auto skippedOfA = places(a, skipped);
    const auto first = of(a);
    const auto second = of(b);
    const auto same = [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto kept = [&](const auto& member) {
            return std::ranges::find(skippedOfA, static_cast<const void*>(&member)) == skippedOfA.end();
        };
        return ((!kept(std::get<I>(first)) || std::get<I>(first) == std::get<I>(second)) && ...);
    };
    return same(std::make_index_sequence<std::tuple_size_v<decltype(first)>>());
}

}  // namespace nolt::MeetingMembers
