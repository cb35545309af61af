/*
 * Turns a meeting's pinned passages into a numbered Markdown list. render() filters the transcript
 * down to candidates, sorts them by their time on the meeting clock and writes one line for each,
 * using the small helpers for track names and times. The result is either a complete document or
 * none, never a heading without excerpts.
 */
#include "core/notes/QuoteCandidates.h"

#include "core/diagnostics/NoltLink.h"
#include "core/text/CaseMapping.h"
#include "core/text/MarkdownText.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace nolt::QuoteCandidates {

namespace {

// Points into the meeting's transcript, so it must not outlive the render() call.
struct Candidate {
    const TranscriptSegment* passage;
    double seconds;
};

std::string sourceLabel(std::string_view source) {
    if (source == "microphone") {
        return "Microphone";
    }
    if (source == "system") {
        return "System audio";
    }
    if (source == "imported") {
        return "Imported audio";
    }
    return CaseMapping::capitalizedWords(source);
}

// Minutes are not split into hours: 727.9 gives "12:07" and 3725 gives "62:05". Negative times
// show as "00:00". The cast needs a finite value within 64 bits, which render() ensures before
// calling.
std::string timeText(double seconds) {
    const auto whole = static_cast<long long>(std::max(0.0, std::trunc(seconds)));
    return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

}  // namespace

std::optional<std::string> render(const Meeting& meeting, const AudioTest& hasAudio) {
    if (meeting.pinnedSegmentIDs.empty()) {
        return std::nullopt;
    }
    // A set makes the lookup per passage cheap and merges repeated pins. A pin whose passage is
    // gone simply matches nothing.
    const std::unordered_set<UUID> pinned(meeting.pinnedSegmentIDs.begin(), meeting.pinnedSegmentIDs.end());
    // Meeting-clock seconds past this have no whole-second text.
    constexpr double kLargest = 9.0e18;
    std::vector<Candidate> candidates;
    for (const TranscriptSegment& passage : meeting.transcriptSegments) {
        // The audio test comes last, so the caller is asked only about pinned passages that hold
        // text.
        if (!pinned.contains(passage.id) || Whitespace::isBlank(passage.text) || !hasAudio || !hasAudio(passage)) {
            continue;
        }
        const double seconds = TranscriptTimeline::meetingSeconds(passage, meeting);
        if (std::isfinite(seconds) && seconds < kLargest) {
            candidates.push_back({&passage, seconds});
        }
    }
    // Pins exist, but none of them led to a usable passage.
    if (candidates.empty()) {
        return std::nullopt;
    }
    std::ranges::stable_sort(candidates, {}, &Candidate::seconds);
    std::string out = "# Quote candidates \u2014 " + MarkdownText::line(meeting.title) +
                      "\n\nThese are transcript excerpts, not verified quotations. Play each saved passage and correct "
                      "its wording before sharing.\n\n";
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const TranscriptSegment& passage = *candidates[index].passage;
        out += fmt::format("{}. **{} \u00B7 {}:** {}\n", index + 1, timeText(candidates[index].seconds),
                           MarkdownText::line(sourceLabel(passage.source.rawValue)),
                           MarkdownText::line(Whitespace::trimmed(passage.text)));
    }
    out += "\nOpen the meeting in Nolt: " + NoltLink::meeting(meeting.id) + "\n";
    return out;
}

}  // namespace nolt::QuoteCandidates
