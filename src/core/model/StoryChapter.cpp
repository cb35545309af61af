/*
 * Creates, reads, writes and hashes story chapters. The review hash is taken from the output of
 * toJSON, so what that method writes, unknown keys included, is part of what a review covers. A
 * change to the members written, their encoding or the JSON style therefore changes the hash of
 * stored chapters, and their reviews stop matching.
 */
#include "core/model/StoryChapter.h"

#include "core/base/SHA256.h"
#include "core/json/JSONStyle.h"
#include "core/json/RecordReader.h"

#include <algorithm>

namespace nolt {

namespace {

// fromJSON keeps keys outside this list as unknown fields. A new member's key belongs here too, or
// it would be both kept as unknown and written by name.
const KnownKeys& chapterKeys() {
    static const KnownKeys keys{"id", "title", "body", "modifiedAt", "reviewedAt", "reviewSHA256", "sources", "photos"};
    return keys;
}

}  // namespace

StoryChapter StoryChapter::created(const Clock& clock, std::string title, std::string body) {
    StoryChapter chapter;
    chapter.id = UUID::random();
    chapter.title = std::move(title);
    chapter.body = std::move(body);
    chapter.modifiedAt = clock.now();
    return chapter;
}

std::optional<std::string> StoryChapter::payloadSHA256() const {
    StoryChapter payload = *this;
    // Works on a copy, so the chapter itself keeps its review. The stored hash has to be cleared
    // because it cannot cover itself, and the fixed time lets a chapter that differs only in
    // modifiedAt give the same hash.
    payload.reviewedAt.reset();
    payload.reviewSHA256.reset();
    payload.modifiedAt = Timestamp();
    JSONWriter writer(JSONStyle::compactSorted);
    payload.toJSON(writer);
    std::expected<std::string, JSONError> json = std::move(writer).finish();
    if (!json) {
        return std::nullopt;
    }
    return digest(*json);
}

std::string StoryChapter::digest(std::string_view bytes) { return SHA256::hexDigest(bytes); }

bool StoryChapter::validHash(std::string_view text) {
    // Upper-case digits fail: 64 times "a" passes, 64 times "A" does not.
    return text.size() == 64 &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::expected<StoryChapter, JSONError> StoryChapter::fromJSON(JSONElement element) {
    StoryChapter chapter;
    RecordReader reader(element);
    reader.required("id", chapter.id);
    reader.required("title", chapter.title);
    reader.required("body", chapter.body);
    reader.required("modifiedAt", chapter.modifiedAt);
    reader.optional("reviewedAt", chapter.reviewedAt);
    reader.optional("reviewSHA256", chapter.reviewSHA256);
    // Both lists put their unreadable elements into one store, separated by key, so toJSON has to
    // use the same two key names to find them again.
    reader.lossy("sources", chapter.sources, chapter.unreadableRecords);
    reader.lossy("photos", chapter.photos, chapter.unreadableRecords);
    reader.unknownFields(chapterKeys(), chapter.unknownFields);
    return std::move(reader).finish(std::move(chapter));
}

void StoryChapter::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, chapterKeys());
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "title", title);
    RecordCoding::encodeMember(writer, "body", body);
    RecordCoding::encodeMember(writer, "modifiedAt", modifiedAt);
    RecordCoding::encodeMember(writer, "reviewedAt", reviewedAt);
    RecordCoding::encodeMember(writer, "reviewSHA256", reviewSHA256);
    RecordCoding::encodeLossyArray(writer, "sources", sources, unreadableRecords);
    RecordCoding::encodeLossyArray(writer, "photos", photos, unreadableRecords);
    writer.endObject();
}

}  // namespace nolt
