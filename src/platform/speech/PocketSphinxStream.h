// PocketSphinx's streaming decoder over one stream of 16 kHz mono audio: samples go in as they
// are captured, and out come, for each stretch of speech between pauses (an utterance), a
// changing hypothesis while it is spoken and its final words once the pause ends it. Times are
// on the caller's clock: the seconds the caller gives a block at a jump, else the end of the
// block before it.
//
// One thread at a time; loading the model (open) takes about half a second.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/speech/PocketSphinxDecoder.h"
#include "platform/speech/SpeechRecognizerError.h"

namespace nolt {

class PocketSphinxStream {
public:
    static constexpr int kSampleRate = 16000;

    struct Result {
        double start = 0;
        double end = 0;
        std::string text;
        // The utterance ended: these words will not change any more.
        bool isFinal = false;

        bool operator==(const Result&) const = default;
    };

    [[nodiscard]] static std::expected<std::unique_ptr<PocketSphinxStream>, SpeechRecognizerError> open(
        const std::filesystem::path& modelFolder = PocketSphinxDecoder::defaultModelFolder());
    ~PocketSphinxStream();
    PocketSphinxStream(const PocketSphinxStream&) = delete;
    PocketSphinxStream& operator=(const PocketSphinxStream&) = delete;

    // Decodes `samples`, which begin at `start` seconds when given, else right after the last
    // block; answers what became known: a changed hypothesis, or an utterance's final words.
    [[nodiscard]] std::expected<std::vector<Result>, SpeechRecognizerError> process(std::span<const float> samples,
                                                                                    std::optional<double> start);
    // Ends the utterance in progress; its final words, if any.
    [[nodiscard]] std::vector<Result> finish();

private:
    explicit PocketSphinxStream(std::unique_ptr<PocketSphinxDecoder> decoder);

    // The words of the current hypothesis joined by spaces, with the span they cover.
    std::optional<Result> hypothesis(bool isFinal) const;
    [[nodiscard]] bool endUtterance(std::vector<Result>& results);

    std::unique_ptr<PocketSphinxDecoder> decoder_;
    bool inUtterance_ = false;
    bool heardSpeech_ = false;
    // Seconds of the next sample, and of the current utterance's first sample.
    double clock_ = 0;
    double utteranceStart_ = 0;
    // Seconds of audio given to the decoder, whose word times count from its first sample;
    // the clock's time of that sample, moved by each jump in the audio.
    double fed_ = 0;
    double origin_ = 0;
    std::string lastHypothesis_;
    std::vector<std::int16_t> block_;
};

}  // namespace nolt
