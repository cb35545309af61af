// The reviewed history of a group of meetings (one folder, one tag or a set of meetings): the
// decisions, actions and questions of their AI notes that a person confirmed against a passage
// whose recording can still be played, newest meeting first, optionally narrowed by a search
// text and cut at a limit; and its Markdown for copying.
//
// Pure functions of their arguments and the answers of the callbacks, which are called
// synchronously on the building thread: any thread. A cancelled build returns what it gathered
// with nothing marking it partial, so callers drop the results of cancelled builds.
#pragma once

#include "core/model/FollowUpDetails.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/Meeting.h"
#include "core/model/MeetingList.h"

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nolt::ProjectHistory {

// The name of the folder with this identifier when the library has it and it is not deleted.
using FolderNames = std::function<std::optional<std::string>(const UUID& folderID)>;

struct Scope {
    struct Folder {
        UUID id;
        bool operator==(const Folder&) const = default;
    };
    struct Tag {
        std::string text;
        bool operator==(const Tag&) const = default;
    };
    struct Meetings {
        std::set<UUID> ids;
        bool operator==(const Meetings&) const = default;
    };
    std::variant<Folder, Tag, Meetings> value;

    bool matches(const Meeting& meeting, const FolderNames& folders) const;
    // The folder's name ("Unavailable folder" when missing or deleted), "#" and the tag text as
    // given, or "Linked conversations".
    std::string title(const FolderNames& folders) const;

    bool operator==(const Scope&) const = default;
};

enum class Kind { decision, action, question };
std::string_view rawValue(Kind kind);
// "Decision", "Action", "Question noted".
std::string_view title(Kind kind);
std::optional<Kind> kindFromRawValue(std::string_view rawValue);

struct Entry {
    UUID meetingID;
    std::string meetingTitle;
    Timestamp date;
    std::string claimKey;
    std::string text;
    Kind kind = Kind::decision;
    TranscriptSegment segment;
    // The passage's start on the meeting clock.
    double seconds = 0;
    bool completed = false;
    std::optional<FollowUpDetails> details;

    // "<MEETING ID>:<claim key>", unique within one result.
    std::string id() const;
    // The meeting's deep link at `seconds`.
    std::string link() const;
    // "m:ss" / "h:mm:ss" of `seconds`, or "Time unavailable".
    std::string timestamp() const;
    // "Owner: …", "Due: …", "Waiting on: …" of the details, those present, joined by " · ".
    std::string planningText() const;

    bool operator==(const Entry&) const = default;
};

struct Result {
    // The meetings in scope, before the search and the limit.
    int meetingCount = 0;
    std::vector<Entry> entries;
    // More entries qualified than the limit let in.
    bool hasEarlierItems = false;

    bool operator==(const Result&) const = default;
};

inline constexpr int kLimit = 2000;

// Whether the recording of this meeting's passage can be played.
using AudioTest = std::function<bool(const Meeting& meeting, const TranscriptSegment& passage)>;

struct BuildOptions {
    std::string_view query;
    int limit = kLimit;
    // Asked once before each meeting; a true answer ends the build.
    std::function<bool()> isCancelled;
};

Result build(const Scope& scope, const MeetingList& meetings, const FolderNames& folders, const AudioTest& hasAudio,
             const BuildOptions& options = {});
// The same over meetings that are the scope already, in the order build() gives them (newest
// first, equal times by identifier), as a person's linked conversations come: read in place,
// neither copied nor matched and sorted again.
Result buildOrdered(std::span<const Meeting> meetings, const AudioTest& hasAudio, const BuildOptions& options = {});

// The copyable document of the entries, in the given order, every line ending in a line feed.
std::string markdown(const std::vector<Entry>& entries, std::string_view scopeTitle);

}  // namespace nolt::ProjectHistory
