// The meeting document on its two hot paths: opening the library reads every meeting, and every
// save writes the whole document. A long meeting (5,000 passages, 3 recordings, long notes)
// decoded and encoded in full, and 1,000 typical meetings (200 passages each) decoded one after
// the other. Targets on the reference machine: under 10 ms for the long meeting's decode plus
// encode, under 0.5 s for the 1,000 meetings.
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"
#include "support/Summary.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>
#include <string>
#include <vector>

namespace {

using namespace nolt;

// The same bytes on every run: a seeded standard engine, no entropy.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t next() { return engine_(); }
    // The remainder maps a draw onto 0 to n - 1, so n must not be zero. The standard fixes the
    // engine's output but not that of its distributions, so plain arithmetic gives the same values
    // with every standard library.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
    // Two 64-bit draws supply 16 bytes, the most that Bytes may hold for the copy to stay within
    // halves. The masks then set the version 4 and variant bits: a byte 6 of 0xC7 becomes 0x47, a
    // byte 8 of 0x2F becomes 0xAF.
    UUID uuid() {
        UUID::Bytes bytes;
        const std::uint64_t halves[2] = {engine_(), engine_()};
        std::memcpy(bytes.data(), halves, bytes.size());
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
        return UUID(bytes);
    }

private:
    std::mt19937_64 engine_;
};

// Spoken words of several scripts and lengths; notes add the quotes and slashes that the
// writer must escape.
constexpr std::array<std::string_view, 16> kVocabulary = {
    "we",     "should", "ship",  "the",    "release", "on",    "Friday", "customers",
    "Zürich", "budget", "naïve", "日本語", "review",  "señor", "owner",  "😀"};

// Takes one draw for the length, 8 to 27 words, then one for each word. Any added or dropped draw
// shifts everything generated after it from the same Sequence.
std::string passageText(Sequence& random) {
    const std::size_t words = 8 + random.below(20);
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        text.append(i == 0 ? "" : " ").append(kVocabulary[random.below(kVocabulary.size())]);
    }
    return text + ".";
}

std::string markdownNotes(Sequence& random, std::size_t sections) {
    std::string text;
    for (std::size_t i = 0; i < sections; ++i) {
        text.append("## Section ").append(std::to_string(i)).append("\n");
        // Chained calls are evaluated left to right, so the plain bullet takes its draws before
        // the quoted one and the text stays reproducible.
        text.append("- ").append(passageText(random)).append("\n- \"").append(passageText(random));
        text.append("\" (see docs/plan)\n\n");
    }
    return text;
}

