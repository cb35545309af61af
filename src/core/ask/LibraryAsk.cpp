/*
 * Answers a typed question from the library index, with per-meeting facts taken from the meeting
 * files. `instant` parses the question, gets an index from the handle, runs `statements` once for
 * decisions and once for actions, then searches for mentions that neither list already shows.
 * Index results become AskEvidence items through `statementItem` or `evidence`, and pass the
 * template and speaker filters before they are cut and grouped. Those filters rest on
 * `meetingFacts`, whose cache is shared by concurrent queries. A failure the index reports ends
 * the query instead of giving a partial answer.
 */
#include "core/ask/LibraryAsk.h"

#include "core/ask/AskRanking.h"
#include "core/ask/StatementVerifier.h"
#include "core/base/MutexLock.h"
#include "core/base/SystemClock.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"

#include <fmt/format.h>

#include <limits>
#include <unordered_set>

namespace nolt {

namespace {

// Statements read per kind before the template, speaker and confirmed-only filters run, so the
// hidden count covers at most this many of each kind.
constexpr int kInstantStatementReads = 400;
// Hits asked for per meeting before `instant` drops repeats and filtered items, so a meeting can
// end up with fewer mentions than its limit.
constexpr int kHitsPerMeeting = 8;
constexpr double kHandleSyncInterval = 1.0;
// The template a meeting counts as in the template filter when its facts give none.
constexpr std::string_view kDefaultTemplate = "general";
constexpr std::string_view kUnnamedMaterial = "Meeting material";

// std::hash is only guaranteed to give equal results within one run of the program, so ids built
// from this are for comparing within a run, not for storing.
std::string textHash(std::string_view text) { return fmt::format("{}", std::hash<std::string_view>{}(text)); }

std::string prefix(const UUID& meetingID) { return meetingID.text() + "|"; }

AskEvidence::Kind statementKind(IndexedClaim::Kind kind) {
    switch (kind) {
        case IndexedClaim::Kind::decision: return AskEvidence::Kind::decision;
        case IndexedClaim::Kind::action: return AskEvidence::Kind::action;
        case IndexedClaim::Kind::note: return AskEvidence::Kind::note;
    }
    return AskEvidence::Kind::note;
}

// The wanted speaker, trimmed of spaces and tabs and lower-cased; none when no filter applies.
std::optional<std::string> wantedSpeaker(const AskFilters& filters) {
    if (!filters.speaker) {
        return std::nullopt;
    }
    // A filter of " Guest " becomes "guest", and one of blanks alone becomes empty and counts as
    // no filter rather than as a name that nobody matches.
    std::string wanted = CaseMapping::lowercased(Whitespace::trimmed(*filters.speaker, Whitespace::Set::horizontal));
    if (wanted.empty()) {
        return std::nullopt;
    }
    return wanted;
}

// The statement kind an empty topic lists, or none (intent `any`).
std::optional<IndexedClaim::Kind> intendedKind(const AskQuery& query) {
    switch (query.intent) {
        case AskQuery::Intent::decisions: return IndexedClaim::Kind::decision;
        case AskQuery::Intent::actions: return IndexedClaim::Kind::action;
        case AskQuery::Intent::any: return std::nullopt;
    }
    return std::nullopt;
}

// The names the meeting's speaker roster gives.
LibraryAsk::SpeakerNames rosterNames(const LibraryMeeting& meeting, const std::optional<std::string>& yourName) {
    const SpeakerRoster roster = meeting.speakerRoster(yourName);
    LibraryAsk::SpeakerNames names;
    for (const LibraryMeeting::Passage& passage : meeting.passages) {
        // Passage names keep their case for display, while the named speakers below are stored
        // lower-cased; `matchesSpeaker` relies on both and lower-cases the passage name itself.
        if (std::optional<std::string> name = roster.distinctName(passage.id)) {
            names.passageSpeakers.emplace(passage.id, std::move(*name));
        }
    }
    for (const SpeakerRoster::Speaker& speaker : roster.namedSpeakers()) {
        names.namedSpeakers.insert(CaseMapping::lowercased(speaker.name));
    }
    return names;
}

}  // namespace

// `reader_` is declared before `handle_` and so is initialised first. The default handle must copy
// `reader_`, since the parameter has already been moved from by then.
LibraryAsk::LibraryAsk(LibraryReader reader, std::shared_ptr<LibraryIndexHandle> handle, std::function<Timestamp()> now,
                       SpeakerNaming speakers)
    : reader_(std::move(reader)),
      handle_(handle ? std::move(handle)
                     : std::make_shared<LibraryIndexHandle>(reader_, kHandleSyncInterval, nullptr,
                                                            std::make_shared<StatementVerifier>())),
      now_(now ? std::move(now) : [] { return SystemClock().now(); }),
      speakers_(speakers ? std::move(speakers) : rosterNames) {}

std::optional<std::string> LibraryAsk::speakerOf(const std::optional<Facts>& facts, const UUID& passageID) {
    if (!facts) {
        return std::nullopt;
    }
    const auto found = facts->speakers.passageSpeakers.find(passageID);
    return found == facts->speakers.passageSpeakers.end() ? std::nullopt : std::optional(found->second);
}

LibraryIndex::SearchOptions LibraryAsk::searchOptions(const AskFilters& filters, int limit, std::set<UUID> excluded,
                                                      bool includeAttachmentText) {
    LibraryIndex::SearchOptions options;
    options.from = filters.from;
    options.to = filters.to;
    options.limit = limit;
    options.excludedMeetingIDs = std::move(excluded);
    options.includeAttachmentText = includeAttachmentText;
    options.dropStopWords = true;
    options.hitsPerMeeting = kHitsPerMeeting;
    return options;
}

LibraryIndex::ClaimOptions LibraryAsk::claimOptions(IndexedClaim::Kind kind, const AskQuery& query,
                                                    const AskFilters& filters, std::set<IndexedClaim::State> states,
                                                    std::set<UUID> excluded, int limit) {
    LibraryIndex::ClaimOptions options;
    options.kind = kind;
    // An empty topic leaves the query unset, so the statements are listed by kind, dates and
    // states without a text match.
    if (!query.topic.empty()) {
        options.query = query.topic;
    }
    options.from = filters.from;
    options.to = filters.to;
    options.states = std::move(states);
    options.excludedMeetingIDs = std::move(excluded);
    options.limit = limit;
    return options;
}

void LibraryAsk::setMeeting(AskEvidence& item, const UUID& meetingID, const std::string& title, Timestamp date,
                            const std::optional<Facts>& facts, const std::set<UUID>& demo) {
    item.meetingID = meetingID;
    item.meetingTitle = title;
    item.meetingDate = date;
    // Stays empty when the file gives no template; the default template is applied only inside
    // `passesTemplates`.
    item.templateKey = facts ? facts->templateKey : std::nullopt;
    item.isDemo = demo.contains(meetingID);
}

void LibraryAsk::setNow(std::function<Timestamp()> now) { now_ = std::move(now); }

void LibraryAsk::invalidate() { handle_->invalidate(); }

std::optional<LibraryAsk::Facts> LibraryAsk::meetingFacts(const UUID& meetingID) const {
    const std::filesystem::path file = reader_.meetingURL(meetingID);
    // Taken before the file is read. If the file changes in between, the new content is cached
    // under the old fingerprint, and the next call sees a mismatch and reads again.
    const std::optional<LibraryReader::Fingerprint> fingerprint = LibraryReader::fingerprint(file, reader_.files());
    if (!fingerprint) {
        return std::nullopt;
    }
    {
        MutexLock lock(factsLock_);
        if (const auto cached = facts_.find(meetingID);
            cached != facts_.end() && cached->second.fingerprint == *fingerprint) {
            // Returns a copy made under the lock, so no caller holds a reference into the map
            // while another thread replaces the entry.
            return cached->second;
        }
    }
    // Read and build outside the lock: two threads may read one meeting at once, and both
    // results describe the file as it was when read.
    const std::optional<LibraryMeeting> meeting = reader_.meeting(file);
    if (!meeting) {
        return std::nullopt;
    }
    // The naming function runs without the lock, so a custom one may be called from several
    // threads at once.
    Facts facts{*fingerprint, meeting->templateName, speakers_(*meeting, reader_.yourName())};
    MutexLock lock(factsLock_);
    // The last writer wins. If a slower thread puts back older facts, their fingerprint no longer
    // matches the file and the next call replaces them.
    facts_.insert_or_assign(meetingID, facts);
    return facts;
}

std::optional<AskEvidence> LibraryAsk::evidence(const LibraryIndex::Hit& hit, const LibraryIndex::MeetingHit& meeting,
                                                const std::set<UUID>& demo) const {
    using EntryKind = LibraryIndex::EntryKind;
    const std::optional<Facts> facts = meetingFacts(meeting.meetingID);
    AskEvidence item;
    item.id = prefix(meeting.meetingID);
    switch (hit.kind) {
        case EntryKind::claim:
            // These ids hash the text, while `statementItem` uses the statement's order, so one
            // statement reached both ways has two ids. `instant` therefore finds repeats by
            // meeting and text, not by id.
            item.id += "claimtext|" + textHash(hit.text);
            item.kind = hit.claimKind ? statementKind(*hit.claimKind) : AskEvidence::Kind::note;
            item.state = hit.state.value_or(VerificationState::unverified);
            item.confirmedByAssistant = hit.confirmedByAssistant;
            // Each kind divides the search score by its own number: a raw 9 gives 2.0 for a
            // statement, 3.0 for a rough note, 1.8 for a passage and 3.6 for an attachment.
            item.score = hit.score / 4.5;
            break;
        case EntryKind::roughNote:
            item.id += "rough|" + textHash(hit.text);
            item.kind = AskEvidence::Kind::roughNote;
            item.score = hit.score / 3;
            break;
        case EntryKind::passage: {
            // Without a passage id there is neither an item id nor a speaker to look up, so the
            // hit gives no item.
            if (!hit.passageID) {
                return std::nullopt;
            }
            item.id += "passage|" + hit.passageID->text();
            item.kind = AskEvidence::Kind::passage;
            // The final false says that a search hit confirms nothing; the speaker filter still
            // tests its speaker because the item's kind is passage.
            item.passage = AskPassage{
                *hit.passageID, hit.meetingSeconds, hit.source, hit.text, speakerOf(facts, *hit.passageID), false};
            item.score = hit.score / 5;
            break;
        }
        case EntryKind::attachmentText:
            item.id += "attachment|" + hit.source.value_or("") + "|" + textHash(hit.text);
            item.kind = AskEvidence::Kind::attachment;
            item.attachmentName = hit.source.value_or(std::string(kUnnamedMaterial));
            item.score = hit.score / 2.5;
            break;
        default: return std::nullopt;
    }
    item.text = hit.text;
    setMeeting(item, meeting.meetingID, meeting.title, meeting.date, facts, demo);
    return item;
}

bool LibraryAsk::matchesSpeaker(const AskEvidence& item, const AskFilters& filters) const {
    const std::optional<std::string> wanted = wantedSpeaker(filters);
    if (!wanted) {
        return true;
    }
    // A passage, or a statement with a confirming passage, is judged by who spoke it, and an
    // unknown speaker fails. Other items, including those with a merely suggested passage, fall
    // through to the meeting's named speakers.
    if (item.passage && (item.passage->confirmsItem || item.kind == AskEvidence::Kind::passage)) {
        return item.passage->speaker && CaseMapping::lowercased(*item.passage->speaker) == *wanted;
    }
    const std::optional<Facts> facts = meetingFacts(item.meetingID);
    return facts && facts->speakers.namedSpeakers.contains(*wanted);
}

bool LibraryAsk::passesTemplates(const UUID& meetingID, const AskFilters& filters) const {
    if (filters.templates.empty()) {
        return true;
    }
    const std::optional<Facts> facts = meetingFacts(meetingID);
    // A meeting whose facts cannot be read counts as the default template here, whereas the roster
    // test in `matchesSpeaker` rejects it.
    const std::string key = facts && facts->templateKey ? *facts->templateKey : std::string(kDefaultTemplate);
    return filters.templates.contains(key);
}

LibraryAsk::Result<AskEvidence> LibraryAsk::statementItem(LibraryIndex& index, const LibraryIndex::Claim& claim,
                                                          const std::set<UUID>& demo) const {
    const std::optional<Facts> facts = meetingFacts(claim.meetingID);
    AskEvidence item;
    if (claim.state == VerificationState::confirmed) {
        LibraryIndex::Result<std::optional<LibraryIndex::ClaimPassage>> passage = index.sourcePassage(claim);
        if (!passage) {
            return std::unexpected(passage.error());
        }
        // A confirmed statement whose passage is not found keeps its confirmed state and has no
        // passage; `statements` may later attach a suggested one.
        if (*passage && (*passage)->id) {
            const LibraryIndex::ClaimPassage& found = **passage;
            item.passage = AskPassage{
                *found.id, found.seconds, found.source, found.text, speakerOf(facts, *found.id), found.confirmsClaim};
        }
    }
    item.id = fmt::format("{}||claim|{}", claim.meetingID.text(), claim.order);
    item.kind = statementKind(claim.kind);
    item.state = claim.state;
    item.confirmedByAssistant = claim.confirmedByAssistant;
    item.text = claim.text;
    setMeeting(item, claim.meetingID, claim.meetingTitle, claim.meetingDate, facts, demo);
    // A relevance that is not above zero becomes 0, so it cannot lower the item's score below that
    // of an unscored one.
    item.score = claim.relevance > 0 ? claim.relevance : 0;
    return item;
}

LibraryAsk::Result<std::vector<AskEvidence>> LibraryAsk::statements(LibraryIndex& index, const AskQuery& query,
                                                                    const AskFilters& filters,
                                                                    const InstantLimits& limits,
                                                                    const std::set<UUID>& demo, IndexedClaim::Kind kind,
                                                                    int& hidden) const {
    // Without a topic only the kind the question asks for is listed, and intent `any` lists
    // neither kind. With a topic both kinds are searched whatever the intent.
    if (query.topic.empty() && intendedKind(query) != kind) {
        return std::vector<AskEvidence>();
    }
    // The empty set excludes no meeting: demo meetings stay in the instant answer and are marked
    // by `isDemo`.
    LibraryIndex::Result<std::vector<LibraryIndex::Claim>> claims =
        index.claims(claimOptions(kind, query, filters, {VerificationState::confirmed, VerificationState::unverified},
                                  {}, kInstantStatementReads));
    if (!claims) {
        return std::unexpected(claims.error());
    }

    std::vector<AskEvidence> kept;
    for (const LibraryIndex::Claim& claim : *claims) {
        Result<AskEvidence> item = statementItem(index, claim, demo);
        if (!item) {
            return std::unexpected(item.error());
        }
        if (item->state == VerificationState::flaggedNotSupported) {
            continue;
        }
        // Worked out before the confirmed-only test, so that `hidden` counts only statements which
        // that filter alone keeps out. The count is added to, not reset, because both kinds share
        // it.
        const bool passes = passesTemplates(item->meetingID, filters) && matchesSpeaker(*item, filters);
        if (filters.confirmedOnly && !item->isConfirmed()) {
            hidden += passes ? 1 : 0;
        } else if (passes) {
            kept.push_back(std::move(*item));
        }
    }
    kept = AskRanking::instantOrder(std::move(kept), query);
    // Cutting after ranking keeps the best statements. A negative limit is taken as 0 and empties
    // the list.
    if (static_cast<int>(kept.size()) > limits.statements) {
        kept.resize(static_cast<std::size_t>(std::max(limits.statements, 0)));
    }

    // Suggested passages come after filtering: they never decide whether a statement is shown.
    // A meeting shows only its first `perMeeting` items, so the rest need no lookup.
    std::unordered_map<UUID, int> shown;
    for (AskEvidence& item : kept) {
        // The count comes first in the condition, so items that already have a passage use up a
        // place too. With `perMeeting` 2, a meeting's third item is skipped even if its first two
        // needed no lookup.
        if (++shown[item.meetingID] > limits.perMeeting || item.passage) {
            continue;
        }
        LibraryIndex::Result<std::optional<LibraryIndex::Hit>> hit = index.suggestedPassage(item.meetingID, item.text);
        if (!hit) {
            return std::unexpected(hit.error());
        }
        if (*hit && (*hit)->passageID) {
            const LibraryIndex::Hit& found = **hit;
            // The final false keeps a suggestion from being taken for a confirmation; the item's
            // state is left as it was.
            item.passage = AskPassage{*found.passageID,
                                      found.meetingSeconds,
                                      found.source,
                                      found.text,
                                      speakerOf(meetingFacts(item.meetingID), *found.passageID),
                                      false};
        }
    }
    return kept;
}

LibraryAsk::Result<InstantAnswer> LibraryAsk::instant(std::string_view question, const AskFilters& filters,
                                                      const InstantLimits& limits) const {
    InstantAnswer answer{AskQuery(question), {}, {}, {}, 0};
    const AskQuery& query = answer.query;
    LibraryIndex::Result<std::shared_ptr<LibraryIndex>> opened = handle_->fresh();
    if (!opened) {
        return std::unexpected(opened.error());
    }
    // `opened` holds the shared pointer until the function returns, which keeps this reference
    // valid through all the lookups below.
    LibraryIndex& index = **opened;
    const std::set<UUID> demo = index.demoMeetingIDs();

    int hidden = 0;
    Result<std::vector<AskEvidence>> decisions =
        statements(index, query, filters, limits, demo, IndexedClaim::Kind::decision, hidden);
    if (!decisions) {
        return std::unexpected(decisions.error());
    }
    Result<std::vector<AskEvidence>> actions =
        statements(index, query, filters, limits, demo, IndexedClaim::Kind::action, hidden);
    if (!actions) {
        return std::unexpected(actions.error());
    }

    std::vector<AskEvidence> mentions;
    if (!query.topic.empty()) {
        // Holds the texts of the statements left after the cut, so that a note or passage with the
        // same words in the same meeting is not shown again as a mention. Decisions and actions
        // that were cut are kept out by their kind instead.
        std::unordered_set<std::string> seen;
        for (const std::vector<AskEvidence>* list : {&*decisions, &*actions}) {
            for (const AskEvidence& item : *list) {
                seen.insert(prefix(item.meetingID) + item.text);
            }
        }
        // Twice the wanted meetings are asked for to make up for those the filters empty: for 5
        // wanted, 10 are searched, and if 3 drop out the remaining 7 are cut to 5. Attachment text
        // is included because no model sees this answer.
        LibraryIndex::Result<std::vector<LibraryIndex::MeetingHit>> found =
            index.search(query.topic, searchOptions(filters, 2 * limits.mentionMeetings, {}, true));
        if (!found) {
            return std::unexpected(found.error());
        }
        for (const LibraryIndex::MeetingHit& meeting : *found) {
            if (!passesTemplates(meeting.meetingID, filters)) {
                continue;
            }
            int count = 0;
            for (const LibraryIndex::Hit& hit : meeting.hits) {
                // Only kept items are counted, so a rejected hit does not use up one of the
                // meeting's places.
                if (count >= limits.perMeeting) {
                    break;
                }
                std::optional<AskEvidence> item = evidence(hit, meeting, demo);
                // Confirmed-only removes unconfirmed notes but leaves passages, rough notes and
                // attachments, which are not statements to be confirmed.
                if (!item || seen.contains(prefix(item->meetingID) + item->text) ||
                    item->kind == AskEvidence::Kind::decision || item->kind == AskEvidence::Kind::action ||
                    item->state == VerificationState::flaggedNotSupported ||
                    (filters.confirmedOnly && item->kind == AskEvidence::Kind::note && !item->isConfirmed()) ||
                    !matchesSpeaker(*item, filters)) {
                    continue;
                }
                mentions.push_back(std::move(*item));
                ++count;
            }
        }
    }

    answer.decisions = AskRanking::grouped(*decisions, limits.perMeeting);
    answer.actions = AskRanking::grouped(*actions, limits.perMeeting);
    // The loop above has already limited the items of each meeting, so the grouping needs no limit
    // of its own.
    answer.mentions = AskRanking::grouped(mentions, std::numeric_limits<long long>::max());
    if (static_cast<int>(answer.mentions.size()) > limits.mentionMeetings) {
        answer.mentions.resize(static_cast<std::size_t>(std::max(limits.mentionMeetings, 0)));
    }
    answer.hiddenUnverified = hidden;
    return answer;
}

}  // namespace nolt
