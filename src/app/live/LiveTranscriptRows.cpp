/*
 * Derives what the views read from the per-source transcripts, phases and notices, keeping no
 * state of its own. Passages and notices are merged through light sort keys that point into the
 * caller's data, and full rows are built only for the newest ones. The status sentence and the
 * summary phase both look up phases for the active sources and rank them alike: paused first, then
 * starting, live and stopping. A change to that ranking has to be made in both, or the sentence
 * and the phase will disagree.
 */
#include "app/live/LiveTranscriptRows.h"

#include <algorithm>

#include "core/text/NumberText.h"

namespace nolt {

namespace LiveTranscriptRows {

namespace {

using Phase = LiveTranscriptPhase::Kind;

LiveTranscriptPhase phaseOf(const std::map<AudioArtifact::Source, LiveTranscriptPhase>& phases,
                            const AudioArtifact::Source& source) {
    const auto found = phases.find(source);
    // A source with no entry counts as off, so callers may pass sources that have not started yet.
    return found == phases.end() ? LiveTranscriptPhase{} : found->second;
}

bool any(const std::map<AudioArtifact::Source, LiveTranscriptPhase>& phases,
         const std::vector<AudioArtifact::Source>& sources, Phase kind) {
    return std::ranges::any_of(sources,
                               [&](const AudioArtifact::Source& source) { return phaseOf(phases, source).is(kind); });
}

}  // namespace

std::string sourceLabel(const AudioArtifact::Source& source) {
    return source == AudioArtifact::Source::microphone ? "Microphone" : "System audio";
}

std::vector<LiveTranscriptRow> merge(const std::map<AudioArtifact::Source, LiveTranscript>& transcripts,
                                     const std::vector<LiveTranscriptNotice>& notices, std::size_t limit) {
    // Sorted as keys first; only the rows kept are made, with their texts and identities.
    struct Key {
        double start;
        bool isVolatile;
        // The pointers refer to the arguments, or to the map's own keys, and are valid only during
        // this call; the finished rows hold copies.
        const AudioArtifact::Source* source;  // none for a notice
        const LivePassage* passage;
        const LiveTranscriptNotice* notice;
    };
    std::vector<Key> keys;
    for (const auto& [source, transcript] : transcripts) {
        for (const LivePassage& passage : transcript.finalized)
            keys.push_back({passage.start, false, &source, &passage, nullptr});
        // Bound by reference on purpose: the key keeps the address of the passage, which has to be
        // the transcript's own and not a local copy.
        if (const std::optional<LivePassage>& passage = transcript.volatilePassage) {
            keys.push_back({passage->start, true, &source, &*passage, nullptr});
        }
    }
    for (const LiveTranscriptNotice& notice : notices) keys.push_back({notice.at, false, nullptr, nullptr, &notice});
    // The lambda returns a reference, so a notice needs a string that outlives the call.
    static const std::string none;
    auto sourceKey = [](const Key& key) -> const std::string& { return key.source ? key.source->rawValue : none; };
    // Stable, so entries that tie on all three keys keep the order they were added in, such as two
    // notices with the same time.
    std::ranges::stable_sort(keys, [&](const Key& a, const Key& b) {
        if (a.start != b.start) return a.start < b.start;
        if (a.isVolatile != b.isVolatile) return !a.isVolatile;
        return sourceKey(a) < sourceKey(b);
    });
    // Compared before subtracting because the sizes are unsigned. 410 keys with a limit of 400
    // start at index 10; 300 keys start at 0.
    const std::size_t first = keys.size() > limit ? keys.size() - limit : 0;
    std::vector<LiveTranscriptRow> rows;
    rows.reserve(keys.size() - first);
    for (std::size_t i = first; i < keys.size(); ++i) {
        const Key& key = keys[i];
        if (key.notice) {
            rows.push_back({.id = "notice-" + std::to_string(key.notice->id),
                            .kind = LiveTranscriptRow::Kind::notice,
                            .start = key.notice->at,
                            .end = key.notice->at,
                            .text = key.notice->text});
            continue;
        }
        // The volatile identity leaves out the start time, so the row stays the same one for the
        // views while its passage is revised. It is unique because a transcript holds at most one
        // volatile passage. Once final, the passage gets a new identity from its start.
        rows.push_back(
            {.id = key.source->rawValue +
                   (key.isVolatile ? "-volatile" : "-" + NumberText::shortestWithFraction(key.passage->start)),
             .kind = LiveTranscriptRow::Kind::passage,
             .source = *key.source,
             .isFinal = !key.isVolatile,
             .start = key.passage->start,
             .end = key.passage->end,
             .text = key.passage->text});
    }
    return rows;
}

LiveTranscriptStatusLine statusLine(const std::map<AudioArtifact::Source, LiveTranscriptPhase>& phases,
                                    const std::optional<LiveModelAvailability>& availability,
                                    const std::vector<AudioArtifact::Source>& sources) {
    using Indicator = LiveTranscriptStatusLine::Indicator;
    using Action = LiveTranscriptStatusLine::Action;
    // What the engine can do outranks every phase: until it is known the line reports starting,
    // and when no recognizer can run no action is offered, since neither trying again nor
    // switching on would help.
    if (!availability) return {"Starting live transcript…", Indicator::progress, Action::none};
    if (availability->kind == LiveModelAvailability::Kind::unavailable) {
        return {"Live transcript isn't available on this computer.", Indicator::off, Action::none};
    }
    if (availability->kind == LiveModelAvailability::Kind::unsupported) {
        return {"No live transcript: the speech engine on this computer doesn't support " +
                    LivePauseReason::languageName(availability->language) + ". Recording continues.",
                Indicator::off, Action::none};
    }
    std::vector<AudioArtifact::Source> paused;
    for (const AudioArtifact::Source& source : sources) {
        if (phaseOf(phases, source).is(Phase::paused)) paused.push_back(source);
    }
    if (!paused.empty()) {
        std::string prefix;
        // The sources are named only when some of them still work. With the microphone paused out
        // of two, the line begins "Microphone: Live transcript paused."; with both paused it has
        // no prefix.
        if (paused.size() < sources.size()) {
            for (const AudioArtifact::Source& source : paused) {
                if (!prefix.empty()) prefix += " and ";
                prefix += sourceLabel(source);
            }
            prefix += ": ";
        }
        // Only the first paused source's reason is told, in the order of the given list, even if
        // the others paused for different reasons.
        return {prefix + "Live transcript paused. " + phaseOf(phases, paused.front()).reason.message() +
                    " Recording continues.",
                Indicator::paused, Action::tryAgain};
    }
    // One source still starting hides another that is already live, so "Live" appears only when no
    // active source is paused or starting.
    if (any(phases, sources, Phase::starting)) return {"Starting live transcript…", Indicator::progress, Action::none};
    if (any(phases, sources, Phase::live)) return {"Live", Indicator::live, Action::none};
    if (any(phases, sources, Phase::stopping)) return {"Finishing live transcript…", Indicator::progress, Action::none};
    // Off and stopped sources both end here, as does an empty source list.
    return {"Live transcript is off. Recording continues.", Indicator::off, Action::turnOn};
}

LiveTranscriptPhase summaryPhase(const std::map<AudioArtifact::Source, LiveTranscriptPhase>& phases,
                                 const std::vector<AudioArtifact::Source>& sources) {
    for (const AudioArtifact::Source& source : sources) {
        const LiveTranscriptPhase phase = phaseOf(phases, source);
        // Returned whole rather than rebuilt from its kind, which would lose the reason.
        if (phase.is(Phase::paused)) return phase;
    }
    for (const Phase kind : {Phase::starting, Phase::live, Phase::stopping}) {
        if (any(phases, sources, kind)) return LiveTranscriptPhase::of(kind);
    }
    // A mix of stopped and off sums up as off. An empty list gives stopped, because all_of is true
    // when there is nothing to test.
    const bool allStopped = std::ranges::all_of(
        sources, [&](const AudioArtifact::Source& source) { return phaseOf(phases, source).is(Phase::stopped); });
    return LiveTranscriptPhase::of(allStopped ? Phase::stopped : Phase::off);
}

}  // namespace LiveTranscriptRows

}  // namespace nolt
