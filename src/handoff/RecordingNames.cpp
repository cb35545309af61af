/*
 * Turns titles into one normal form and keeps each chosen title in a small JSON file named after
 * its recording. rename normalises before writing, and name normalises again after reading, so a
 * file changed by other means is held to the same rules. Nothing is cached: each call goes to the
 * disk.
 */
#include "handoff/RecordingNames.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/text/CharacterProperties.h"
#include "core/text/DateFormatter.h"
#include "core/text/Graphemes.h"
#include "core/text/TimeZone.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <algorithm>

namespace nolt {

// Keeps a pointer to files, so the file system must outlive this value and its copies.
RecordingNames::RecordingNames(std::filesystem::path directory, FileSystem& files)
    : directory_(std::move(directory)), files_(&files) {}

std::optional<std::string> RecordingNames::normalize(std::string_view title) {
    // White_Space is exactly category Z plus the tab, U+000A-000D and U+0085.
    std::string joined = Whitespace::collapsed(title, Whitespace::Set::whiteSpace);
    // The length is counted after collapsing and in graphemes, so surplus spaces do not use up the
    // limit. Text of white space alone collapses to nothing and is refused.
    if (joined.empty() || Graphemes::count(joined) > maximumLength) {
        return std::nullopt;
    }
    // This check must follow the collapsing: a tab or line break is a control character too, but
    // has become a space by now. "  Team\n\tsync " passes as "Team sync", while a title holding
    // U+0007 is refused.
    const Utf8::Scalars scalars = Utf8::scalars(joined);
    if (std::any_of(scalars.begin(), scalars.end(),
                    [](const Utf8::Scalar& s) { return CharacterProperties::isControlOrFormat(s.value); })) {
        return std::nullopt;
    }
    return joined;
}

std::string RecordingNames::defaultTitle(CaptureSidecar::DeviceKind kind, Timestamp startedAt,
                                         std::string_view timeZoneIdentifier, std::string_view locale) {
    // An identifier that names no zone falls back to the current one, so a title is made in either
    // case.
    const TimeZone zone = TimeZone::named(timeZoneIdentifier).value_or(TimeZone::current());
    const DateFormatter formatter = DateFormatter::fromSkeleton(locale, "yMMMdjmmss", zone);
    // Any kind other than watch is titled "Phone".
    const std::string_view word = kind == CaptureSidecar::DeviceKind::watch ? "Watch" : "Phone";
    return std::string(word) + " \u00B7 " + formatter.format(startedAt);
}

std::filesystem::path RecordingNames::fileOf(const UUID& recordingID) const {
    return directory_ / (recordingID.text() + ".json");
}

std::optional<std::string> RecordingNames::name(const UUID& recordingID) const {
    // A read failure, bad JSON, a root that is not a string and a refused title all end in the
    // same empty result, so callers cannot tell them from a recording that was never named.
    auto bytes = files_->readFile(fileOf(recordingID), maximumFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    auto document = JSONDocument::parse(*bytes, 1);
    if (!document) {
        return std::nullopt;
    }
    auto text = document->root().string();
    if (!text) {
        return std::nullopt;
    }
    return normalize(*text);
}

std::expected<std::string, HandoffError> RecordingNames::rename(const UUID& recordingID, std::string_view title) const {
    // Done first, so a refused title neither creates the folder nor replaces a stored name.
    std::optional<std::string> normalized = normalize(title);
    if (!normalized) {
        return handoffFailure(CaptureSidecarError::of(CaptureSidecarError::Case::invalidRecordingTitle));
    }
    if (auto made = files_->createFolder(directory_); !made) {
        return handoffFailure(made.error());
    }
    JSONWriter writer(JSONStyle::compact);
    writer.string(*normalized);
    auto bytes = std::move(writer).finish();
    if (!bytes) {
        return handoffFailure(bytes.error());
    }
    if (auto replaced = files_->replaceAtomically(fileOf(recordingID), *bytes); !replaced) {
        return handoffFailure(replaced.error());
    }
    // Returns the stored form, which may differ from the title passed in; show this one.
    return *std::move(normalized);
}

std::expected<void, HandoffError> RecordingNames::remove(const UUID& recordingID) const {
    const std::filesystem::path file = fileOf(recordingID);
    // Without this check, forgetting a name that was never stored would depend on how removeFile
    // treats a missing file.
    if (!files_->exists(file)) {
        return {};
    }
    if (auto removed = files_->removeFile(file); !removed) {
        return handoffFailure(removed.error());
    }
    return {};
}

}  // namespace nolt
