/*
 * Opens a recording, has it recognized piece by piece and merges the words into one text and one
 * list of timed passages. transcribe() checks the locale and the duration, then gives the shared
 * reader to recognizePieces(), which queues one recognizePiece() job at a time and awaits it
 * before the next. The reader moves forward with each job, so the pieces must be taken in order
 * for the loop's index to give their place on the file's clock. timedSpans() sees the words of a
 * single piece, so no passage crosses a piece boundary.
 */
#include "app/speech/LocalSpeechTranscriber.h"

#include <cmath>
#include <memory>

#include "app/speech/SpeechSampleReader.h"
#include "app/speech/TimedSpanGrouper.h"
#include "core/base/BundleIdentifier.h"
#include "core/async/Awaitables.h"
#include "core/text/Locales.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

using Opened = std::expected<std::shared_ptr<SpeechSampleReader>, AudioFileError>;
using PieceWords = std::expected<std::vector<RecognizedWord>, LocalSpeechError>;

// Only the last character after trimming counts: "3.5" ends no sentence, but an abbreviation such
// as "Dr." does.
bool endsSentence(std::string_view word) {
    const std::string_view trimmed = Whitespace::trimmed(word);
    return !trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == '?' || trimmed.back() == '!');
}

std::string joined(std::span<const RecognizedWord> words) {
    std::string text;
    for (const RecognizedWord& word : words) {
        if (!text.empty()) text += ' ';
        text += word.text;
    }
    return text;
}

// Decodes the next piece of `reader` and recognizes it.
[[nodiscard]] PieceWords recognizePiece(SpeechSampleReader& reader, SpeechRecognizer& recognizer,
                                        std::span<const std::string> hints, std::int64_t frames) {
    std::expected<std::vector<float>, AudioFileError> samples = reader.next(frames);
    if (!samples) return std::unexpected(LocalSpeechError::audioFile(samples.error()));
    std::expected<std::vector<RecognizedWord>, SpeechRecognizerError> words = recognizer.recognize(*samples, hints);
    // The recognizer's own error is not passed on: whatever went wrong is reported as unavailable.
    if (!words) return std::unexpected(LocalSpeechError::of(LocalSpeechError::Kind::unavailable));
    return std::move(*words);
}

}  // namespace

LocalSpeechTranscriber::LocalSpeechTranscriber(SpeechRecognizer& recognizer, AudioFileOpener& opener)
    : recognizer_(recognizer), opener_(opener), queue_(BundleIdentifier::followedBy(".device-speech")) {}

LocalSpeechTranscriber::~LocalSpeechTranscriber() {
    // Behind whatever piece is still queued; the queue runs it before it stops.
    SpeechRecognizer* recognizer = &recognizer_;
    queue_.async([recognizer] { recognizer->release(); });
}

Task<std::expected<TranscriptionResult, LocalSpeechError>> LocalSpeechTranscriber::transcribe(
    std::filesystem::path file, std::string locale, std::vector<std::string> vocabulary) {
    const std::string identifier = locale == "auto" ? Locales::current() : locale;
    // Asked with the resolved identifier, not "auto", and before the file is opened, so an
    // unsupported locale costs no decoding.
    if (!recognizer_.supportsLocale(identifier))
        co_return std::unexpected(LocalSpeechError::unsupportedLocale(identifier));

    AudioFileOpener* opener = &opener_;
    // Named before the await: g++ 12 mishandles a lambda made inside a co_await expression.
    auto open = [opener, file] { return SpeechSampleReader::openShared(*opener, file); };
    Opened opened = co_await runOn(queue_, std::move(open));
    if (!opened) co_return std::unexpected(LocalSpeechError::audioFile(opened.error()));
    const std::shared_ptr<SpeechSampleReader> reader = *opened;
    const double duration = reader->durationSeconds();
    // Must come before the piece count, because converting an infinite or NaN quotient to an
    // integer is undefined.
    if (!std::isfinite(duration) || duration <= 0) {
        co_return std::unexpected(LocalSpeechError::of(LocalSpeechError::Kind::invalidAudio));
    }

    if (vocabulary.size() > kMaxHints) vocabulary.resize(kMaxHints);
    const auto hints = std::make_shared<const std::vector<std::string>>(std::move(vocabulary));
    // Rounded up so that the remainder gets a piece: 120 seconds give 2.4, hence 3 pieces of 50,
    // 50 and 20 seconds.
    const auto pieces = static_cast<std::int64_t>(std::ceil(duration / kPieceSeconds));
    std::expected<TranscriptionResult, LocalSpeechError> heard = co_await recognizePieces(reader, hints, pieces);
    if (!heard) co_return std::unexpected(heard.error());
    heard->language = TranscriptionLanguage::code(identifier);
    co_return std::move(heard);
}

Task<std::expected<TranscriptionResult, LocalSpeechError>> LocalSpeechTranscriber::recognizePieces(
    std::shared_ptr<SpeechSampleReader> reader, std::shared_ptr<const std::vector<std::string>> hints,
    std::int64_t pieces) {
    SpeechRecognizer* recognizer = &recognizer_;
    std::vector<std::string> texts;
    TranscriptionResult result;
    for (std::int64_t piece = 0; piece < pieces; ++piece) {
        const bool stopped = co_await cancelled();
        if (stopped) co_return std::unexpected(LocalSpeechError::of(LocalSpeechError::Kind::cancelled));
        // The job holds its own shares of the reader and the hints, so both live as long as it
        // does.
        auto recognize = [reader, recognizer, hints] {
            return recognizePiece(*reader, *recognizer, *hints, kPieceFrames);
        };
        PieceWords words = co_await runOn(queue_, std::move(recognize));
        if (!words) co_return std::unexpected(words.error());
        std::string text = joined(*words);
        // A piece without words adds no blank line to the text, yet still counts in the offset of
        // later pieces.
        if (!text.empty()) texts.push_back(std::move(text));
        // Word times start at 0 in each piece: a word at 3.5 seconds in the third piece lands at
        // 103.5.
        for (TimedText& span : timedSpans(*words, kPieceSeconds * static_cast<double>(piece))) {
            result.timedSpans.push_back(std::move(span));
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) result.text += '\n';
        result.text += texts[i];
    }
    co_return result;
}

std::vector<TimedText> LocalSpeechTranscriber::timedSpans(std::span<const RecognizedWord> words, double offset) {
    std::vector<TimedText> spans;
    std::size_t first = 0;
    // Closes the passage of words [first, end).
    auto close = [&](std::size_t end) {
        const std::string text(Whitespace::trimmed(joined(words.subspan(first, end - first))));
        if (!text.empty()) {
            spans.push_back({offset + words[first].startSeconds,
                             offset + words[end - 1].startSeconds + words[end - 1].durationSeconds, text});
        }
        // Moves on even when the text was blank, so those words do not slip into the next passage.
        first = end;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double previousEnd = i > 0 ? words[i - 1].startSeconds + words[i - 1].durationSeconds : 0;
        if (i > first && words[i].startSeconds - previousEnd >= TimedSpanGrouper::kPause) close(i);
        // Measured after the pause check, which may have just made this word the first of a new
        // passage.
        const double length = words[i].startSeconds + words[i].durationSeconds - words[first].startSeconds;
        // "Yes." ending after 0.8 seconds leaves the passage open, while a sentence ending at 3.4
        // closes it. At 12 seconds it closes even in mid-sentence, with the current word included.
        if (length >= kLongestPassage || (endsSentence(words[i].text) && length >= kShortestSentencePassage) ||
            i + 1 == words.size()) {
            close(i + 1);
        }
    }
    return spans;
}

}  // namespace nolt
