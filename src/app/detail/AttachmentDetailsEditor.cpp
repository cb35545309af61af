/*
 * Copies a material's caption and audio link into editable fields and turns them back into stored
 * values on save. The editor holds two ids and looks the meeting and the material up in the store
 * at each call, so it keeps no pointer that a change of the store could leave dangling. A save
 * writes only after both the link and the caption have passed.
 */
#include "app/detail/AttachmentDetailsEditor.h"

#include <algorithm>

#include "app/detail/AttachmentMomentTime.h"
#include "app/store/SavedAudioVersion.h"
#include "core/retention/AudioMomentAvailability.h"
#include "core/text/CaseMapping.h"
#include "core/text/CountText.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

// The pointer leads into the meeting's own list of attachments, so it must not be kept across a
// change of that list.
const MeetingAttachment* find(const Meeting& meeting, const UUID& attachmentID) {
    const auto found = std::ranges::find(meeting.attachments, attachmentID, &MeetingAttachment::id);
    return found == meeting.attachments.end() ? nullptr : &*found;
}

// Each word's first character upper-cased and the rest lower-cased: "system audio" gives
// "System Audio".
std::string titleCasedWords(std::string_view text) {
    std::string cased;
    std::size_t start = 0;
    // Spaces are copied one for one, so runs of them survive. A text ending in a space makes one
    // last pass over an empty word, where no further space is found and the loop ends.
    while (start <= text.size()) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        cased += CaseMapping::nameCased(text.substr(start, end - start));
        if (space == std::string_view::npos) break;
        cased += ' ';
        start = space + 1;
    }
    return cased;
}

}  // namespace

AttachmentDetailsEditor::AttachmentDetailsEditor(const MeetingStore& store, UUID meetingID, UUID attachmentID)
    : time("0"), meetingID_(meetingID), attachmentID_(attachmentID) {
    // When the meeting or the material is already gone, the fields keep their starting values: an
    // empty caption, no link and the time "0".
    const MeetingAttachment* stored = attachment(store);
    if (!stored) return;
    caption = stored->caption.value_or("");
    if (stored->audioMoment) {
        artifactID = stored->audioMoment->audioArtifactID;
        time = AttachmentMomentTime::text(stored->audioMoment->seconds);
    }
}

std::string AttachmentDetailsEditor::captionTooLong() {
    return "Keep the caption to " + CountText::grouped(maximumCaptionLength) + " characters or fewer.";
}

const MeetingAttachment* AttachmentDetailsEditor::attachment(const MeetingStore& store) const {
    const Meeting* meeting = store.meeting(meetingID_);
    return meeting ? find(*meeting, attachmentID_) : nullptr;
}

std::string AttachmentDetailsEditor::optionTitle(const AudioArtifact& artifact) {
    if (artifact.label) return *artifact.label;
    // Segments count from 0 and people from 1, so segment 1 reads "part 2".
    return titleCasedWords(artifact.source.rawValue) + " · part " + std::to_string(artifact.segment + 1);
}

std::vector<AttachmentDetailsEditor::Option> AttachmentDetailsEditor::options(const Meeting& meeting) {
    std::vector<Option> choices{{std::nullopt, "No audio link"}};
    for (const AudioArtifact& artifact : meeting.availableAudio())
        choices.push_back({artifact.id, optionTitle(artifact)});
    return choices;
}

std::expected<std::optional<AttachmentAudioMoment>, std::string_view> AttachmentDetailsEditor::link(
    const MeetingStore& store, const Meeting& meeting, FileSystem& files) const {
    // An empty optional is a success here and makes save remove the link. The time is not read in
    // this case, so an unreadable one cannot block the save.
    if (!artifactID) return std::optional<AttachmentAudioMoment>();
    const std::optional<double> seconds = AttachmentMomentTime::parse(time);
    if (!seconds) return std::unexpected(invalidTime);
    const AttachmentAudioMoment moment{.audioArtifactID = *artifactID, .seconds = *seconds};
    const auto recording = std::ranges::find(meeting.audio, *artifactID, &AudioArtifact::id);
    // The search result is tested as well because the recording is dereferenced just below to find
    // its file.
    if (!isAvailable(moment, meeting) || recording == meeting.audio.end()) return std::unexpected(unavailableMoment);
    const std::optional<std::filesystem::path> file = store.repository().audioURL(meeting, *recording);
    if (!file || !SavedAudioVersion::of(files, *file)) return std::unexpected(unavailableMoment);
    return std::optional<AttachmentAudioMoment>(moment);
}

AttachmentDetailsEditor::SaveResult AttachmentDetailsEditor::save(MeetingStore& store, FileSystem& files) {
    const Meeting* meeting = store.meeting(meetingID_);
    if (!meeting || !find(*meeting, attachmentID_)) return SaveResult::ignored;
    // Testing the outer value asks only whether the link was refused; a link that is to be removed
    // passes as an empty optional inside it.
    const auto moment = link(store, *meeting, files);
    if (!moment) {
        error = std::string(moment.error());
        return SaveResult::refused;
    }
    // Counted as typed: spaces at the ends count although they are not stored.
    if (Graphemes::count(caption) > maximumCaptionLength) {
        error = captionTooLong();
        return SaveResult::refused;
    }
    const std::string_view trimmed = Whitespace::trimmed(caption);
    // A caption of nothing but whitespace is stored as none, not as an empty text. The trimmed
    // view points into the caption field, so the text is copied into a string of its own.
    const std::optional<std::string> stored = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
    store.modify(
        meetingID_,
        [&](Meeting& current) {
            // The material is searched for again in the meeting that modify hands over, so the
            // write does not rest on the pointers used for the checks. If it is not there, nothing
            // is written.
            const auto material = std::ranges::find(current.attachments, attachmentID_, &MeetingAttachment::id);
            if (material == current.attachments.end()) return;
            material->caption = stored;
            material->audioMoment = *moment;
        },
        MeetingStore::SaveTiming::immediate);
    return SaveResult::closed;
}

}  // namespace nolt
