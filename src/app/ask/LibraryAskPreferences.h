// What the ask window remembers on this computer, in the library's "local/ask.json": the
// pinned questions with their filters (newest first, at most 20) and the writing providers
// whose off-device notice the person turned off. The file is pretty-printed with sorted keys;
// every key is required on reading, other keys are ignored and not written back.
//
// A file that cannot be read or decoded starts empty preferences and is kept: the first save
// moves it aside as "ask.json.unreadable" before writing, so nothing the person had is lost.
//
// A plain value; the file operations run on the caller's thread (the ask model's, the main one).
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/ask/AskFilters.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileError.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

namespace nolt {

class FileSystem;

struct SavedLibraryQuestion {
    UUID id;
    std::string text;
    AskFilters filters;
    Timestamp savedAt;

    [[nodiscard]] static std::expected<SavedLibraryQuestion, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const SavedLibraryQuestion&) const = default;
};

struct LibraryAskPreferences {
    static constexpr std::size_t mostSavedQuestions = 20;

    std::vector<SavedLibraryQuestion> savedQuestions;
    std::vector<std::string> offDeviceNoticeDismissed;

    // Pins the trimmed text with the filters at the front, replacing a question of the same
    // text (ignoring letter case) and equal filters; drops the oldest beyond 20. A blank text
    // changes nothing.
    void pin(std::string_view text, const AskFilters& filters, Timestamp now);
    // The first saved question matching the trimmed text and the filters as pin() matches.
    const SavedLibraryQuestion* pinned(std::string_view text, const AskFilters& filters) const;
    bool isPinned(std::string_view text, const AskFilters& filters) const { return pinned(text, filters) != nullptr; }

    [[nodiscard]] static std::expected<LibraryAskPreferences, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const LibraryAskPreferences&) const = default;
};

// The preferences file of one library folder.
class LibraryAskPreferencesFile {
public:
    LibraryAskPreferencesFile(FileSystem& files, std::filesystem::path root);

    // The stored preferences; empty ones when the file is missing, unreadable or undecodable.
    LibraryAskPreferences load();
    // Creates "local" when missing and replaces the file atomically. The first save after a
    // load that found an unreadable file first moves that file aside.
    [[nodiscard]] std::expected<void, FileError> save(const LibraryAskPreferences& preferences);

    std::filesystem::path path() const;
    std::filesystem::path asidePath() const;

private:
    FileSystem& files_;
    std::filesystem::path root_;
    bool keepUnreadable_ = false;
};

}  // namespace nolt
