/*
 * Keeps a search sink in step with the meeting list by sending differences. A list change restarts
 * the delay, whose end calls refresh(); that advances the generation and spawns compute() unless
 * it already runs. compute() hands a snapshot to difference() on the pool and, back on the loop,
 * sends the result only if the generation still matches. The list of identifiers and fingerprints
 * told last links one round to the next: it is replaced with each accepted result and emptied
 * whenever the sink is cleared.
 */
#include "app/shell/SystemSearchIndexer.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <set>

#include "core/async/Awaitables.h"
#include "core/async/ThreadPool.h"
#include "core/notes/NoteDocument.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"
#include "core/storage/LibraryReader.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

// The subscription's callback uses the delayed call, so the delayed call is declared before it and
// outlives it on destruction.
SystemSearchIndexer::SystemSearchIndexer(MainLoop& loop, ThreadPool& workers, const Published<MeetingList>& meetings,
                                         Defaults& defaults, const LibraryReader& library, Sink& sink)
    : workers_(workers), meetings_(meetings), defaults_(defaults), library_(library), sink_(sink),
      pending_(loop, debounce, DelayedCall::Restart::onEveryRequest, [this] { refresh(); }),
      observation_(meetings_.observe([this] { pending_.request(); })), tasks_(loop) {}

void SystemSearchIndexer::start() {
    if (std::exchange(started_, true)) return;
    // Clearing the sink and forgetting belong together: with nothing on record, the refresh finds
    // every eligible meeting changed and sends it.
    sink_.removeAll();
    forget();
    refresh();
}

bool SystemSearchIndexer::isEnabled(const Defaults& defaults) { return defaults.get<bool>(enabledKey).value_or(true); }

void SystemSearchIndexer::setEnabled(bool on) {
    defaults_.set(enabledKey, on);
    if (!on) {
        sink_.removeAll();
        forget();
        return;
    }
    // Switching on while already on sends only differences, since the record of what was told is
    // still there. Before start() this does nothing but store the switch.
    refresh();
}

void SystemSearchIndexer::forget() {
    // A new empty list replaces the pointer, because a running computation may still be reading
    // the old one through its snapshot.
    indexed_ = std::make_shared<const Told>();
    ++generation_;
}

void SystemSearchIndexer::refresh() {
    if (!started_ || !isEnabled(defaults_)) return;
    // Advanced before the check for a running computation, or that one would not notice this
    // request and would send its older result.
    ++generation_;
    // A computation already running sees the newer generation when it is back and starts over.
    if (std::exchange(computing_, true)) return;
    tasks_.spawn(compute());
}

// Loops until a result is current or the mirroring is off. If the switch goes off and on during a
// computation, the generation has moved on by two, the result is dropped, and the next round
// compares with the emptied list, so everything is sent again.
Task<void> SystemSearchIndexer::compute() {
    while (started_ && isEnabled(defaults_)) {
        const std::uint64_t generation = generation_;
        // Copies pointers to the shared meetings, not the meetings. Named before the co_await:
        // g++ 12 destroyed the snapshot twice when the lambda was a temporary inside it.
        auto work = [snapshot = Snapshot{meetings_.get(), library_.demoMeetingIDs(), indexed_}](std::stop_token stop) {
            return difference(snapshot, stop);
        };
        Difference found = co_await runOn(workers_, std::move(work));
        // Only a stopped computation returns without a list; an empty library still gives a list
        // with no elements.
        if (!found.current) break;
        if (generation != generation_) continue;
        indexed_ = std::move(found.current);
        // Done before telling the sink, so a refresh it asks for starts a computation of its own.
        computing_ = false;
        if (!found.changed.empty()) sink_.index(std::move(found.changed));
        if (!found.removed.empty()) sink_.remove(std::move(found.removed));
        co_return;
    }
    computing_ = false;
}

