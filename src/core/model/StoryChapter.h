// A short piece a person writes about one meeting: a title, free text, chosen transcript
// passages and chosen photos, kept in the meeting's "storyChapters" list.
//
// A review binds to the content, not to a flag: the chapter stores the SHA-256 of what the
// person accepted (`reviewSHA256`) and reads as reviewed only while that equals the hash of
// its present content (`payloadSHA256`: the chapter's JSON with sorted keys, compact, "/"
// escaped, without the review fields and with `modifiedAt` at 0) and every passage and photo
// it quotes is unchanged in the meeting (StoryChapterSelection.h). Keys it does not know, and source or photo elements
// it cannot read, are kept, written back and covered by the hash.
//
// A plain value: any thread.
#pragma once

#include "core/base/Clock.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/model/ModelDefaults.h"
#include "core/model/StoryChapterPhoto.h"
#include "core/model/StoryChapterSource.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct StoryChapter {
    UUID id;
    std::string title;
    std::string body;
    std::vector<StoryChapterSource> sources;
    std::vector<StoryChapterPhoto> photos;
    Timestamp modifiedAt;
    std::optional<Timestamp> reviewedAt;
    std::optional<std::string> reviewSHA256;
    UnknownFields unknownFields;
    // Elements of "sources" or "photos" that could not be read, under their list's key.
    UnreadableRecords unreadableRecords;

    // A new chapter: a random identifier, nothing chosen, modified now, not reviewed.
    static StoryChapter created(const Clock& clock, std::string title = std::string(ModelDefaults::StoryChapter::title),
                                std::string body = {});

    // The hash a review binds to; none when the chapter cannot be written as JSON (a time
    // that is not finite).
    std::optional<std::string> payloadSHA256() const;

    // SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
    static std::string digest(std::string_view bytes);
    // Exactly 64 characters of "0123456789abcdef".
    static bool validHash(std::string_view text);

    [[nodiscard]] static std::expected<StoryChapter, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const StoryChapter&) const = default;
};

}  // namespace nolt
