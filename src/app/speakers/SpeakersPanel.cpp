/*
 * Turns a meeting, its roster and the state of the analysis into plain values to display. build()
 * fills the fields of the whole section first, then calls row() for each roster speaker, and row()
 * takes its counts from countText(). The inputs are only read and nothing is kept between calls,
 * so a new panel has to be built after a change.
 */
#include "app/speakers/SpeakersPanel.h"

#include <fmt/format.h>

#include "app/speakers/SpeakerPalette.h"
#include "core/text/OutsideText.h"

namespace nolt {

namespace {

std::string passages(std::int64_t count) { return fmt::format("{} passage{}", count, count == 1 ? "" : "s"); }

SpeakersPanel::Row row(const SpeakerRoster::Speaker& speaker, const SpeakersPanel::Inputs& inputs) {
    // Designated initializers must follow the order in which Row declares its fields. The
    // filterEntry and mergeTargets fields are left out here and filled in below.
    SpeakersPanel::Row row{
        .speakerID = speaker.id,
        .name = speaker.name,
        .nameHelp = speaker.isYou ? "Set your name, used for your microphone in every meeting"
                                  : "Name this speaker. Every passage in this meeting follows.",
        .showsPencil = !speaker.isNamed && !speaker.isYou,
        .countText = SpeakersPanel::countText(speaker),
        .optionsLabel = "Options for " + OutsideText::isolated(speaker.name),
        .nameEntry = speaker.isYou ? "Set your name\u2026" : "Name\u2026",
        .filtered = inputs.filter == speaker.id,
        .colorIndex = SpeakerPalette::colorIndex(speaker.id, inputs.roster),
        .canSeparate = speaker.voices.size() >= 2,
        .canClearName = speaker.isNamed && !speaker.isYou && speaker.personID.has_value(),
    };
    // Set after the initializer because it depends on row.filtered.
    row.filterEntry = row.filtered ? "Show all passages" : "Show only " + OutsideText::isolated(speaker.name);
    for (const SpeakerRoster::Speaker& other : inputs.roster.speakers()) {
        // A speaker is not offered as its own merge target, so a roster of one leaves the list
        // empty.
        if (other.id != speaker.id) row.mergeTargets.push_back({other.id, other.name});
    }
    return row;
}

}  // namespace

std::string SpeakersPanel::countText(const SpeakerRoster::Speaker& speaker) {
    const std::string base = passages(speaker.passageCount);
    if (speaker.uncertainCount < 1) return base;
    std::string text = fmt::format("{} unassigned", speaker.uncertainCount);
    // With 2 uncertain and 0 counted passages the text stays "2 unassigned"; "0 passages" appears
    // only when both counts are zero.
    if (speaker.passageCount >= 1) text += " \u00B7 " + base;
    return text;
}

SpeakersPanel SpeakersPanel::build(const Inputs& inputs) {
    const Meeting& meeting = inputs.meeting;
    const bool analysed = !meeting.speakerAnalyses.empty();
    SpeakersPanel panel;
    panel.running = inputs.running;
    // A meeting analysed before keeps its button even without candidates, but findEnabled is then
    // false.
    panel.showsFind = !inputs.running && (inputs.hasCandidates || analysed);
    panel.findTitle = analysed ? "Find again" : "Find speakers";
    panel.findHelp = meeting.captureMode == MeetingCaptureMode::otherDevice
                         ? "Separate voices in the microphone recording on this computer; review the results before "
                           "naming anyone."
                         : "Separate the voices in call audio and imported recordings, on this computer.";
    panel.findEnabled = !inputs.actionBlocked && inputs.hasCandidates;
    if (inputs.running) {
        // A run may have no progress yet: the message falls back to the fixed text and fraction
        // stays empty.
        panel.progressMessage = inputs.progress ? inputs.progress->message : std::string(finding);
        if (inputs.progress) panel.fraction = inputs.progress->fraction;
    }
    panel.error = inputs.error;

    std::int64_t uncertain = 0;
    for (const SpeakerRoster::Attribution attribution : inputs.roster.attributions())
        uncertain += attribution.isUncertain() ? 1 : 0;
    if (uncertain >= 1) panel.uncertainText = "Speaker unassigned in " + passages(uncertain);
    panel.showsReview = !meeting.transcriptSegments.empty();

    for (const SpeakerRoster::Speaker& speaker : inputs.roster.speakers()) panel.rows.push_back(row(speaker, inputs));
    // A single roster speaker gets the footnote only if the meeting itself holds a speaker entry.
    if (inputs.roster.speakers().size() > 1 || !meeting.speakers.empty()) {
        panel.footnote = "Names stay with this meeting. Nolt never keeps voiceprints.";
    }
    return panel;
}

}  // namespace nolt
