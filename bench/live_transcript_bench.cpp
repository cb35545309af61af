// The live transcript's hot paths: the capture's offer into a full handoff (which drops the
// oldest chunk) against an uncontended lock and unlock of a mutex, an hour of 48 kHz stereo
// capture through the live converter against a bare swr_convert loop, and one recognizer
// result published into a transcript of 1,500 rows as the panel reads it (the merge, the
// newest rows and what each shows); and the live recognizer's time per second of espeak-ng
// speech against the file recognizer's on the same second; and the live speaker engine's
// real-time factor on two espeak-ng voices taking turns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

extern "C" {
#include <libswresample/swresample.h>
#include <libavutil/channel_layout.h>
}

#include "app/live/LiveAudioConverter.h"
#include "app/live/LiveAudioHandoff.h"
#include "app/live/LiveTranscriptPanel.h"
#include "app/live/LiveTranscriptRows.h"
#include "app/live/VoiceClusteringLiveSpeakerEngine.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/PocketSphinxStream.h"

namespace nolt {
namespace {

double p95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
}

void MutexLockUnlock(benchmark::State& state) {
    std::mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.unlock();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MutexLockUnlock)->Repetitions(20)->ComputeStatistics("p95", p95)->ReportAggregatesOnly();

void OfferToAFullHandoff(benchmark::State& state) {
    LiveAudioHandoff handoff(128);
    const CaptureBuffer buffer{PCMBuffer(48000, 2, 480), std::nullopt};
    for (int i = 0; i < 128; ++i) handoff.offer({buffer, i * 0.01, 0.01});
    double at = 1.28;
    for (auto _ : state) {
        handoff.offer({buffer, at, 0.01});
        at += 0.01;
    }
}
BENCHMARK(OfferToAFullHandoff)->Repetitions(20)->ComputeStatistics("p95", p95)->ReportAggregatesOnly();

// Ten minutes of 10 ms capture buffers; the hour's figure is six times this.
constexpr int kRate = 48000;
constexpr int kBlock = kRate / 100;
constexpr int kBlocks = 100 * 60 * 10;

void ConvertTenMinutes(benchmark::State& state) {
    PCMBuffer buffer(kRate, 2, kBlock);
    for (int c = 0; c < 2; ++c) {
        for (float& sample : buffer.buffer(c)) sample = 0.1f;
    }
    const CaptureBuffer captured{buffer, std::nullopt};
    for (auto _ : state) {
        LiveAudioConverter converter;
        for (int i = 0; i < kBlocks; ++i) benchmark::DoNotOptimize(converter.convert(captured));
    }
}
BENCHMARK(ConvertTenMinutes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BareSwrConvertTenMinutes(benchmark::State& state) {
    std::vector<float> left(kBlock, 0.1f);
    std::vector<float> right(kBlock, 0.1f);
    std::vector<float> out(kBlock);
    for (auto _ : state) {
        AVChannelLayout in{};
        AVChannelLayout mono{};
        av_channel_layout_default(&in, 2);
        av_channel_layout_default(&mono, 1);
        SwrContext* swr = nullptr;
        swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_FLTP, 16000, &in, AV_SAMPLE_FMT_FLTP, kRate, 0, nullptr);
        swr_init(swr);
        for (int i = 0; i < kBlocks; ++i) {
            const uint8_t* planes[] = {reinterpret_cast<const uint8_t*>(left.data()),
                                       reinterpret_cast<const uint8_t*>(right.data())};
            uint8_t* outPlanes[] = {reinterpret_cast<uint8_t*>(out.data())};
            benchmark::DoNotOptimize(swr_convert(swr, outPlanes, kBlock, planes, kBlock));
        }
        swr_free(&swr);
    }
}
BENCHMARK(BareSwrConvertTenMinutes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void PublishOneResultInto1500Rows(benchmark::State& state) {
    std::map<AudioArtifact::Source, LiveTranscript> transcripts;
    for (int i = 0; i < 750; ++i) {
        transcripts[AudioArtifact::Source::microphone].finalized.push_back(
            {i * 4.0, i * 4.0 + 3, "the meeting will start at ten"});
        transcripts[AudioArtifact::Source::system].finalized.push_back(
            {i * 4.0 + 2, i * 4.0 + 5, "tomorrow morning then"});
    }
    Meeting meeting;
    meeting.startedAt = Timestamp(1000);
    double end = 3000;
    for (auto _ : state) {
        LiveTranscript& system = transcripts[AudioArtifact::Source::system];
        system.apply({3000, end += 0.1, "and the next words are still"}, false);
        const std::vector<LiveTranscriptRow> rows =
            LiveTranscriptRows::merge(transcripts, {}, LiveTranscriptRows::kShownRows);
        benchmark::DoNotOptimize(LiveTranscriptPanel::rows(rows, meeting, std::nullopt, Timestamp(1010)));
    }
}
BENCHMARK(PublishOneResultInto1500Rows)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly();

// `text` spoken by espeak-ng's `voice` at 16 kHz.
std::vector<float> spoken(const std::string& voice, const std::string& text) {
    const std::string base = "/tmp/nolt-live-bench-" + std::to_string(::getpid());
    const std::string command = "espeak-ng -v " + voice + " -s 140 -w " + base + ".wav '" + text + "'" +
                                " && ffmpeg -nostdin -loglevel error -y -i " + base + ".wav -ar 16000 -ac 1 -f f32le " +
                                base + ".raw";
    std::vector<float> read;
    if (std::system(command.c_str()) == 0) {
        std::FILE* raw = std::fopen((base + ".raw").c_str(), "rb");
        float sample = 0;
        while (raw && std::fread(&sample, sizeof sample, 1, raw) == 1) read.push_back(sample);
        if (raw) std::fclose(raw);
    }
    std::remove((base + ".wav").c_str());
    std::remove((base + ".raw").c_str());
    return read;
}

// Ten seconds of espeak-ng speech at 16 kHz, made once.
const std::vector<float>& speech() {
    static const std::vector<float> samples =
        spoken("en-us+f2", "the meeting will start at ten tomorrow morning and the budget review follows at noon");
    return samples;
}

void LiveRecognizerPerSecond(benchmark::State& state) {
    auto stream = PocketSphinxStream::open();
    const std::vector<float>& samples = speech();
    std::size_t at = 0;
    for (auto _ : state) {
        if (at + 16000 > samples.size()) at = 0;
        benchmark::DoNotOptimize(stream.value()->process(std::span(samples).subspan(at, 16000), std::nullopt));
        at += 16000;
    }
}
BENCHMARK(LiveRecognizerPerSecond)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly();

void FileRecognizerPerSecond(benchmark::State& state) {
    PocketSphinxRecognizer recognizer;
    const std::vector<float>& samples = speech();
    std::size_t at = 0;
    for (auto _ : state) {
        if (at + 16000 > samples.size()) at = 0;
        benchmark::DoNotOptimize(recognizer.recognize(std::span(samples).subspan(at, 16000), {}));
        at += 16000;
    }
}
BENCHMARK(FileRecognizerPerSecond)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly();

// Two voices taking turns, each turn followed by 0.4 s of silence.
const std::vector<float>& conversation() {
    static const std::vector<float> samples = [] {
        std::vector<float> talk = speech();
        talk.resize(talk.size() + 6400, 0.0F);
        const std::vector<float> other =
            spoken("en-us+m3", "happy to be here, I reviewed the budget and the schedule looks tight but possible");
        talk.insert(talk.end(), other.begin(), other.end());
        talk.resize(talk.size() + 6400, 0.0F);
        return talk;
    }();
    return samples;
}

// Ten seconds of the conversation, in the capture's 0.1 s pieces, into an engine whose window
// is full already. The real-time factor is "perAudioSecond", the time taken per second of
// audio (4 ms is a factor of 0.004).
void LiveSpeakerEngineRealTimeFactor(benchmark::State& state) {
    const std::vector<float>& talk = conversation();
    VoiceClusteringLiveSpeakerEngine engine;
    (void)engine.prepare(false);
    std::size_t at = 0;
    auto feed = [&](std::size_t pieces) {
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            if (at + 1600 > talk.size()) at = 0;
            benchmark::DoNotOptimize(engine.process(std::span(talk).subspan(at, 1600)));
            at += 1600;
        }
    };
    feed(130);  // the 12 s window and more
    for (auto _ : state) feed(100);
    state.counters["perAudioSecond"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LiveSpeakerEngineRealTimeFactor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ComputeStatistics("p95", p95)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace nolt
