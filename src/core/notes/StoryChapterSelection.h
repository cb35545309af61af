// Whether a story chapter still matches its meeting: its chosen passages and photos unchanged,
// its limits kept, and a review that still binds to its content. Free functions over the
// records; any thread.
#pragma once

#include <cstddef>

#include "core/model/StoryChapter.h"
#include "core/model/StoryChapterPhoto.h"
#include "core/model/StoryChapterSource.h"

namespace nolt {
class Meeting;
}

namespace nolt::StoryChapterSelection {

// The limits a chapter keeps, which the refusal of a draft states. Characters are
// user-perceived characters.
inline constexpr std::size_t maximumTitleCharacters = 200;
inline constexpr std::size_t maximumBodyCharacters = 60'000;
inline constexpr std::size_t maximumSources = 80;
inline constexpr std::size_t maximumPhotos = 64;
inline constexpr int maximumHeardHours = 1;

// Whether the chapter keeps those limits: its title and body no longer, no more sources and
// photos, and its passages together no longer than the hours allowed.
bool keepsLimits(const StoryChapter& chapter);

// Whether the source still matches the meeting exactly: sound times within the passage's
// recording, the passage unchanged (times compared exactly), its recording listed, not
// removed, long enough and with the same file hash when both hashes are known.
bool isCurrent(const StoryChapterSource& source, const Meeting& meeting);
// Whether the photo still matches the meeting: its attachment listed, an image (png, jpg,
// jpeg, heic) at a safe path, with the same caption.
bool isCurrent(const StoryChapterPhoto& photo, const Meeting& meeting);
// Whether the selection still matches the meeting and keeps the limits: every element
// readable, a title that is not blank, sources and photos without repeats, all of them
// current, and some body text or at least one element.
bool hasCurrentSelection(const StoryChapter& chapter, const Meeting& meeting);
// Accepted (both review fields set), unchanged since (`payloadSHA256` equals `reviewSHA256`
// exactly), with a current selection whose passages and photos all carry valid file hashes.
bool isReviewed(const StoryChapter& chapter, const Meeting& meeting);

}  // namespace nolt::StoryChapterSelection
