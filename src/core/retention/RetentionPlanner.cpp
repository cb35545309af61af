/*
 * Sorts the recordings of meetings into those to delete and those to keep, each kept one with a
 * single reason. Both policy overloads hand one meeting at a time to planMeeting, which tests
 * reasons from strongest to weakest and stops at the first; the manual plan shares the busy and
 * content tests but skips the rest. What a meeting's links, chapters and attachments say about its
 * recordings is gathered first into sorted identifier sets, then looked up per recording. An empty
 * optional means "delete" throughout, and file turns it into an entry of the right list.
 */
#include "core/retention/RetentionPlanner.h"

#include "core/text/Whitespace.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace nolt::RetentionPlanner {

namespace {

struct ProtectionText {
    std::string_view rawValue;
    std::string_view explanation;
    bool overridable;
};

// Rows are indexed by the enumerator's value, so they must stand in the declaration order of
// Protection, and a new enumerator needs its row at the same position. For example, notTranscribed
// has value 2 and finds the third row. The first column is also what stored text is matched
// against.
constexpr std::array<ProtectionText, 11> kProtections{{
    {"keepForeverPin", "This meeting is set to keep its audio forever.", false},
    {"busy", "The meeting is recording or being processed.", false},
    {"notTranscribed", "Not transcribed yet.", true},
    {"noSpeechFound", "No speech was found; kept so you can check it or retry.", true},
    {"confirmedEvidence", "Backs a confirmed statement in the notes.", true},
    {"otherTrackPending", "Another recording in this meeting is untranscribed or had no speech.", false},
    {"notDueYet", "Not due yet.", false},
    {"notesNotWritten", "Notes have not been written yet.", false},
    {"policyKeeps", "Your retention setting keeps audio.", false},
    {"materialMoment", "Linked to a material or photo moment.", true},
    {"storyChapter", "Selected for a story chapter.", true},
}};

constexpr double kSecondsPerDay = 86'400;

const ProtectionText& textOf(Protection protection) { return kProtections[static_cast<std::size_t>(protection)]; }

// A small set of identifiers: a sorted vector of their two 64-bit halves, cheaper than
// hashing or byte comparison for the handful of recordings and links a meeting has, and
// n log n for a large one.
class IDSet {
public:
    void insert(const UUID& id) { keys_.push_back(keyOf(id)); }
    // Must run after the last insert and before the first lookup: contains uses a binary search,
    // which gives wrong answers on unsorted keys. Dropping repeats here also makes ids return each
    // identifier once.
    void seal() {
        std::ranges::sort(keys_);
        auto [first, last] = std::ranges::unique(keys_);
        keys_.erase(first, last);
    }
    bool contains(const UUID& id) const { return !keys_.empty() && std::ranges::binary_search(keys_, keyOf(id)); }
    bool empty() const { return keys_.empty(); }
    // Rebuilds the identifiers by reversing keyOf, eight bytes per half. They come out ordered by
    // the halves as native integers, which need not be the order of their bytes, so callers should
    // not rely on it.
    std::vector<UUID> ids() const {
        std::vector<UUID> ids;
        ids.reserve(keys_.size());
        for (const Key& key : keys_) {
            UUID::Bytes bytes;
            std::memcpy(bytes.data(), &key.first, 8);
            std::memcpy(bytes.data() + 8, &key.second, 8);
            ids.emplace_back(bytes);
        }
        return ids;
    }

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    // The value of a half depends on the machine's byte order. That does no harm because keys are
    // only compared with each other in memory and are copied back the same way.
    static Key keyOf(const UUID& id) {
        Key key;
        std::memcpy(&key.first, id.bytes().data(), 8);
        std::memcpy(&key.second, id.bytes().data() + 8, 8);
        return key;
    }
    std::vector<Key> keys_;
};

// The recordings behind counting evidence links, as audioBackingConfirmedEvidence describes.
IDSet evidenceRecordings(const Meeting& meeting) {
    IDSet recordings;
    if (meeting.evidenceLinks.empty()) return recordings;
    IDSet edited;
    // A link that lost its passage still counts when that passage was edited, so the edited
    // passages have to be known before the links are looked at.
    for (const PassageRevision& revision : meeting.passageRevisions) edited.insert(revision.segmentID);
    edited.seal();
    IDSet cited;
    for (const EvidenceLink& link : meeting.evidenceLinks) {
        // A link without an orphaned time counts at once; one with such a time counts only if its
        // segment is in edited.
        if (!link.orphanedAt || edited.contains(link.segmentID)) cited.insert(link.segmentID);
    }
    cited.seal();
    if (cited.empty()) return recordings;
    // Of passages sharing an id, the first in stored order decides the recording.
    std::vector<UUID> seenInOrder;
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        if (!cited.contains(segment.id)) continue;
        // If passages from recordings A and B share one cited identifier, only A, stored first, is
        // protected by it; the later one is skipped here.
        if (std::ranges::find(seenInOrder, segment.id) != seenInOrder.end()) continue;
        seenInOrder.push_back(segment.id);
        recordings.insert(segment.audioArtifactID);
    }
    recordings.seal();
    return recordings;
}

