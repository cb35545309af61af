// The people file and a person's page at their limits.
//   BM_PeopleLoadAndSave: 500 profiles in a file near 8,000,000 bytes, one load of the store and
//   one save of a changed profile, against the floor of the same work (the file read and parsed
//   by simdjson, its bytes replaced atomically); the p95 ratio's target is at most 2. Two files:
//   /0 filled with conversation links (plain notes), /1 with the longest notes and other names
//   made of letters with combining accents, the worst case for counting characters. The floor's
//   parser is kept from one iteration to the next, so its parsed form is written into memory
//   already in place; a one-time reader's parser, made for the file, is timed beside it and
//   reported (fresh_floor_*), not judged.
//   BM_PersonContinuity: a person linked to 2,000 meetings, each with a recording on disk and
//   passages of the person's named speaker: the page's build (reviewed history and audible
//   passages) against PeopleContinuity::passages alone; the p95 ratio's target is at most 1.2.
//   BM_PeopleRows: the People list's rows over a library of 10,000 meetings with transcripts and
//   500 profiles, as the page asks them after every library change (the visible meetings' ids,
//   then each profile's count), against building the id set alone, interleaved; the p95
//   ratio's target is at most 3 (the counts and the names' collation come on top of the ids).
// Each iteration is timed; the library is made in a fresh temporary folder for each run.

#include "app/people/PeopleBrowser.h"
#include "app/people/PeopleStore.h"
#include "app/people/PersonPage.h"
#include "core/files/PosixFileSystem.h"
#include "support/Summary.h"
#include "support/Timing.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace nolt;
using bench::milliseconds;
using bench::percentile;
using bench::SteadyClock;

void report(benchmark::State& state, const std::vector<double>& measured, const std::vector<double>& floor) {
    if (measured.empty() || floor.size() != measured.size()) return;
    state.counters["p50_ms"] = percentile(measured, 0.50);
    state.counters["p95_ms"] = percentile(measured, 0.95);
    state.counters["floor_p50_ms"] = percentile(floor, 0.50);
    state.counters["floor_p95_ms"] = percentile(floor, 0.95);
    state.counters["p95_ratio"] = percentile(measured, 0.95) / percentile(floor, 0.95);
}

// The table's row: the p95 ratio of `measured` over `floor` at most `targetRatio`.
void judge(benchmark::State& state, const std::string& measure, const std::vector<double>& measured,
           const std::vector<double>& floor, double targetRatio) {
    bench::PairRuns runs{.nolt = {measured}, .reference = {floor}};
    runs.succeeded = !state.error_occurred() && !measured.empty() && floor.size() == measured.size();
    bench::reportPair(state, measure, runs, targetRatio, bench::PairRatio::p95s);
}

std::filesystem::path scratch(std::string_view name) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / fmt::format("nolt-bench-{}-{}", name, ::getpid());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "local");
    return root;
}

// 500 profiles, each with a plain 4,000-character note and as many conversation links (each
// naming one speaker) as keep the file within its limit.
std::vector<ContinuityPerson> linkedPeople() {
    const std::string notes(ContinuityPerson::kMaximumNotesCharacters, 'n');
    std::vector<ContinuityPerson> people;
    for (std::size_t index = 0; index < PeopleStore::mostPeople; ++index) {
        people.push_back(ContinuityPerson{.id = UUID::random(),
                                          .name = fmt::format("Person {:03}", index),
                                          .aliases = {},
                                          .notes = notes,
                                          .conversations = {}});
    }
    const std::size_t perLink =
        PeopleStore::encoded(
            {ContinuityPerson{.id = UUID::random(),
                              .name = "x",
                              .aliases = {},
                              .notes = {},
                              .conversations = {ContinuityPerson::Conversation(
                                  UUID::random(), std::vector<MeetingSpeaker>{MeetingSpeaker{
                                                      .id = UUID::random(), .name = "Speaker", .voices = {}}})}}})
            .size() -
        PeopleStore::encoded(
            {ContinuityPerson{.id = UUID::random(), .name = "x", .aliases = {}, .notes = {}, .conversations = {}}})
            .size();
    const std::size_t room = PeopleStore::mostFileBytes - PeopleStore::encoded(people).size();
    const std::size_t links = room / perLink / people.size();
    for (ContinuityPerson& person : people) {
        for (std::size_t link = 0; link < links; ++link) {
            const MeetingSpeaker speaker{.id = UUID::random(), .name = "Speaker", .voices = {}};
            person.conversations.emplace_back(UUID::random(), std::vector<MeetingSpeaker>{speaker});
        }
    }
    return people;
}

