/*
 * Lists the meetings with work left and words where that work would run. items() trims the query
 * once and sends each meeting through itemOf(), which either drops it or fills an Item, and then
 * sorts what remains. processingDescription() reads transcribeAudio from such an item to know
 * which engines take part.
 */
#include "app/guards/RecordingRecovery.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/model/ShownProvider.h"
#include "core/notes/MeetingStatus.h"
#include "core/text/CaseMapping.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"

namespace nolt::RecordingRecovery {

namespace {

// Returns none for a meeting that is busy, does not match the query or has nothing left to do. The
// cheap tests come first, so hasFile is not called for a meeting they rule out.
std::optional<Item> itemOf(const Meeting& meeting, std::string_view query, const HasFile& hasFile) {
    if (meeting.state == Meeting::State::recording || meeting.state == Meeting::State::processing) return std::nullopt;
    if (!query.empty() && !TextFolding::contains(meeting.title, query)) return std::nullopt;
    const std::vector<AudioArtifact> available = meeting.availableAudio();
    const std::unordered_set<UUID> transcribed(meeting.transcribedArtifactIDs.begin(),
                                               meeting.transcribedArtifactIDs.end());
    int saved = 0;
    bool hasPending = false;
    bool pendingMissing = false;
    for (const AudioArtifact& part : available) {
        const bool present = hasFile(meeting, part);
        if (present) ++saved;
        // A transcribed part has already counted as saved or missing above; only a part without a
        // transcript makes work pending or, when its file is gone, blocks processing.
        if (transcribed.contains(part.id)) continue;
        hasPending = true;
        if (!present) pendingMissing = true;
    }
    const int missing = static_cast<int>(available.size()) - saved;
    const bool failed = meeting.state == Meeting::State::failed;
    const bool sourceMaterial = MeetingStatus::hasSourceMaterial(meeting);
    // With nothing pending, failed or missing, a meeting still stays listed when it has audio,
    // blank enhanced notes and source material to write from. Notes holding only whitespace count
    // as blank.
    if (!hasPending && !failed && missing == 0 &&
        (meeting.audio.empty() || !Whitespace::trimmed(meeting.enhancedNotes).empty() || !sourceMaterial)) {
        return std::nullopt;
    }
    Item item{.meeting = meeting, .savedCount = saved, .missingCount = missing};
    // The order sets the precedence: a failed meeting that also lost a file reads as unavailable,
    // and its own error text is not shown.
    if (missing > 0) {
        item.title = "Recording unavailable";
        item.detail = std::to_string(missing) + " recording" + (missing == 1 ? " is" : "s are") +
                      " missing or empty. Your notes and any completed transcript are kept. Restore the audio from a "
                      "backup or the original recorder before transcribing it.";
    } else if (failed) {
        item.title = "Work needs attention";
        item.detail = meeting.error.value_or(
            "The previous attempt did not finish. Review the saved source and try again when ready.");
    } else if (hasPending) {
        item.title = "Audio ready to process";
        item.detail = "The recording is saved. Listen first, then process it to create a transcript and note.";
    } else {
        item.title = "Transcript ready for notes";
        item.detail = "The transcript is saved. Create notes when ready; completed transcription is kept.";
    }
    item.kind = missing == 0 && !failed ? Kind::unfinished : Kind::attention;
    // Only pending parts need their files. With three parts, one transcribed but missing and two
    // pending and present, savedCount is 2 and missingCount 1, the kind is attention, and
    // canProcess is still true.
    item.canProcess = hasPending ? !pendingMissing : sourceMaterial;
    item.transcribeAudio = hasPending;
    return item;
}

// Errs towards saying that content leaves: an unknown provider counts as sending, and is ruled out
// before provider() is read. Ollama counts as sending when its model name contains "cloud" in any
// letter case.
bool sendsOff(const ModelChoice& choice) {
    if (choice.unknownProvider()) return true;
    if (choice.provider().sendsDataOffDevice()) return true;
    return choice.provider() == AIProvider::ollama &&
           CaseMapping::lowercased(choice.model).find("cloud") != std::string::npos;
}

}  // namespace

std::string processingDescription(const Item& item, const DevicePreferences& device) {
    // Kept in processing order, since the names are joined with arrows in this order. One choice
    // that sends is enough to change the closing sentence.
    std::vector<const ModelChoice*> choices;
    if (item.transcribeAudio) choices.push_back(&device.transcription);
    choices.push_back(&device.writing);
    std::string names;
    bool off = false;
    for (const ModelChoice* choice : choices) {
        names += (names.empty() ? "" : " \u2192 ") + std::string(shownProviderName(*choice));
        off = off || sendsOff(*choice);
    }
    return "Uses " + names + ". " +
           (off ? "This selection can send meeting content off this computer."
                : "This selection processes on this computer.");
}

std::vector<Item> items(const std::vector<const Meeting*>& meetings, std::string_view query, const HasFile& hasFile) {
    const std::string_view search = Whitespace::trimmed(query);
    std::vector<Item> list;
    for (const Meeting* meeting : meetings) {
        if (std::optional<Item> item = itemOf(*meeting, search, hasFile)) list.push_back(std::move(*item));
    }
    // The id settles equal creation times, so the order of two such meetings does not depend on
    // the order of the input.
    std::ranges::stable_sort(list, [](const Item& a, const Item& b) {
        if (a.kind != b.kind) return a.kind == Kind::attention;
        if (a.meeting.createdAt != b.meeting.createdAt) return a.meeting.createdAt > b.meeting.createdAt;
        return a.meeting.id.text() < b.meeting.id.text();
    });
    return list;
}

}  // namespace nolt::RecordingRecovery
