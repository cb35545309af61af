/*
 * Compares two versions of a meeting and writes the differences into the newer one as stamps and
 * tombstones. recordChanges() first stamps the meeting and its changed fields, then carries over
 * older tombstones, then adds new ones for removed records. One set of kind and identifier pairs
 * runs through both tombstone steps and stops duplicates, so it must be filled from the existing
 * tombstones before the lists are compared. Only the edited meeting is changed.
 */
#include "core/storage/MeetingChanges.h"

#include "core/base/UUID.h"
#include "core/json/JSONValue.h"
#include "core/model/RecordTombstone.h"

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace nolt::MeetingChanges {

namespace {

// A tombstone's identity: its kind and the removed record's identifier.
struct TombstoneKey {
    // Part of the identity, so that equal identifiers in two different lists get a tombstone each.
    std::string kind;
    UUID id;
    bool operator==(const TombstoneKey&) const = default;
};

// Combines the hashes of both members, in step with operator==: equal keys give equal hashes, and
// different keys that collide are told apart by the comparison.
struct TombstoneKeyHash {
    std::size_t operator()(const TombstoneKey& key) const noexcept {
        return std::hash<std::string>()(key.kind) ^ (std::hash<UUID>()(key.id) * 31);
    }
};

using TombstoneKeys = std::unordered_set<TombstoneKey, TombstoneKeyHash>;

// The identifier of a list element.
template <class Record>
std::optional<UUID> identifierOf(const Record& record) {
    // The optional return type lets the same template serve records with a plain UUID and records
    // with an optional one.
    return record.id;
}

// Adds a tombstone for each identifier that is in `before` but not in `after`: with A, B, C before
// and A, C after, only B gets one. Position and content play no part, so a reordered or edited
// record counts as kept.
template <class Record>
void tombstoneRemoved(std::string_view kind, const std::vector<Record>& before, const std::vector<Record>& after,
                      std::string_view deviceID, Timestamp at, std::vector<RecordTombstone>& tombstones,
                      TombstoneKeys& marked) {
    std::unordered_set<UUID> kept;
    for (const Record& record : after) {
        if (std::optional<UUID> id = identifierOf(record)) {
            kept.insert(*id);
        }
    }
    for (const Record& record : before) {
        const std::optional<UUID> id = identifierOf(record);
        // The order of the tests matters: insert() also marks the key, so it may run only for a
        // record that is really gone. It returns false for a key already marked, which skips
        // records with an older tombstone and repeated identifiers within `before`. A record
        // without an identifier cannot be tracked and is passed over.
        if (!id || kept.contains(*id) || !marked.insert(TombstoneKey{std::string(kind), *id}).second) {
            continue;
        }
        tombstones.push_back(
            RecordTombstone{.kind = std::string(kind), .id = *id, .deletedAt = at, .deletedBy = std::string(deviceID)});
    }
}

// The stored "template" text: the preset's, or the kept text of a preset this version lacks.
std::string_view templateText(const Meeting& meeting) {
    // The kept text comes first, so a change from one unknown template to another is noticed too.
    // The view may point into `meeting`, which must outlive it.
    return meeting.unknownTemplate() ? std::string_view(*meeting.unknownTemplate())
                                     : meeting.meetingTemplate().rawValue();
}

void stampChangedFields(Meeting& edited, const Meeting& previous, Timestamp at) {
    // Each key is paired with the result of its comparison. The keys are stored in
    // fieldModifiedAt, so renaming one would separate it from the stamps already saved. A further
    // stamped field needs its own row here.
    const std::pair<std::string_view, bool> fields[] = {
        {"title", edited.title != previous.title},
        {"titleSuggestion", edited.titleSuggestion != previous.titleSuggestion},
        {"template", templateText(edited) != templateText(previous)},
        {"noteTemplate", edited.noteTemplate() != previous.noteTemplate() ||
                             edited.unreadableNoteTemplate() != previous.unreadableNoteTemplate()},
        {"roughNotes", edited.roughNotes != previous.roughNotes},
        {"enhancedNotes", edited.enhancedNotes != previous.enhancedNotes},
        {"transcriptEdits", edited.transcriptEdits != previous.transcriptEdits},
        {"tags", edited.tags() != previous.tags()},
        {"folderID", edited.folderID.optional() != previous.folderID.optional()},
        {"storyChapters", edited.storyChapters != previous.storyChapters},
        {"followUpDetails", edited.followUpDetails != previous.followUpDetails},
    };
    for (const auto& [key, changed] : fields) {
        if (changed) {
            // Replaces an older stamp of the same field. Unchanged fields are not touched and keep
            // the stamp that `edited` already has.
            edited.fieldModifiedAt.insert_or_assign(std::string(key), at);
        }
    }
}

}  // namespace

bool hasSameContent(const Meeting& a, const Meeting& b) {
    // Most changes leave the local state as it was; then no copy of a long meeting is needed.
    if (a.state == b.state && a.error == b.error) return a == b;
    // Giving the copy b's state and error makes those two fields equal, so Meeting's own
    // operator== decides on the rest and no list of fields has to be kept here.
    Meeting copy = a;
    copy.state = b.state;
    copy.error = b.error;
    return copy == b;
}

void recordChanges(Meeting& edited, const Meeting& previous, std::string_view deviceID, Timestamp at) {
    edited.modifiedAt = at;
    edited.modifiedBy = std::string(deviceID);
    stampChangedFields(edited, previous, at);

    TombstoneKeys marked;
    // Marks what `edited` already has, so that neither the carry-over below nor the list
    // comparisons add a second tombstone for the same record.
    for (const RecordTombstone& tombstone : edited.tombstones) {
        marked.insert(TombstoneKey{tombstone.kind, tombstone.id});
    }
    for (const RecordTombstone& tombstone : previous.tombstones) {
        // If both versions hold a tombstone for the same key, the one in `edited` stays and the
        // previous one is dropped.
        if (marked.insert(TombstoneKey{tombstone.kind, tombstone.id}).second) {
            edited.tombstones.push_back(tombstone);
        }
    }

    // New tombstones are appended directly to the edited meeting, after the carried ones. Each
    // call below must name the same list in both versions along with its matching kind; a list
    // without a call gets no tombstones.
    std::vector<RecordTombstone>& added = edited.tombstones;
    tombstoneRemoved(RecordTombstone::followUp, previous.followUpDetails, edited.followUpDetails, deviceID, at, added,
                     marked);
    // Chapters and follow-ups are covered twice: stampChangedFields dates a change to the list as
    // a whole, and the tombstone here records which entry went away.
    tombstoneRemoved(RecordTombstone::storyChapter, previous.storyChapters, edited.storyChapters, deviceID, at, added,
                     marked);
    tombstoneRemoved(RecordTombstone::attachment, previous.attachments, edited.attachments, deviceID, at, added,
                     marked);
    tombstoneRemoved(RecordTombstone::question, previous.questions, edited.questions, deviceID, at, added, marked);
    tombstoneRemoved(RecordTombstone::evidenceLink, previous.evidenceLinks, edited.evidenceLinks, deviceID, at, added,
                     marked);
    tombstoneRemoved(RecordTombstone::transcriptionRecord, previous.transcriptionRecords, edited.transcriptionRecords,
                     deviceID, at, added, marked);
    tombstoneRemoved(RecordTombstone::speakerAnalysis, previous.speakerAnalyses, edited.speakerAnalyses, deviceID, at,
                     added, marked);
    tombstoneRemoved(RecordTombstone::benchmark, previous.benchmarks, edited.benchmarks, deviceID, at, added, marked);
    tombstoneRemoved(RecordTombstone::audio, previous.audio, edited.audio, deviceID, at, added, marked);
    tombstoneRemoved(RecordTombstone::speaker, previous.speakers, edited.speakers, deviceID, at, added, marked);
    tombstoneRemoved(RecordTombstone::attendee, previous.attendees, edited.attendees, deviceID, at, added, marked);
}

}  // namespace nolt::MeetingChanges
