// Which saved recordings' audio may be deleted now, and for every other one the single reason
// it is kept. The policy plan applies the library's retention policy (the retention runner
// executes it; settings preview it); the manual plan serves a person's request to delete the
// audio of chosen meetings. Plans delete and write nothing: they are values, in input order
// (meetings as given, each meeting's available recordings in stored order).
//
// Also the three facts the planner derives from a meeting: when retention days start
// counting, whether the meeting is pinned, and which recordings back confirmed statements.
// Pure functions over values: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/Meeting.h"
#include "core/model/AudioRetentionPolicy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace nolt::RetentionPlanner {

// Why a recording is kept, in declaration order.
enum class Protection {
    keepForeverPin,
    busy,
    notTranscribed,
    noSpeechFound,
    confirmedEvidence,
    otherTrackPending,
    notDueYet,
    notesNotWritten,
    policyKeeps,
    materialMoment,
    storyChapter,
};

// The case name, the stored and logged form.
std::string_view rawValue(Protection protection);
std::optional<Protection> protectionFromRawValue(std::string_view text);
// The sentence shown to the person.
std::string_view explanation(Protection protection);
// True for the five content protections, which a person's delete request may override.
bool overridable(Protection protection);

struct Item {
    UUID meetingID;
    std::string meetingTitle;
    UUID artifactID;
    std::string relativePath;
    std::optional<std::int64_t> byteCount;

    bool operator==(const Item&) const = default;
};

struct Plan {
    std::vector<Item> deletions;
    std::vector<std::pair<Item, Protection>> protectedItems;

    // The byte counts of the deletions added up; an absent count adds 0.
    std::int64_t deletionBytes() const;
    // No deletions; protected recordings do not count.
    bool isEmpty() const { return deletions.empty(); }
    bool operator==(const Plan&) const = default;
};

// The policy plan: per recording the first of the pin, busy (in `busy` or recording or
// processing), its content protection, another pending track of the meeting, and the policy.
Plan plan(std::span<const Meeting> meetings, const AudioRetentionPolicy& policy, Timestamp now,
          const std::unordered_set<UUID>& busy = {});
// The same over shared meetings, as the store's list holds them: nothing is copied.
Plan plan(std::span<const std::shared_ptr<const Meeting>> meetings, const AudioRetentionPolicy& policy, Timestamp now,
          const std::unordered_set<UUID>& busy = {});

// A person's delete request: busy meetings are kept; with `includeProtected` everything else
// goes, otherwise a content protection still keeps its recording.
Plan manualPlan(std::span<const Meeting> meetings, bool includeProtected, const std::unordered_set<UUID>& busy = {});

// The latest of the meeting's end (else start, else creation), its creation, the last change
// of its AI notes and every evidence confirmation.
Timestamp retentionAnchor(const Meeting& meeting);

// A present audio retention override pins the meeting, whatever its text.
bool keepsAudioForever(const Meeting& meeting);

// The recordings that back a counting evidence link: one not orphaned, or whose passage has an
// accepted edit.
std::unordered_set<UUID> audioBackingConfirmedEvidence(const Meeting& meeting);

}  // namespace nolt::RetentionPlanner
