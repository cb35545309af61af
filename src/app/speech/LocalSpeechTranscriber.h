// Transcribes one saved recording with this machine's speech recognizer, so the audio never
// leaves it: the file is read in consecutive pieces of at most 50 seconds (the last one
// shorter; no overlap, no gap), each piece is recognized with the person's vocabulary as hints
// (at most 100), and its words are grouped into timed passages on the file's clock. The AI
// client reaches it for the providers onDevice and, since the speech analyzer has no Linux
// counterpart, systemSpeechAnalyzer.
//
// A failure in any piece ends the whole transcription: no partial result is returned. A stop
// of the awaiting task takes effect before the next piece; a piece being recognized runs to
// its end.
//
// Threads: transcribe() is a Task awaited on any loop; opening, decoding and recognition run on
// the transcriber's own serial queue, one piece after another. The recognizer's model, loaded
// by the first recognition (about half a second), stays loaded there between transcriptions,
// and the recognizer's release() runs on that queue when the transcriber is destroyed, after
// any piece still being recognized (a transcription given up at quit), so its owner never
// frees the model on the main thread. The recognizer and opener must outlive the transcriber.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/speech/LocalSpeechError.h"
#include "app/speech/SpeechSampleReader.h"
#include "core/async/Task.h"
#include "core/base/SerialQueue.h"
#include "core/capture/AudioFileOpener.h"
#include "core/model/TranscriptionResult.h"
#include "platform/speech/SpeechRecognizer.h"

namespace nolt {

class LocalSpeechTranscriber {
public:
    static constexpr double kPieceSeconds = 50;
    static constexpr std::int64_t kPieceFrames =
        static_cast<std::int64_t>(kPieceSeconds * SpeechRecognizer::kSampleRate);
    static constexpr std::size_t kMaxHints = 100;
    // A sentence end closes a passage once it has lasted this long; any passage closes at this.
    static constexpr double kShortestSentencePassage = 3;
    static constexpr double kLongestPassage = 12;

    LocalSpeechTranscriber(SpeechRecognizer& recognizer, AudioFileOpener& opener);
    ~LocalSpeechTranscriber();
    LocalSpeechTranscriber(const LocalSpeechTranscriber&) = delete;
    LocalSpeechTranscriber& operator=(const LocalSpeechTranscriber&) = delete;

    // `locale` is "auto" (exactly: the user's current locale) or a locale identifier or
    // language tag ("en-US"). The result's boostedTerms is absent and its language the code
    // of the chosen locale.
    Task<std::expected<TranscriptionResult, LocalSpeechError>> transcribe(std::filesystem::path file,
                                                                          std::string locale,
                                                                          std::vector<std::string> vocabulary);

    // The passages of one piece's words: a passage closes before a word that starts
    // TimedSpanGrouper::kPause seconds or more after the previous word's end (the next voice
    // after a silence starts its own), at the word that brings it to
    // kLongestPassage seconds, at a word ending a sentence once it has lasted
    // kShortestSentencePassage seconds, and at the last word. Times are shifted by `offset`.
    static std::vector<TimedText> timedSpans(std::span<const RecognizedWord> words, double offset);

private:
    // Recognizes `pieces` consecutive pieces of `reader`; the result has no language yet.
    Task<std::expected<TranscriptionResult, LocalSpeechError>> recognizePieces(
        std::shared_ptr<SpeechSampleReader> reader, std::shared_ptr<const std::vector<std::string>> hints,
        std::int64_t pieces);

    SpeechRecognizer& recognizer_;
    AudioFileOpener& opener_;
    // Last: destroyed first, so that no job outlives what it uses.
    SerialQueue queue_;
};

}  // namespace nolt
