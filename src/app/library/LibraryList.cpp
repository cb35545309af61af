/*
 * Decides which meetings the sidebar lists and turns them into display rows. The filtered meetings
 * go either through the search service to resultRow, or through LibraryRowTexts::meetingRows,
 * which reuses rows by meeting object, and then through the marks laid over them. The remembered
 * rows hold only what comes from the meeting itself, so a state kept elsewhere has to be applied
 * again on each call.
 */
#include "app/library/LibraryList.h"

#include "app/recorder/RecordingTitlePresentation.h"
#include "app/store/LibrarySidebar.h"
#include "app/store/UnsavedMeetingText.h"
#include "core/async/ProcessorCount.h"
#include "core/model/MeetingTags.h"
#include "core/notes/MeetingStatus.h"
#include "core/text/CaseMapping.h"
#include "core/text/Locales.h"
#include "core/text/TimeZone.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <thread>

namespace nolt {

namespace {

// A library's first listing makes all its rows at once, and thousands of dates keep the window
// waiting: they are shared out over the processors this process may use, at least this many
// rows a thread, so that a small library is made on this one alone.
constexpr std::size_t kRowsPerThread = 2000;

}  // namespace

LibraryRowTexts::LibraryRowTexts() : LibraryRowTexts(Locales::forDates(), TimeZone::current()) {}

LibraryRowTexts::LibraryRowTexts(std::string_view locale, const TimeZone& zone)
    : formatters_{.day = DateFormatter::forUse(DateFormatter::Use::day, locale, zone),
                  .moment = DateFormatter::forUse(DateFormatter::Use::recordingMoment, locale, zone),
                  .locale = std::string(locale),
                  .zone = zone} {}

std::string LibraryRowTexts::date(const Meeting& meeting) const { return formatters_.date(meeting); }

LibraryRow LibraryRowTexts::meetingRow(const Meeting& meeting) const { return formatters_.meetingRow(meeting); }

std::string LibraryRowTexts::Formatters::date(const Meeting& meeting) const {
    // A recorder meeting without a start time falls back to its creation time. It leaves the
    // remembered day untouched, so it does not interrupt a run.
    if (meeting.recorderCapture.has_value()) return moment.format(meeting.startedAt.value_or(meeting.createdAt));
    // Rows come newest first, so the meetings of one day follow one another: the text a day
    // shows is the same for each of them, and is made once for the run.
    const CivilTime civil = zone.civilTime(meeting.createdAt);
    // The day is taken in the row's own time zone: 23:50 and 00:10 are two days there even when
    // they share a day in another zone.
    const std::array<int, 3> localDay{civil.year, civil.month, civil.day};
    // `lastDay` starts empty and so differs from every day, which makes the first call format its
    // text.
    if (lastDay != localDay) {
        lastDayText = day.format(meeting.createdAt);
        lastDay = localDay;
    }
    return lastDayText;
}

LibraryRow LibraryRowTexts::Formatters::meetingRow(const Meeting& meeting) const {
    LibraryRow row{.id = meeting.id, .kind = LibraryRow::Kind::meeting};
    row.title = RecordingTitlePresentation::displayTitle(meeting, locale, zone);
    row.date = date(meeting);
    const MeetingPhase phase = MeetingStatus::phase(meeting);
    row.phase = std::string(phase.label());
    // Only the recover and capture phases have a tone of their own; the marks laid on later can
    // replace it.
    row.tone = phase == MeetingPhase::recover   ? LibraryRow::Tone::attention
               : phase == MeetingPhase::capture ? LibraryRow::Tone::recording
                                                : LibraryRow::Tone::secondary;
    for (const std::string& tag : meeting.tags()) {
        if (!row.tags.empty()) row.tags += ", ";
        row.tags += tag;
    }
    return row;
}

std::vector<LibraryRow> LibraryRowTexts::meetingRows(const MeetingList& meetings) {
    const std::vector<MeetingList::Entry>& entries = meetings.entries();
    // Becomes the new memory at the end. Whatever is still in `remembered_` then belongs to
    // meetings no longer listed and is dropped, so a meeting that was filtered out gets its row
    // made again when it returns.
    std::unordered_map<const Meeting*, Remembered> kept;
    kept.reserve(entries.size());
    std::vector<LibraryRow> rows(entries.size());
    std::vector<std::size_t> fresh;
    for (std::size_t at = 0; at < entries.size(); ++at) {
        // Extracting moves the whole map node over without copying its row. After one of 3000
        // meetings was replaced, 2999 nodes are found here and one position is fresh.
        auto node = remembered_.extract(entries[at].get());
        if (node.empty()) {
            fresh.push_back(at);
            continue;
        }
        // Copied before the node is moved into `kept`, because the node handle is empty after
        // that.
        rows[at] = node.mapped().row;
        kept.insert(std::move(node));
    }
    makeRows(entries, fresh, rows);
    // Runs after makeRows has returned, when the fresh rows are filled in. A meeting object listed
    // twice keeps its first entry.
    for (const std::size_t at : fresh) kept.try_emplace(entries[at].get(), Remembered{entries[at], rows[at]});
    remembered_ = std::move(kept);
    return rows;
}

void LibraryRowTexts::makeRows(const std::vector<MeetingList::Entry>& entries, std::span<const std::size_t> fresh,
                               std::vector<LibraryRow>& rows) const {
    // 1500 fresh rows divide to 0 and are raised to one part; 4001 give two parts if there are two
    // processors. The clamp needs a processor count of at least 1.
    const std::size_t parts =
        std::clamp<std::size_t>(fresh.size() / kRowsPerThread, 1, static_cast<std::size_t>(ProcessorCount::active()));
    const auto make = [&](std::size_t part, const Formatters& with) {
        // The bounds are computed from the total, so neighbouring parts meet without gap or
        // overlap: 4001 rows in two parts are 0 to 2000 and 2000 to 4001, the end excluded.
        for (std::size_t at = fresh.size() * part / parts; at < fresh.size() * (part + 1) / parts; ++at) {
            // The threads write without a lock because each position belongs to one part and
            // `rows` already has its full size; growing it here would move the elements under the
            // other threads.
            rows[fresh[at]] = with.meetingRow(*entries[fresh[at]]);
        }
    };
    // Declared after `make`, which the threads use by reference: on return the threads are joined
    // first, and `make` and `parts` go away after them.
    std::vector<std::jthread> others;
    for (std::size_t part = 1; part < parts; ++part) {
        // The formatters are copied here on the calling thread, before part 0 starts to write the
        // remembered day in `formatters_`.
        others.emplace_back([&make, part, with = formatters_] { make(part, with); });
    }
    // The calling thread makes the first part itself, so a single part starts no thread.
    make(0, formatters_);
}

LibraryRow LibraryRowTexts::resultRow(const MeetingSearchResult& result) {
    auto source = upperSources_.find(result.source);
    if (source == upperSources_.end()) {
        // Materials name their own sources; a library of many keeps no more than a few hundred.
        if (upperSources_.size() >= 256) upperSources_.clear();
        // The iterator is taken from the new entry, since the map may just have been emptied. Rows
        // made earlier are not affected: they hold their own copy of the source.
        source = upperSources_.emplace(result.source, CaseMapping::uppercased(result.source)).first;
    }
    return LibraryRow{.id = result.meetingID,
                      .kind = LibraryRow::Kind::result,
                      .title = result.title,
                      .source = source->second,
                      .excerpt = result.excerpt};
}

namespace LibraryList {

MeetingList sidebarMeetings(const MeetingStore& store, const MainWindowState& state) {
    const MeetingList& all = store.meetings().get();
    const SidebarFolderFilter& filter = state.folderFilter.get();
    const std::set<std::string>& tags = state.tagFilter.get();
    // Shared, not copied: read at every keystroke of a search.
    if (filter.kind == SidebarFolderFilter::Kind::all && tags.empty()) return all;
    const LibrarySidebar sidebar(all, store.folders().get());
    // Holds the store's own entries, not new meeting objects, so the rows remembered by object are
    // still found after a change of filter.
    std::vector<MeetingList::Entry> kept;
    for (const MeetingList::Entry& entry : all.entries()) {
        if (!sidebar.matches(*entry, filter)) continue;
        bool tagged = true;
        // Every chosen tag has to match: with "a" and "b" chosen, a meeting tagged only "a" is
        // left out.
        for (const std::string& tag : tags) {
            if (!MeetingTags::matches(entry->tags(), tag)) {
                tagged = false;
                break;
            }
        }
        if (tagged) kept.push_back(entry);
    }
    return MeetingList(std::move(kept));
}

std::string_view arrivalPhase(ImportLedger::Via via) {
    // Any origin other than a device reads as the watched folder, so a further kind of origin
    // needs its own case here.
    return via == ImportLedger::Via::device ? "New from recorder" : "New from watched folder";
}

namespace {

std::vector<LibraryRow> resultRows(const std::vector<MeetingSearchResult>& results, LibraryRowTexts& texts) {
    std::vector<LibraryRow> rows;
    rows.reserve(results.size());
    for (const MeetingSearchResult& result : results) rows.push_back(texts.resultRow(result));
    return rows;
}

// The order of the marks is their priority, as each overwrites the phase and tone set before it:
// an arrival gives way to the open question, and both give way to "Not saved".
std::vector<LibraryRow> meetingRows(const MeetingStore& store, const MeetingList& listed, LibraryRowTexts& texts,
                                    const std::optional<UUID>& questionID, const ImportArrivals& arrivals) {
    // These are copies of the remembered rows, so marking them does not change what the next
    // listing starts from.
    std::vector<LibraryRow> rows = texts.meetingRows(listed);
    // Marks of the import center, not of the meeting: the remembered rows do not carry them.
    for (LibraryRow& row : rows) {
        const auto arrival = arrivals.find(row.id);
        if (arrival == arrivals.end()) continue;
        row.phase = std::string(arrivalPhase(arrival->second));
        row.tone = LibraryRow::Tone::attention;
    }
    // The question lives in the app model, not in the meeting: the remembered rows do not carry it.
    if (questionID) {
        for (LibraryRow& row : rows) {
            if (row.id != *questionID) continue;
            row.phase = std::string(questionPhase);
            row.tone = LibraryRow::Tone::attention;
        }
    }
    // The mark lives in the store, not in the meeting: the remembered rows do not carry it.
    if (!store.unsaved().get().empty()) {
        for (LibraryRow& row : rows) {
            if (store.isSaved(row.id)) continue;
            row.phase = std::string(UnsavedMeetingText::label);
            row.tone = LibraryRow::Tone::attention;
        }
    }
    return rows;
}

}  // namespace

std::vector<LibraryRow> rows(const MeetingStore& store, const MainWindowState& state, LibrarySearchService& search,
                             LibraryRowTexts& texts, const std::optional<UUID>& questionID,
                             const ImportArrivals& arrivals) {
    const MeetingList listed = sidebarMeetings(store, state);
    const std::string& query = state.search.get();
    // The text is used untrimmed, so a single space already switches the list from meetings to
    // results. Result rows get none of the marks.
    if (!query.empty()) return resultRows(search.results(listed, query), texts);
    return meetingRows(store, listed, texts, questionID, arrivals);
}

std::optional<std::vector<LibraryRow>> rowsWithoutScoring(const MeetingStore& store, const MainWindowState& state,
                                                          LibrarySearchService& search, LibraryRowTexts& texts,
                                                          const std::optional<UUID>& questionID,
                                                          const ImportArrivals& arrivals) {
    // Not const, so that the list can be handed over to the search below.
    MeetingList listed = sidebarMeetings(store, state);
    const std::string& query = state.search.get();
    if (query.empty()) return meetingRows(store, listed, texts, questionID, arrivals);
    // The remembered results belong to the search service and are turned into rows at once, before
    // it is called again.
    if (const std::vector<MeetingSearchResult>* results = search.remembered(listed, query))
        return resultRows(*results, texts);
    search.ask(std::move(listed), query);
    return std::nullopt;
}

std::optional<std::string> emptyText(const MeetingStore& store, const MainWindowState& state, std::size_t rowCount) {
    // Until the library is read, no count or empty folder is the truth yet.
    if (store.loading().get()) return std::string(loadingText);
    // An empty library and a running search get no line here, because neither is explained by the
    // folder or the tags.
    if (rowCount > 0 || !state.search.get().empty() || store.meetings().get().empty()) return std::nullopt;
    // With both a folder and tags chosen, the tags are named as the reason.
    return std::string(state.tagFilter.get().empty() ? "No meetings in this folder" : "No meetings with these tags");
}

bool noMatches(const MainWindowState& state, std::size_t rowCount) {
    // Once the library is read, emptyText returns nothing for this state, so the two notes do not
    // show together.
    return !state.search.get().empty() && rowCount == 0;
}

std::optional<std::string> askTitle(const MainWindowState& state) {
    const std::string& search = state.search.get();
    // Trimming only decides whether the row shows; the title quotes the search as typed, outer
    // spaces included.
    if (Whitespace::trimmed(search, Whitespace::Set::horizontal).empty()) return std::nullopt;
    return "Ask your meetings about “" + search + "”";
}

// Blocking disables the three imports but leaves them in the menu, so the items keep their places.
// The other three stay enabled.
std::vector<LibraryToolItem> toolItems(bool actionBlocked) {
    using Action = LibraryToolItem::Action;
    return {
        {Action::importRecordings, "Import recordings…", !actionBlocked, false},
        {Action::importBundle, "Import meeting bundle…", !actionBlocked, false},
        {Action::importGranola, "Import Granola notes…", !actionBlocked, false},
        {Action::reviewedFollowUps, "Reviewed follow-ups…", true, true},
        {Action::projectHistory, "Project history…", true, false},
        {Action::recordingRecovery, "Recording recovery…", true, false},
    };
}

}  // namespace LibraryList

}  // namespace nolt