// 500 profiles with the longest notes, each grapheme a letter and an accent, and as many
// 100-character other names as still keep the file within its limit.
std::vector<ContinuityPerson> accentedPeople() {
    std::string notes;
    for (std::size_t i = 0; i < ContinuityPerson::kMaximumNotesCharacters; ++i) notes += "e\xCC\x81";
    for (std::size_t aliases = ContinuityPerson::kMaximumAliases; aliases > 0; --aliases) {
        std::vector<ContinuityPerson> people;
        for (std::size_t index = 0; index < PeopleStore::mostPeople; ++index) {
            ContinuityPerson person{.id = UUID::random(),
                                    .name = fmt::format("Person {:03}", index),
                                    .aliases = {},
                                    .notes = notes,
                                    .conversations = {}};
            for (std::size_t a = 0; a < aliases; ++a) person.aliases.push_back(fmt::format("{:03}{:0>97}", a, index));
            people.push_back(std::move(person));
        }
        if (PeopleStore::encoded(people).size() <= PeopleStore::mostFileBytes) return people;
    }
    return {};
}

void BM_PeopleLoadAndSave(benchmark::State& state) {
    PosixFileSystem files;
    const std::filesystem::path root = scratch("people");
    const std::string bytes = PeopleStore::encoded(state.range(0) == 0 ? linkedPeople() : accentedPeople());
    if (!files.replaceAtomically(root / "local" / "people.json", bytes)) {
        state.SkipWithError("cannot write the people file");
        return;
    }
    simdjson::dom::parser parser;
    std::vector<double> store;
    std::vector<double> floor;
    std::vector<double> freshFloor;
    bool flip = false;
    for (auto _ : state) {
        SteadyClock::time_point start = SteadyClock::now();
        PeopleStore loaded(files, root);
        const ContinuityPerson before = loaded.people.get().front();
        ContinuityPerson changed = before;
        changed.name.back() = (flip = !flip) ? 'x' : 'y';
        const bool saved = loaded.save(changed, before);
        store.push_back(milliseconds(start));
        if (!saved) {
            state.SkipWithError(loaded.error.get().value_or("the store refused the save").c_str());
            break;
        }
        start = SteadyClock::now();
        auto read = files.readFile(root / "local" / "people.json", PeopleStore::mostFileBytes);
        simdjson::dom::element parsed;
        const bool ok = read && parser.parse(*read).get(parsed) == simdjson::SUCCESS &&
                        files.replaceAtomically(root / "floor.json", *read).has_value();
        floor.push_back(milliseconds(start));
        benchmark::DoNotOptimize(parsed);
        start = SteadyClock::now();
        read = files.readFile(root / "local" / "people.json", PeopleStore::mostFileBytes);
        simdjson::dom::parser once;
        const bool freshOk = read && once.parse(*read).get(parsed) == simdjson::SUCCESS &&
                             files.replaceAtomically(root / "floor.json", *read).has_value();
        freshFloor.push_back(milliseconds(start));
        benchmark::DoNotOptimize(parsed);
        if (!ok || !freshOk) {
            state.SkipWithError("the floor's read, parse or write failed");
            break;
        }
    }
    if (!freshFloor.empty() && freshFloor.size() == store.size()) {
        state.counters["fresh_floor_p50_ms"] = percentile(freshFloor, 0.50);
        state.counters["fresh_floor_p95_ms"] = percentile(freshFloor, 0.95);
        state.counters["p95_ratio_fresh_floor"] = percentile(store, 0.95) / percentile(freshFloor, 0.95);
    }
    std::filesystem::remove_all(root);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    report(state, store, floor);
    judge(state,
          state.range(0) == 0
              ? "People file of 500 profiles with conversation links: load + save vs its floor, p95"
              : "People file of 500 profiles with accented notes and names: load + save vs its floor, p95",
          store, floor, 2);
}

