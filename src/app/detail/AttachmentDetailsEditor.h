// The material details editor's state and its Save: a material's caption (at most 4,000
// characters as typed, stored trimmed, none when blank) and its link to a moment of one of the
// meeting's saved recordings (a recording part and a time within that part's own file). The
// fields are seeded once from the stored material; later changes of the material do not
// reseed them. Save checks the link first (the time must read, and the moment must lie inside
// a saved, available recording part whose file is there), then the caption, and refuses with
// one message at a time; otherwise it writes the material into the store's current copy at once
// and the sheet closes. A link is always written afresh from its two values.
//
// Main thread (the store's); Save reads the linked recording's file metadata.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/MeetingStore.h"
#include "core/files/FileSystem.h"

namespace nolt {

class AttachmentDetailsEditor {
public:
    static constexpr std::size_t maximumCaptionLength = 4000;
    static constexpr std::string_view invalidTime = "Enter a nonnegative number of seconds or a time such as 01:25.5.";
    static constexpr std::string_view unavailableMoment = "Choose a moment inside a saved, available recording part.";
    // The refusal of a longer caption, which states the limit.
    static std::string captionTooLong();
    static constexpr std::string_view removed = "This material has been removed.";
    static constexpr std::string_view timeNote =
        "Use the time within the selected recording part. The link stays attached to that file when passages change.";

    // One choice of the "Recording part" picker; the first, without a recording, is "No audio link".
    struct Option {
        std::optional<UUID> artifactID;
        std::string title;
        bool operator==(const Option&) const = default;
    };

    enum class SaveResult {
        // A message is set; the sheet stays open with everything typed.
        refused,
        // The meeting or the material is gone; nothing happens.
        ignored,
        // Written when anything changed; the sheet closes.
        closed,
    };

    AttachmentDetailsEditor(const MeetingStore& store, UUID meetingID, UUID attachmentID);

    std::string caption;
    std::optional<UUID> artifactID;
    std::string time;
    // The message of the last refused Save.
    std::optional<std::string> error;

    const UUID& meetingID() const { return meetingID_; }
    const UUID& attachmentID() const { return attachmentID_; }

    // The meeting's material as stored now; null once either is gone (the removed state).
    const MeetingAttachment* attachment(const MeetingStore& store) const;
    // "No audio link", then each recording not removed, in stored order.
    static std::vector<Option> options(const Meeting& meeting);
    // A recording's label when it has one (an empty one too), else "Microphone · part 1".
    static std::string optionTitle(const AudioArtifact& artifact);

    SaveResult save(MeetingStore& store, FileSystem& files);

private:
    // The link to store (none to remove it), or the refusal's message.
    [[nodiscard]] std::expected<std::optional<AttachmentAudioMoment>, std::string_view> link(const MeetingStore& store,
                                                                                             const Meeting& meeting,
                                                                                             FileSystem& files) const;

    UUID meetingID_;
    UUID attachmentID_;
};

}  // namespace nolt