// What a meeting's rules ask of its recordings, gathered once per meeting so that a plan
// stays linear in the size of the library.
struct MeetingFacts {
    IDSet transcribed;
    IDSet noSpeech;
    IDSet evidence;
    IDSet chapters;
    IDSet moments;

    // The evidence set arrives sealed, or empty and so in no need of it, which is why the loop at
    // the end of this constructor seals only the other four. A set added to this struct must be
    // sealed there too.
    explicit MeetingFacts(const Meeting& meeting) : evidence(evidenceRecordings(meeting)) {
        for (const UUID& id : meeting.transcribedArtifactIDs) transcribed.insert(id);
        for (const TranscriptionRecord& record : meeting.transcriptionRecords) {
            // A recording can be in both transcribed and noSpeech: transcription ran but found
            // nothing, which pending treats like no transcription at all.
            if (record.foundNoSpeech()) noSpeech.insert(record.audioArtifactID);
        }
        for (const StoryChapter& chapter : meeting.storyChapters) {
            for (const StoryChapterSource& source : chapter.sources) chapters.insert(source.audioArtifactID);
        }
        for (const MeetingAttachment& attachment : meeting.attachments) {
            if (attachment.audioMoment) moments.insert(attachment.audioMoment->audioArtifactID);
        }
        for (IDSet* set : {&transcribed, &noSpeech, &chapters, &moments}) set->seal();
    }

    bool pending(const UUID& artifact) const { return !transcribed.contains(artifact) || noSpeech.contains(artifact); }

    // The first match is the one reported, so a recording that backs a confirmed statement and
    // also a story chapter gives confirmedEvidence. Lack of a usable transcript comes first
    // because the audio is then the only source of what was said.
    std::optional<Protection> contentProtection(const UUID& artifact) const {
        if (!transcribed.contains(artifact)) return Protection::notTranscribed;
        if (noSpeech.contains(artifact)) return Protection::noSpeechFound;
        if (evidence.contains(artifact)) return Protection::confirmedEvidence;
        if (chapters.contains(artifact)) return Protection::storyChapter;
        if (moments.contains(artifact)) return Protection::materialMoment;
        return std::nullopt;
    }
};

Item itemOf(const Meeting& meeting, const AudioArtifact& artifact) {
    return Item{meeting.id, meeting.title, artifact.id, artifact.relativePath, artifact.byteCount};
}

// Either source is enough: the caller's set covers work that the stored state does not show, and
// the state covers a meeting the caller did not list.
bool isBusy(const Meeting& meeting, const std::unordered_set<UUID>& busy) {
    return busy.contains(meeting.id) || meeting.state == Meeting::State::recording ||
           meeting.state == Meeting::State::processing;
}

// Called only after the stronger reasons have been ruled out; an empty result lets the recording
// go. Any mode other than the two deleting ones falls through to policyKeeps.
std::optional<Protection> policyProtection(const Meeting& meeting, const AudioRetentionPolicy& policy, Timestamp now) {
    using Mode = AudioRetentionPolicy::Mode;
    if (policy.mode == Mode::deleteAfterProcessing) {
        // Notes of nothing but whitespace count as not written, so the audio stays until there is
        // real text.
        if (Whitespace::trimmed(meeting.enhancedNotes).empty()) return Protection::notesNotWritten;
        return std::nullopt;
    }
    if (policy.mode == Mode::deleteAfterDays) {
        // With 30 effective days the due time is the anchor plus 30 times 86,400, or 2,592,000
        // seconds. The comparison below is strict, so a run exactly at the due time already
        // deletes.
        Timestamp due = retentionAnchor(meeting) + static_cast<double>(policy.effectiveDays()) * kSecondsPerDay;
        if (now < due) return Protection::notDueYet;
        return std::nullopt;
    }
    return Protection::policyKeeps;
}

void file(Plan& plan, Item item, std::optional<Protection> protection) {
    if (protection) {
        plan.protectedItems.emplace_back(std::move(item), *protection);
    } else {
        plan.deletions.push_back(std::move(item));
    }
}

}  // namespace

std::string_view rawValue(Protection protection) { return textOf(protection).rawValue; }

// The inverse of rawValue: the row's index is the enumerator's value. Text that matches no row
// exactly, including in letter case, gives an empty result.
std::optional<Protection> protectionFromRawValue(std::string_view text) {
    for (std::size_t i = 0; i < kProtections.size(); ++i) {
        if (kProtections[i].rawValue == text) return static_cast<Protection>(i);
    }
    return std::nullopt;
}

std::string_view explanation(Protection protection) { return textOf(protection).explanation; }

bool overridable(Protection protection) { return textOf(protection).overridable; }

std::int64_t Plan::deletionBytes() const {
    std::int64_t total = 0;
    for (const Item& item : deletions) total += item.byteCount.value_or(0);
    return total;
}

