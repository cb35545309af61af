// The two documents of a shared story chapter folder, made from the reviewed chapter and the
// names of the recordings its passages come from:
// "chapter.md", the texts exactly as stored, and "index.html", a page that opens from the folder
// and plays its clips in place, under a content security policy that allows only its own
// images, media and inline style (no scripts, frames, fonts, connections, base URL or forms),
// with every text of the chapter escaped. Both refer to the folder's other files by their fixed
// names: clip-01.m4a, photo-01.jpg and so on.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/model/Meeting.h"
#include "core/model/StoryChapter.h"

namespace nolt::StoryChapterDocuments {

inline constexpr std::string_view contentSecurityPolicy =
    "default-src 'none'; img-src 'self' file:; media-src 'self' file:; style-src 'unsafe-inline'; "
    "base-uri 'none'; form-action 'none'";

// "clip-01.m4a" and "photo-01.jpg" for the first (position 0) of its list.
std::string clipName(std::size_t position);
std::string photoName(std::size_t position);
// "01:05–75:00": a passage's start and end as clock texts.
std::string rangeText(double start, double end);
// "01:05–01:30 in Microphone": the range in the recording `recordingID` of `meeting`, named as
// the saved recordings name it; the range alone when the meeting no longer has that recording.
std::string rangeIn(const Meeting& meeting, const UUID& recordingID, double start, double end);
// The text with & < > " ' written as entities, the ampersand first.
std::string escaped(std::string_view text);

// Each passage's range names its recording in `meeting`.
std::string markdown(const StoryChapter& chapter, const Meeting& meeting);
std::string html(const StoryChapter& chapter, const Meeting& meeting);

}  // namespace nolt::StoryChapterDocuments