SystemSearchIndexer::Difference SystemSearchIndexer::difference(const Snapshot& snapshot, const std::stop_token& stop) {
    std::vector<Entry> fresh;
    for (const Meeting& meeting : snapshot.meetings) {
        // The indexer is going away: nobody reads the result.
        if (stop.stop_requested()) return {};
        if (snapshot.demos.contains(meeting.id)) continue;
        // A meeting is also skipped when any of its audio files is the demo recording, whatever
        // its identifier.
        const bool demoAudio = std::any_of(meeting.audio.begin(), meeting.audio.end(), [](const AudioArtifact& audio) {
            return audio.relativePath == demoRecording;
        });
        if (demoAudio) continue;
        fresh.push_back(entry(meeting));
    }
    // By identifier, beside what was told; of two entries with one identifier the first stays.
    std::ranges::stable_sort(fresh, std::less<>(), &Entry::id);
    fresh.erase(std::ranges::unique(fresh, std::equal_to<>(), &Entry::id).begin(), fresh.end());
    auto current = std::make_shared<Told>();
    current->reserve(fresh.size());
    Difference found;
    const Told& told = *snapshot.indexed;
    auto known = told.begin();
    // Both lists ascend by identifier, so one pass pairs them. With A and C told and B and C
    // fresh, A is passed over and removed, B is new and so changed, and C is sent only if its
    // fingerprint differs.
    for (Entry& entry : fresh) {
        for (; known != told.end() && known->first < entry.id; ++known) found.removed.push_back(known->first);
        const std::uint64_t fingerprint = fingerprintOf(entry);
        current->emplace_back(entry.id, fingerprint);
        bool same = false;
        // The told element is passed even when the fingerprints differ; otherwise a changed
        // meeting would also be listed as removed.
        if (known != told.end() && known->first == entry.id) same = (known++)->second == fingerprint;
        if (!same) found.changed.push_back(std::move(entry));
    }
    for (; known != told.end(); ++known) found.removed.push_back(known->first);
    // Entries of the same date keep their identifier order.
    std::stable_sort(found.changed.begin(), found.changed.end(),
                     [](const Entry& a, const Entry& b) { return a.date > b.date; });
    found.current = std::move(current);
    return found;
}

// The values are compared only within one run of the program, as std::hash promises no equal
// results between runs. Two different entries could in principle share a value, and the change
// would then go unsent.
std::uint64_t SystemSearchIndexer::fingerprintOf(const Entry& entry) {
    std::uint64_t hash = 0;
    // Each part's hash folded in by its place, so that moving text between parts changes it.
    const auto mix = [&hash](std::uint64_t part) { hash = (hash ^ part) * 0x9E3779B97F4A7C15ULL + (hash >> 29); };
    const std::hash<std::string_view> text;
    mix(text(entry.title));
    mix(text(entry.summary));
    mix(std::bit_cast<std::uint64_t>(entry.date.secondsSinceReferenceDate()));
    // The count goes in ahead of the names.
    mix(entry.attendees.size());
    for (const std::string& name : entry.attendees) mix(text(name));
    return hash;
}

// The summary comes from the first three claims of the enhanced notes, or from the rough notes
// when there are no claims. Line breaks become single spaces and blank lines vanish, so "Plan", an
// empty line and "  Budget" give "Plan Budget".
SystemSearchIndexer::Entry SystemSearchIndexer::entry(const Meeting& meeting) {
    const NoteDocument notes(meeting.enhancedNotes);
    std::string source;
    if (!notes.claims().empty()) {
        for (std::size_t index = 0; index < std::min<std::size_t>(3, notes.claims().size()); ++index) {
            if (index > 0) source += ' ';
            source += notes.claims()[index].text;
        }
    } else {
        source = meeting.roughNotes;
    }
    std::string summary;
    for (std::string_view line : Whitespace::split(source, Whitespace::Set::newline)) {
        const std::string_view kept = Whitespace::trimmed(line, Whitespace::Set::horizontal);
        if (kept.empty()) continue;
        if (!summary.empty()) summary += ' ';
        summary += kept;
    }
    // Counted in graphemes, so no visible character is cut apart. A summary of 280 stays whole;
    // one of 281 keeps its first 280 and gains the ellipsis.
    if (Graphemes::count(summary) > summaryLimit) summary = std::string(Graphemes::prefix(summary, summaryLimit)) + "…";
    return Entry{meeting.id, meeting.title, std::move(summary), meeting.startedAt.value_or(meeting.createdAt),
                 attendees(meeting)};
}

// Attendees come before speakers, and a name is kept where it first appears. Names are trimmed
// before they are compared, so "Ann " and "Ann" are one, but "ann" is another.
std::vector<std::string> SystemSearchIndexer::attendees(const Meeting& meeting) {
    std::vector<std::string> names;
    auto add = [&names](const std::optional<std::string>& name) {
        if (!name) return;
        const std::string kept(Whitespace::trimmed(*name));
        if (kept.empty() || std::find(names.begin(), names.end(), kept) != names.end()) return;
        names.push_back(kept);
    };
    for (const MeetingAttendee& attendee : meeting.attendees) add(attendee.name);
    for (const MeetingSpeaker& speaker : meeting.speakers) add(speaker.name);
    return names;
}

}  // namespace nolt
