// Source gathering for written answers: statements and text-search hits of the library index,
// ranked for written answers and cut per meeting and in all.
#include "core/ask/AskRanking.h"
#include "core/ask/LibraryAsk.h"
#include "core/text/CaseMapping.h"

#include <map>
#include <unordered_set>

namespace nolt {

namespace {

constexpr int kStatementReads = 200;
constexpr int kSearchMeetings = 20;

}  // namespace

// Gathers candidates in two passes, stored statements first and text-search hits second, then
// ranks and cuts them together. The order matters: the first pass records which passages already
// back a statement, and the second leaves those out. An error from the index ends the call and is
// returned in place of a partial list.
LibraryAsk::Result<std::vector<AskEvidence>> LibraryAsk::sources(std::string_view question, const AskFilters& filters,
                                                                 bool includeAttachmentText,
                                                                 const RetrievalLimits& limits) const {
    const AskQuery query(question);
    LibraryIndex::Result<std::shared_ptr<LibraryIndex>> opened = handle_->fresh();
    if (!opened) {
        return std::unexpected(opened.error());
    }
    LibraryIndex& index = **opened;
    const std::set<UUID> demo = index.demoMeetingIDs();
    // With neither a topic nor a particular intent there is nothing to look for, which gives an
    // empty list and not an error. The index is opened before this test, so a failure to open it
    // is reported even for such a question.
    if (query.topic.empty() && query.intent == AskQuery::Intent::any) {
        return std::vector<AskEvidence>();
    }

    std::vector<AskEvidence> candidates;
    std::unordered_set<UUID> linkedPassages;
    std::vector<IndexedClaim::Kind> kinds;
    // A topic may concern either kind, so both are read. Without one the intent alone decides:
    // decisions for a question about decisions, actions for any other intent that gets this far.
    if (!query.topic.empty()) {
        kinds = {IndexedClaim::Kind::decision, IndexedClaim::Kind::action};
    } else {
        kinds = {query.intent == AskQuery::Intent::decisions ? IndexedClaim::Kind::decision
                                                             : IndexedClaim::Kind::action};
    }
    for (const IndexedClaim::Kind kind : kinds) {
        const std::set<IndexedClaim::State> states =
            filters.confirmedOnly
                ? std::set<IndexedClaim::State>{VerificationState::confirmed}
                : std::set<IndexedClaim::State>{VerificationState::confirmed, VerificationState::unverified};
        LibraryIndex::Result<std::vector<LibraryIndex::Claim>> claims =
            index.claims(claimOptions(kind, query, filters, states, demo, kStatementReads));
        if (!claims) {
            return std::unexpected(claims.error());
        }
        for (const LibraryIndex::Claim& claim : *claims) {
            Result<AskEvidence> item = statementItem(index, claim, demo);
            if (!item) {
                return std::unexpected(item.error());
            }
            // The states asked for above narrow the read, but the finished item has a state of its
            // own, so flagged and unconfirmed ones are tested again here.
            if (item->state == VerificationState::flaggedNotSupported ||
                (filters.confirmedOnly && !item->isConfirmed()) || !passesTemplates(item->meetingID, filters) ||
                !matchesSpeaker(*item, filters)) {
                continue;
            }
            // Recorded only for statements that passed the filters; the passage behind a rejected
            // statement can still come in through the search.
            if (item->passage && item->passage->confirmsItem) {
                linkedPassages.insert(item->passage->id);
            }
            candidates.push_back(std::move(*item));
        }
    }

    // A question with an intent but no topic has no words to search for and rests on statements
    // alone.
    if (!query.topic.empty()) {
        LibraryIndex::Result<std::vector<LibraryIndex::MeetingHit>> found =
            index.search(query.topic, searchOptions(filters, kSearchMeetings, demo, includeAttachmentText));
        if (!found) {
            return std::unexpected(found.error());
        }
        for (const LibraryIndex::MeetingHit& meeting : *found) {
            if (!passesTemplates(meeting.meetingID, filters)) {
                continue;
            }
            for (const LibraryIndex::Hit& hit : meeting.hits) {
                std::optional<AskEvidence> item = evidence(hit, meeting, demo);
                // Decisions and actions are left to the statement pass, and a passage already
                // quoted under a statement would only repeat it. confirmedOnly removes unconfirmed
                // statements here, while passages, rough notes and materials remain.
                if (!item || item->kind == AskEvidence::Kind::decision || item->kind == AskEvidence::Kind::action ||
                    (item->kind == AskEvidence::Kind::attachment && !includeAttachmentText) ||
                    (item->passage && linkedPassages.contains(item->passage->id)) ||
                    item->state == VerificationState::flaggedNotSupported ||
                    (filters.confirmedOnly && item->isStatement() && !item->isConfirmed()) ||
                    !matchesSpeaker(*item, filters)) {
                    continue;
                }
                if (item->kind == AskEvidence::Kind::note) {
                    item->id += "|note";
                }
                candidates.push_back(std::move(*item));
            }
        }
    }

    // Ranks both passes together, so a search hit can come before a statement. The candidates are
    // moved from and must not be read after this.
    const std::vector<AskEvidence> ranked = AskRanking::writtenOrder(std::move(candidates), query, now_());
    std::vector<AskEvidence> selected;
    std::unordered_set<std::string> seen;
    std::map<UUID, int> perMeeting;
    for (const AskEvidence& item : ranked) {
        if (static_cast<int>(selected.size()) >= limits.sources) {
            break;
        }
        // The insert is part of the test: it fails when the same meeting already gave this text,
        // ignoring letter case, so the best-ranked copy stays. Equal words from two meetings are
        // both kept, since the meeting ID is in the key.
        if (demo.contains(item.meetingID) ||
            !seen.insert(item.meetingID.text() + "|" + CaseMapping::lowercased(item.text)).second) {
            continue;
        }
        int& count = perMeeting[item.meetingID];
        // Skips the item without ending the loop, which leaves room for other meetings further
        // down. With 3 sources and 2 per meeting, the ranking A1, A2, A3, B1 gives A1, A2, B1.
        if (count >= limits.perMeeting) {
            continue;
        }
        ++count;
        selected.push_back(item);
    }
    return selected;
}

}  // namespace nolt