namespace {

// The policy plan's verdicts on one meeting's recordings, filed into `result`.
void planMeeting(Plan& result, const Meeting& meeting, const AudioRetentionPolicy& policy, Timestamp now,
                 const std::unordered_set<UUID>& busy) {
    // Removed recordings are left out before anything is decided, so they appear in neither list
    // and cannot hold back the others as a pending track.
    std::vector<const AudioArtifact*> available;
    for (const AudioArtifact& artifact : meeting.audio) {
        if (!artifact.isRemoved()) available.push_back(&artifact);
    }
    if (available.empty()) return;
    const bool pinned = keepsAudioForever(meeting);
    const bool meetingBusy = isBusy(meeting, busy);
    MeetingFacts facts(meeting);
    // One pending track holds back the whole meeting. With A transcribed and B not, B is kept as
    // notTranscribed and A, if nothing else protects it, as otherTrackPending.
    const bool anyPending =
        std::ranges::any_of(available, [&](const AudioArtifact* artifact) { return facts.pending(artifact->id); });
    // The policy's verdict is the same for every recording of the meeting.
    std::optional<std::optional<Protection>> byPolicy;
    for (const AudioArtifact* artifact : available) {
        std::optional<Protection> protection;
        // The order of these branches is the order of precedence and decides which reason a person
        // sees: a pinned meeting that is also recording reports the pin.
        if (pinned) {
            protection = Protection::keepForeverPin;
        } else if (meetingBusy) {
            protection = Protection::busy;
        } else if (auto content = facts.contentProtection(artifact->id)) {
            protection = content;
        } else if (anyPending) {
            protection = Protection::otherTrackPending;
        } else {
            // The outer optional says whether the policy was asked yet, the inner one holds its
            // answer. Both levels are needed because an empty inner value is a real verdict,
            // "delete", and must not cause a second computation.
            if (!byPolicy) byPolicy = policyProtection(meeting, policy, now);
            protection = *byPolicy;
        }
        file(result, itemOf(meeting, *artifact), protection);
    }
}

}  // namespace

Plan plan(std::span<const Meeting> meetings, const AudioRetentionPolicy& policy, Timestamp now,
          const std::unordered_set<UUID>& busy) {
    Plan result;
    for (const Meeting& meeting : meetings) planMeeting(result, meeting, policy, now, busy);
    return result;
}

Plan plan(std::span<const std::shared_ptr<const Meeting>> meetings, const AudioRetentionPolicy& policy, Timestamp now,
          const std::unordered_set<UUID>& busy) {
    Plan result;
    for (const std::shared_ptr<const Meeting>& meeting : meetings) planMeeting(result, *meeting, policy, now, busy);
    return result;
}

// Neither the pin, another pending track nor the policy is consulted, since this serves an
// explicit request. Only a busy meeting resists includeProtected, because its audio may still be
// in use.
Plan manualPlan(std::span<const Meeting> meetings, bool includeProtected, const std::unordered_set<UUID>& busy) {
    Plan result;
    for (const Meeting& meeting : meetings) {
        const bool meetingBusy = isBusy(meeting, busy);
        std::optional<MeetingFacts> facts;
        for (const AudioArtifact& artifact : meeting.audio) {
            if (artifact.isRemoved()) continue;
            std::optional<Protection> protection;
            if (meetingBusy) {
                protection = Protection::busy;
            } else if (!includeProtected) {
                // Built on the first recording that needs it and reused for the rest of the
                // meeting; with includeProtected, or for a busy meeting, the sets are not built at
                // all.
                if (!facts) facts.emplace(meeting);
                protection = facts->contentProtection(artifact.id);
            }
            file(result, itemOf(meeting, artifact), protection);
        }
    }
    return result;
}

// Each step can only move the anchor later, so later work on a meeting restarts its retention days
// and never shortens them.
Timestamp retentionAnchor(const Meeting& meeting) {
    Timestamp anchor = meeting.endedAt.value_or(meeting.startedAt.value_or(meeting.createdAt));
    // A meeting that ended on 1 March but was created here on 10 March counts from 10 March, which
    // keeps old audio from being due the moment it arrives.
    anchor = std::max(anchor, meeting.createdAt);
    if (auto notes = meeting.fieldModifiedAt.find("enhancedNotes"); notes != meeting.fieldModifiedAt.end()) {
        anchor = std::max(anchor, notes->second);
    }
    for (const EvidenceLink& link : meeting.evidenceLinks) anchor = std::max(anchor, link.confirmedAt);
    return anchor;
}

bool keepsAudioForever(const Meeting& meeting) { return meeting.audioRetentionOverride.has_value(); }

std::unordered_set<UUID> audioBackingConfirmedEvidence(const Meeting& meeting) {
    std::vector<UUID> recordings = evidenceRecordings(meeting).ids();
    return {recordings.begin(), recordings.end()};
}

}  // namespace nolt::RetentionPlanner
