// The recent sources of a saved library action that works on recent meetings: the rough
// notes, AI notes or transcript of the newest meetings that pass the filters (or, with a
// speaker, that speaker's passages), read straight from the meeting files and interleaved.
#include "core/ask/LibraryAsk.h"
#include "core/transcript/TranscriptLineHeads.h"
#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

// Counted in user-perceived characters, not bytes, and applied to each item's text.
constexpr std::size_t kMaxCharacters = 8000;

// Fills the fields that every recent source shares; callers add state or passage details
// afterwards. The suffix tells items of one meeting apart: a fixed word for whole texts, the
// passage's ID for passages.
AskEvidence recentItem(const LibraryMeeting& meeting, std::string_view suffix, AskEvidence::Kind kind,
                       std::string_view text) {
    AskEvidence item;
    item.id = meeting.id.text() + "|action|" + std::string(suffix);
    item.kind = kind;
    item.text = std::string(Graphemes::prefix(text, kMaxCharacters));
    item.meetingID = meeting.id;
    item.meetingTitle = meeting.title;
    item.meetingDate = meeting.date();
    item.templateKey = meeting.templateName;
    // The same for every item: order here comes from the meetings' order and the interleaving, not
    // from a score.
    item.score = 1.0;
    return item;
}

// The start is included and the end is not, so adjoining periods never share a meeting. A bound
// that is not set lets every date through.
bool withinDates(const LibraryMeeting& meeting, const AskFilters& filters) {
    const Timestamp date = meeting.date();
    return (!filters.from || date >= *filters.from) && (!filters.to || date < *filters.to);
}

}  // namespace

// Works in two ways. Without a speaker it offers the meeting's whole texts, at most two of them,
// and leaves the cut to perMeeting to recentSources; with a speaker it offers only that speaker's
// passages and stops at perMeeting itself.
std::vector<AskEvidence> LibraryAsk::meetingItems(const LibraryMeeting& meeting, const AskFilters& filters,
                                                  int perMeeting) const {
    std::vector<AskEvidence> items;
    if (!filters.speaker || filters.speaker->empty()) {
        if (!Whitespace::isBlank(meeting.roughNotes)) {
            items.push_back(recentItem(meeting, "rough", AskEvidence::Kind::roughNote, meeting.roughNotes));
        }
        if (!filters.confirmedOnly && !Whitespace::isBlank(meeting.enhancedNotes)) {
            AskEvidence notes = recentItem(meeting, "note", AskEvidence::Kind::note, meeting.enhancedNotes);
            // Marks AI notes as unconfirmed, and for the same reason confirmedOnly leaves them out
            // above.
            notes.state = VerificationState::unverified;
            items.push_back(std::move(notes));
        }
        // The transcript is a fallback for a meeting that gave nothing so far. With confirmedOnly
        // set, a meeting that has AI notes but no rough notes also ends up here.
        if (items.empty() && !Whitespace::isBlank(meeting.transcript)) {
            // Its line heads name the sides as the detail does, for the person who reads the source.
            const std::string named = TranscriptLineHeads::named(meeting.transcript, meeting.sides(reader_.yourName()));
            items.push_back(recentItem(meeting, "transcript", AskEvidence::Kind::passage, named));
        }
        return items;
    }
    // Folded once before the loop; each passage's speaker name is folded the same way, so letter
    // case does not matter in the comparison.
    const std::string wanted = CaseMapping::caseFolded(*filters.speaker);
    const SpeakerNames names = speakers_(meeting, reader_.yourName());
    for (const LibraryMeeting::Passage& passage : meeting.passages) {
        if (static_cast<int>(items.size()) >= perMeeting) {
            break;
        }
        // A passage without an entry in the names map cannot be matched to the wanted speaker and
        // is skipped, as is one with blank text.
        const auto speaker = names.passageSpeakers.find(passage.id);
        if (speaker == names.passageSpeakers.end() || CaseMapping::caseFolded(speaker->second) != wanted ||
            Whitespace::isBlank(passage.text)) {
            continue;
        }
        AskEvidence item = recentItem(meeting, passage.id.text(), AskEvidence::Kind::passage, passage.text);
        // Keeps the passage's full text and its place in the recording, while the item's own text
        // is cut to kMaxCharacters.
        item.passage =
            AskPassage{passage.id, passage.startSeconds, passage.source, passage.text, speaker->second, false};
        items.push_back(std::move(item));
    }
    return items;
}

// Collects one group of items per meeting, then deals them out in turns so that a single meeting
// cannot fill the list. Nothing is sorted here: the order in which the reader returns the meetings
// decides which ones are used.
std::vector<AskEvidence> LibraryAsk::recentSources(const AskFilters& filters, const RetrievalLimits& limits) const {
    if (limits.sources < 1 || limits.perMeeting < 1) {
        return {};
    }
    const std::set<UUID> demo = reader_.demoMeetingIDs();
    std::vector<std::vector<AskEvidence>> groups;
    for (const LibraryMeeting& meeting : reader_.allMeetings()) {
        // Every group holds at least one item, so this many groups already fill the list in the
        // first round, and further meetings could add nothing.
        if (static_cast<int>(groups.size()) >= limits.sources) {
            break;
        }
        // Demo meetings are recognised by ID or by their look. An empty template filter admits all
        // meetings; otherwise a meeting without a template is compared as an empty name.
        if (demo.contains(meeting.id) || LibraryReader::looksLikeDemo(meeting) || !withinDates(meeting, filters) ||
            (!filters.templates.empty() && !filters.templates.contains(meeting.templateName.value_or("")))) {
            continue;
        }
        std::vector<AskEvidence> items = meetingItems(meeting, filters, limits.perMeeting);
        // A meeting with nothing to offer does not use up a place among the groups.
        if (items.empty()) {
            continue;
        }
        // Keeps the front of the list, so with a limit of 1 the rough notes win over the AI notes.
        if (static_cast<int>(items.size()) > limits.perMeeting) {
            items.resize(static_cast<std::size_t>(limits.perMeeting));
        }
        groups.push_back(std::move(items));
    }

    std::vector<AskEvidence> interleaved;
    // Takes the first item of every meeting, then the second, and so on. Groups (a1, a2), (b1),
    // (c1, c2) with a limit of 4 give a1, b1, c1, a2.
    for (std::size_t position = 0; position < static_cast<std::size_t>(limits.perMeeting); ++position) {
        for (const std::vector<AskEvidence>& group : groups) {
            if (position < group.size()) {
                interleaved.push_back(group[position]);
                if (static_cast<int>(interleaved.size()) >= limits.sources) {
                    return interleaved;
                }
            }
        }
    }
    return interleaved;
}

}  // namespace nolt
