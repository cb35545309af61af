// The meeting document on its two hot paths: opening the library reads every meeting, and every
// save writes the whole document. A long meeting (5,000 passages, 3 recordings, long notes)
// decoded and encoded in full, and 1,000 typical meetings (200 passages each) decoded one after
// the other. Targets on the reference machine: under 10 ms for the long meeting's decode plus
// encode, under 0.5 s for the 1,000 meetings.
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/model/Meeting.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace nolt;

// Deterministic pseudo-random numbers (a 64-bit LCG), so every run measures the same bytes.
class Sequence {
public:
    std::uint64_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return state_ >> 33;
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    UUID uuid() {
        UUID::Bytes bytes;
        for (std::uint8_t& byte : bytes) {
            byte = static_cast<std::uint8_t>(next());
        }
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
        return UUID(bytes);
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

constexpr const char* kWords[] = {"the",       "roadmap", "budget", "Zürich", "décision", "ship",  "release",
                                  "follow-up", "naïve",   "日本語", "review", "😀",       "owner", "Q3",
                                  "metrics",   "customer", "señor", "deadline", "notes",  "café"};

std::string sentence(Sequence& random, std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += kWords[random.below(std::size(kWords))];
    }
    text += '.';
    return text;
}

std::string notes(Sequence& random, std::size_t paragraphs) {
    std::string text;
    for (std::size_t i = 0; i < paragraphs; ++i) {
        text += "## Topic " + std::to_string(i) + "\n- " + sentence(random, 12) + "\n- " + sentence(random, 9) + "\n\n";
    }
    return text;
}

// A meeting as the app stores one after transcription and note writing.
Meeting meetingWith(std::size_t passages, std::size_t recordings, std::size_t noteParagraphs, std::uint64_t seed) {
    Sequence random;
    for (std::uint64_t i = 0; i < seed; ++i) {
        random.next();
    }
    Meeting meeting(Timestamp(800'000'000.0 + static_cast<double>(seed)));
    meeting.id = random.uuid();
    meeting.title = "Planning " + std::to_string(seed);
    meeting.startedAt = meeting.createdAt + 12.5;
    meeting.endedAt = meeting.createdAt + 3600.25;
    meeting.modifiedAt = meeting.createdAt + 4000;
    meeting.modifiedBy = random.uuid().text();
    meeting.fieldModifiedAt = {{"title", meeting.createdAt + 30}, {"enhancedNotes", meeting.createdAt + 3900}};
    meeting.roughNotes = notes(random, noteParagraphs / 4 + 1);
    meeting.enhancedNotes = notes(random, noteParagraphs);
    meeting.setTags({"Roadmap", "Q3", "Customers"});
    for (std::size_t r = 0; r < recordings; ++r) {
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
        const AudioArtifact& artifact = meeting.audio[p % recordings];
        const double length = 1.5 + static_cast<double>(random.below(80)) / 10.0;
        meeting.transcriptSegments.push_back(TranscriptSegment{.id = random.uuid(),
                                                               .audioArtifactID = artifact.id,
                                                               .source = artifact.source,
                                                               .startSeconds = start,
                                                               .endSeconds = start + length,
                                                               .text = sentence(random, 8 + random.below(20))});
        meeting.generatedTranscript += meeting.transcriptSegments.back().text + "\n";
        start += length * 0.7;
    }
    meeting.aiUsage.push_back(AIUsageRecord::make(meeting.createdAt + 3900, AIUsageRecord::Kind::writing,
                                                  ModelChoice(AIProvider::openAI, "gpt-4.1-mini"), std::nullopt,
                                                  42'000, 1'800, 0.0312, "DEVICE"));
    meeting.lastModel = ModelChoice(AIProvider::openAI, "gpt-4.1-mini");
    return meeting;
}

std::string encoded(const Meeting& meeting) {
    JSONWriter writer(JSONStyle::compact);
    meeting.toJSON(writer);
    return std::move(writer).finish().value();
}

Meeting decoded(const std::string& text) {
    const JSONDocument document = JSONDocument::parse(text).value();
    return Meeting::fromJSON(document.root(), MeetingDecoding{.readingTime = Timestamp(0)}).value();
}

const std::string& longMeetingText() {
    static const std::string text = encoded(meetingWith(5'000, 3, 400, 1));
    return text;
}

void BM_LongMeetingDecodeAndEncode(benchmark::State& state) {
    const std::string& text = longMeetingText();
    for (auto _ : state) {
        const Meeting meeting = decoded(text);
        std::string written = encoded(meeting);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
    state.counters["documentBytes"] = static_cast<double>(text.size());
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
    const Meeting meeting = decoded(longMeetingText());
    for (auto _ : state) {
        std::string written = encoded(meeting);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * longMeetingText().size()));
}
BENCHMARK(BM_LongMeetingEncode)->Unit(benchmark::kMillisecond);

void BM_LibraryOfTypicalMeetingsDecode(benchmark::State& state) {
    std::vector<std::string> library;
    std::size_t bytes = 0;
    for (std::uint64_t i = 0; i < 1'000; ++i) {
        library.push_back(encoded(meetingWith(200, 2, 40, i + 2)));
        bytes += library.back().size();
    }
    for (auto _ : state) {
        for (const std::string& text : library) {
            Meeting meeting = decoded(text);
            benchmark::DoNotOptimize(meeting);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["libraryBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LibraryOfTypicalMeetingsDecode)->Unit(benchmark::kMillisecond);

}  // namespace