void BM_PersonContinuity(benchmark::State& state) {
    PosixFileSystem files;
    const std::filesystem::path root = scratch("continuity");
    const MeetingRepository repository(root, files);
    ContinuityPerson person{.id = UUID::random(), .name = "Ana", .aliases = {}, .notes = {}, .conversations = {}};
    std::vector<Meeting> meetings;
    for (int index = 0; index < 2000; ++index) {
        Meeting meeting{Timestamp(index * 3600.0)};
        meeting.title = fmt::format("Meeting {}", index);
        AudioArtifact recording;
        recording.source = AudioArtifact::Source::imported;
        recording.relativePath = "imported.m4a";
        meeting.audio.push_back(recording);
        const MeetingSpeaker ana{.id = UUID::random(), .name = "Ana", .voices = {}};
        meeting.speakers.push_back(ana);
        for (int p = 0; p < 20; ++p) {
            TranscriptSegment passage;
            passage.audioArtifactID = recording.id;
            passage.source = recording.source;
            passage.startSeconds = p * 4.0;
            passage.endSeconds = p * 4.0 + 3;
            passage.text = fmt::format("Passage {} of meeting {}", p, index);
            meeting.transcriptSegments.push_back(passage);
            if (p % 2 == 0)
                meeting.speakerAssignments.push_back(
                    SpeakerAssignment{.segmentID = passage.id, .speakerID = ana.id, .assignedAt = {}});
        }
        meeting.transcribedArtifactIDs.push_back(recording.id);
        const std::optional<std::filesystem::path> file = repository.audioURL(meeting, recording);
        if (!file) {
            state.SkipWithError("no recording location");
            return;
        }
        std::filesystem::create_directories(file->parent_path());
        if (!files.replaceAtomically(*file, "audio")) {
            state.SkipWithError("cannot write a recording");
            return;
        }
        person.conversations.emplace_back(meeting.id, meeting.speakers);
        meetings.push_back(std::move(meeting));
    }
    const PersonPage::Request request{.person = person,
                                      .meetings = PeopleContinuity::conversations(person, meetings),
                                      .yourName = std::nullopt,
                                      .refresh = 0};
    std::vector<double> page;
    std::vector<double> direct;
    for (auto _ : state) {
        SteadyClock::time_point start = SteadyClock::now();
        PersonPage::Built built = PersonPage::build(request, repository, files);
        page.push_back(milliseconds(start));
        benchmark::DoNotOptimize(built);
        start = SteadyClock::now();
        std::vector<PeopleContinuity::Passage> passages =
            PeopleContinuity::passages(person, request.meetings, std::nullopt);
        direct.push_back(milliseconds(start));
        benchmark::DoNotOptimize(passages);
        if (built.passages.size() != passages.size()) {
            state.SkipWithError("the page lost passages whose recordings are on disk");
            break;
        }
    }
    std::filesystem::remove_all(root);
    report(state, page, direct);
    judge(state, "Person page over 2,000 meetings vs its passages alone, p95", page, direct, 1.2);
}

void BM_PeopleRows(benchmark::State& state) {
    std::vector<Meeting> meetings;
    for (int index = 0; index < 10'000; ++index) {
        Meeting meeting{Timestamp(index * 3600.0)};
        meeting.title = fmt::format("Meeting {}", index);
        for (int p = 0; p < 200; ++p) {
            TranscriptSegment passage;
            passage.startSeconds = p * 4.0;
            passage.endSeconds = p * 4.0 + 3;
            passage.text =
                fmt::format("Passage {} of meeting {}, long enough to weigh what a transcript weighs.", p, index);
            meeting.transcriptSegments.push_back(passage);
        }
        meetings.push_back(std::move(meeting));
    }
    const MeetingList library = MeetingList::of(std::move(meetings));
    const std::set<UUID> demo{library[0].id};
    std::vector<ContinuityPerson> people;
    for (std::size_t index = 0; index < PeopleStore::mostPeople; ++index) {
        ContinuityPerson person{.id = UUID::random(),
                                .name = fmt::format("Person {:03}", index),
                                .aliases = {},
                                .notes = {},
                                .conversations = {}};
        for (std::size_t link = 0; link < 20; ++link)
            person.conversations.emplace_back(library[(index * 20 + link) % library.size()].id);
        people.push_back(std::move(person));
    }
    const Collator order = Collator::fileBrowserOrder("en_US");
    std::vector<double> rows;
    std::vector<double> ids;
    for (auto _ : state) {
        SteadyClock::time_point start = SteadyClock::now();
        const std::vector<PeopleBrowser::Row> listed =
            PeopleBrowser::rows(people, "", PeopleBrowser::libraryMeetingIDs(library, demo), order);
        rows.push_back(milliseconds(start));
        benchmark::DoNotOptimize(listed);
        start = SteadyClock::now();
        std::set<UUID> visible;
        for (const Meeting& meeting : library) {
            if (!demo.contains(meeting.id)) visible.insert(meeting.id);
        }
        ids.push_back(milliseconds(start));
        benchmark::DoNotOptimize(visible);
        if (listed.size() != people.size() || visible.size() != library.size() - 1) {
            state.SkipWithError("the rows or the ids lost something");
            break;
        }
    }
    report(state, rows, ids);
    judge(state, "People rows over 10,000 meetings vs their id set alone, p95", rows, ids, 3);
}

}  // namespace

BENCHMARK(BM_PeopleLoadAndSave)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PersonContinuity)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeopleRows)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