// A meeting as the app stores one after transcription and note writing.
Meeting meetingWith(std::size_t passages, std::size_t recordings, std::size_t noteParagraphs, std::uint64_t seed) {
    Sequence random(seed);
    // The seed also moves the timestamp and the title, so meetings with different seeds differ in
    // more than their random text.
    Meeting meeting(Timestamp(800'000'000.0 + static_cast<double>(seed)));
    meeting.id = random.uuid();
    meeting.title = "Planning " + std::to_string(seed);
    meeting.startedAt = meeting.createdAt + 12.5;
    meeting.endedAt = meeting.createdAt + 3600.25;
    meeting.modifiedAt = meeting.createdAt + 4000;
    meeting.modifiedBy = random.uuid().text();
    meeting.fieldModifiedAt = {{"title", meeting.createdAt + 30}, {"enhancedNotes", meeting.createdAt + 3900}};
    // The added 1 keeps at least one section when the division gives 0: 400 paragraphs make 101
    // rough sections, 40 make 11.
    meeting.roughNotes = markdownNotes(random, noteParagraphs / 4 + 1);
    meeting.enhancedNotes = markdownNotes(random, noteParagraphs);
    meeting.setTags({"Roadmap", "Q3", "Customers"});
    for (std::size_t r = 0; r < recordings; ++r) {
        // Even indexes are microphone tracks and odd ones system audio, so three recordings give
        // microphone, system, microphone.
        meeting.audio.push_back(AudioArtifact{
            .id = random.uuid(),
            .source = r % 2 ? AudioArtifact::Source::system : AudioArtifact::Source::microphone,
            .relativePath = "audio/track-" + std::to_string(r) + ".m4a",
            .segment = static_cast<std::int64_t>(r),
            .recordedAt = meeting.createdAt + 12.5,
            .sha256 = std::string(64, 'a'),
            .byteCount = 48'000'000,
            .durationSeconds = 3587.75,
            .clockAnchor = AudioArtifact::ClockAnchor{meeting.createdAt + 12.5, 5321.125},
        });
        meeting.transcribedArtifactIDs.push_back(meeting.audio.back().id);
    }
    double start = 0;
    for (std::size_t p = 0; p < passages; ++p) {
        // Passages go round the recordings in turn, so recordings must be at least 1 whenever
        // there are passages. The reference stays valid because audio no longer grows in this
        // loop.
        const AudioArtifact& artifact = meeting.audio[p % recordings];
        // Lengths run from 1.5 to 9.4 seconds in steps of a tenth.
        const double length = 1.5 + static_cast<double>(random.below(80)) / 10.0;
        meeting.transcriptSegments.push_back(TranscriptSegment{.id = random.uuid(),
                                                               .audioArtifactID = artifact.id,
                                                               .source = artifact.source,
                                                               .startSeconds = start,
                                                               .endSeconds = start + length,
                                                               .text = passageText(random)});
        // Each passage's text is stored a second time here, which adds to the document's size.
        meeting.generatedTranscript += meeting.transcriptSegments.back().text + "\n";
        // Advancing by only 70% makes neighbours overlap: a passage from 0 to 5.0 is followed by
        // one starting at 3.5.
        start += length * 0.7;
    }
    meeting.aiUsage.push_back(AIUsageRecord::make(meeting.createdAt + 3900, AIUsageRecord::Kind::writing,
                                                  ModelChoice(AIProvider::openAI, "gpt-4.1-mini"), std::nullopt, 42'000,
                                                  1'800, 0.0312, "DEVICE"));
    meeting.lastModel = ModelChoice(AIProvider::openAI, "gpt-4.1-mini");
    return meeting;
}

std::string encoded(const Meeting& meeting) {
    JSONWriter writer(JSONStyle::compact);
    meeting.toJSON(writer);
    return std::move(writer).finish().value();
}

// The parsed document dies on return, so the Meeting must not keep views into it. The fixed
// reading time keeps the clock out of the result.
Meeting decoded(const std::string& text) {
    const JSONDocument document = JSONDocument::parse(text).value();
    return Meeting::fromJSON(document.root(), MeetingDecoding{.readingTime = Timestamp(0)}).value();
}

// Built on the first call and then shared by the long-meeting benchmarks. Each calls it before its
// loop, which keeps generation out of the timings.
const std::string& longMeetingText() {
    static const std::string text = encoded(meetingWith(5'000, 3, 400, 1));
    return text;
}

void BM_LongMeetingDecodeAndEncode(benchmark::State& state) {
    const std::string& text = longMeetingText();
    bench::Runs runs;
    for (auto _ : state) {
        // Declared first and so destroyed last: freeing the meeting and the written text counts
        // towards the run.
        const bench::TimedScope timed(runs);
        const Meeting meeting = decoded(text);
        std::string written = encoded(meeting);
        benchmark::DoNotOptimize(written);
    }
    // Doubled because an iteration reads the document and writes it again, the output being
    // counted at the input's size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
    state.counters["documentBytes"] = static_cast<double>(text.size());
    state.counters["p50_ms"] = runs.median();
    state.counters["p95_ms"] = runs.p95();
    state.counters["p99_ms"] = bench::percentile(runs.milliseconds, 0.99);
    // Both calls must use the same key for the bound to find these runs; 0.5 selects the median
    // and 10 is in milliseconds.
    bench::keep(state, "long meeting", runs);
    bench::keptBound("Decode + encode of a meeting of 5,000 passages", "long meeting", 0.5, 10);
}
BENCHMARK(BM_LongMeetingDecodeAndEncode)->Unit(benchmark::kMillisecond);

void BM_LongMeetingDecode(benchmark::State& state) {
    const std::string& text = longMeetingText();
    for (auto _ : state) {
        Meeting meeting = decoded(text);
        benchmark::DoNotOptimize(meeting);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LongMeetingDecode)->Unit(benchmark::kMillisecond);

void BM_LongMeetingEncode(benchmark::State& state) {
    // Encodes a meeting that came from decoding, as the combined benchmark does, but decodes it
    // once, outside the loop.
    const Meeting meeting = decoded(longMeetingText());
    for (auto _ : state) {
        std::string written = encoded(meeting);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * longMeetingText().size()));
}
BENCHMARK(BM_LongMeetingEncode)->Unit(benchmark::kMillisecond);

void BM_LibraryOfTypicalMeetingsDecode(benchmark::State& state) {
    // The library may call this function again while it settles the iteration count, and each call
    // generates all the texts anew, untimed.
    std::vector<std::string> library;
    std::size_t bytes = 0;
    for (std::uint64_t i = 0; i < 1'000; ++i) {
        // Seeds run from 2 to 1,001, as 1 belongs to the long meeting.
        library.push_back(encoded(meetingWith(200, 2, 40, i + 2)));
        bytes += library.back().size();
    }
    bench::Runs runs;
    for (auto _ : state) {
        // One run covers a whole pass over the library, which is why the bound below is 500 ms and
        // not a figure per meeting.
        const bench::TimedScope timed(runs);
        for (const std::string& text : library) {
            // Each meeting is freed before the next is decoded, so the pass includes that cost and
            // never holds the whole library decoded.
            Meeting meeting = decoded(text);
            benchmark::DoNotOptimize(meeting);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["libraryBytes"] = static_cast<double>(bytes);
    bench::keep(state, "library", runs);
    bench::keptBound("Decode of 1,000 meetings of 200 passages", "library", 0.5, 500);
}
BENCHMARK(BM_LibraryOfTypicalMeetingsDecode)->Unit(benchmark::kMillisecond);

}  // namespace
