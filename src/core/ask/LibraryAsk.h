// The engine behind questions about the whole library. It answers from the library index and
// the meeting files and never calls a language model:
//
// - `instant`: the answer shown while the person types: decisions and actions from the
//   index's statement search, ranked so that confirmed statements come first, and the notes,
//   passages, rough notes and materials that mention the topic, grouped by meeting.
// - `sources`: the ranked, capped candidates a written answer may draw on, for the prompt.
//
// Per-meeting facts (template, passage speakers, named speakers) are read from the meeting
// file once and kept until the file's fingerprint changes.
//
// One engine is shared by the threads that ask (instant searches and source gathering
// overlap): every public member may be called from any thread at once, except `setNow`,
// which only while no query runs. The facts cache has its own lock, held only to read or
// write one entry; the index handle and the index lock themselves; the engine never holds its
// own lock while it calls the handle or the index. Not copyable.
#pragma once

#include "core/ask/AskDefaults.h"
#include "core/ask/AskEvidence.h"
#include "core/ask/AskFilters.h"
#include "core/ask/AskQuery.h"
#include "core/ask/InstantAnswer.h"
#include "core/base/Clock.h"
#include "core/base/Mutex.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/index/LibraryIndex.h"
#include "core/index/LibraryIndexHandle.h"
#include "core/storage/LibraryMeeting.h"
#include "core/storage/LibraryReader.h"

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace nolt {

class LibraryAsk {
public:
    template <class T>
    using Result = std::expected<T, LibraryIndex::Failure>;

    struct InstantLimits {
        // Decisions, and actions, after ranking.
        int statements = AskDefaults::LibraryAskInstantLimits::statements;
        // Meeting groups of mentions; the search asks for twice as many.
        int mentionMeetings = AskDefaults::LibraryAskInstantLimits::mentionMeetings;
        // Items per meeting in each list.
        int perMeeting = AskDefaults::LibraryAskInstantLimits::perMeeting;
    };

    struct RetrievalLimits {
        int sources = AskDefaults::LibraryAskRetrievalLimits::sources;        // items returned
        int perMeeting = AskDefaults::LibraryAskRetrievalLimits::perMeeting;  // items of one meeting
    };

    // Who speaks in a meeting, as its speaker roster tells: the distinct speaker name of each
    // passage that has one, and the lower-cased names of the speakers the person named.
    struct SpeakerNames {
        std::unordered_map<UUID, std::string> passageSpeakers;
        std::set<std::string> namedSpeakers;
    };
    using SpeakerNaming =
        std::function<SpeakerNames(const LibraryMeeting&, const std::optional<std::string>& yourName)>;

    // With no handle the engine makes its own over a copy of the reader, synchronising at most
    // once a second. `now` defaults to the system clock; `speakers` to the meeting's speaker
    // roster.
    explicit LibraryAsk(LibraryReader reader, std::shared_ptr<LibraryIndexHandle> handle = nullptr,
                        std::function<Timestamp()> now = nullptr, SpeakerNaming speakers = nullptr);
    LibraryAsk(const LibraryAsk&) = delete;
    LibraryAsk& operator=(const LibraryAsk&) = delete;

    const LibraryReader& reader() const { return reader_; }
    Timestamp now() const { return now_(); }
    void setNow(std::function<Timestamp()> now);

    // The next query brings the index in step with the meeting files first.
    void invalidate();

    [[nodiscard]] Result<InstantAnswer> instant(std::string_view question, const AskFilters& filters,
                                                const InstantLimits& limits) const;

    // The candidates of a written answer, best first: at most `limits.sources`, at most
    // `limits.perMeeting` of one meeting, never from a demo meeting. `includeAttachmentText`
    // is the library setting that lets material text go to AI.
    [[nodiscard]] Result<std::vector<AskEvidence>> sources(std::string_view question, const AskFilters& filters,
                                                           bool includeAttachmentText,
                                                           const RetrievalLimits& limits) const;

    // For a saved action on recent meetings: the rough notes, else AI notes, else transcript
    // (or, with a speaker, that speaker's passages) of the newest meetings that pass the
    // filters, read from the meeting files and interleaved across meetings. Never fails.
    std::vector<AskEvidence> recentSources(const AskFilters& filters, const RetrievalLimits& limits) const;

private:
    struct Facts {
        LibraryReader::Fingerprint fingerprint;
        std::optional<std::string> templateKey;
        SpeakerNames speakers;
    };

    static LibraryIndex::SearchOptions searchOptions(const AskFilters& filters, int limit, std::set<UUID> excluded,
                                                     bool includeAttachmentText);
    static LibraryIndex::ClaimOptions claimOptions(IndexedClaim::Kind kind, const AskQuery& query,
                                                   const AskFilters& filters, std::set<IndexedClaim::State> states,
                                                   std::set<UUID> excluded, int limit);
    // Fills the item's meeting fields: identity, title, date, template and demo flag.
    static void setMeeting(AskEvidence& item, const UUID& meetingID, const std::string& title, Timestamp date,
                           const std::optional<Facts>& facts, const std::set<UUID>& demo);
    // The distinct speaker name of a passage, when the facts know one.
    static std::optional<std::string> speakerOf(const std::optional<Facts>& facts, const UUID& passageID);
    // The recent-source items of one meeting, at most `perMeeting` speaker passages.
    std::vector<AskEvidence> meetingItems(const LibraryMeeting& meeting, const AskFilters& filters,
                                          int perMeeting) const;
    // The facts of a meeting whose file exists and reads; none otherwise.
    std::optional<Facts> meetingFacts(const UUID& meetingID) const;
    // The item of a text-search hit, or none for hit kinds that give no item.
    std::optional<AskEvidence> evidence(const LibraryIndex::Hit& hit, const LibraryIndex::MeetingHit& meeting,
                                        const std::set<UUID>& demo) const;
    bool matchesSpeaker(const AskEvidence& item, const AskFilters& filters) const;
    bool passesTemplates(const UUID& meetingID, const AskFilters& filters) const;
    // A statement item of the index's statement search, its confirming passage looked up.
    [[nodiscard]] Result<AskEvidence> statementItem(LibraryIndex& index, const LibraryIndex::Claim& claim,
                                                    const std::set<UUID>& demo) const;
    [[nodiscard]] Result<std::vector<AskEvidence>> statements(LibraryIndex& index, const AskQuery& query,
                                                              const AskFilters& filters, const InstantLimits& limits,
                                                              const std::set<UUID>& demo, IndexedClaim::Kind kind,
                                                              int& hidden) const;

    const LibraryReader reader_;
    const std::shared_ptr<LibraryIndexHandle> handle_;
    std::function<Timestamp()> now_;
    const SpeakerNaming speakers_;
    mutable Mutex factsLock_;
    mutable std::unordered_map<UUID, Facts> facts_ GUARDED_BY(factsLock_);
};

}  // namespace nolt
