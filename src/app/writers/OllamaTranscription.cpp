// Transcription through Ollama (OllamaClient::transcribe): the recording read as 16 kHz mono
// in pieces of kPieceSeconds, each uploaded as a WAVE file in memory, one after another.
#include <cmath>
#include <memory>

#include "app/speech/SpeechSampleReader.h"
#include "app/writers/OllamaClient.h"
#include "core/async/Awaitables.h"
#include "core/base/UUID.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

using Reader = std::shared_ptr<SpeechSampleReader>;
using Opened = std::expected<Reader, AudioFileError>;
using Piece = std::expected<std::vector<float>, AudioFileError>;

// 12 bytes of RIFF header, 24 of the format chunk and 8 that open the data chunk.
constexpr std::size_t kWAVHeaderBytes = 44;

// Writes the lowest `size` bytes, least significant first: 16,000 (0x3E80) in four bytes is 80 3E
// 00 00.
void putLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 0.5 gives 16,383.5, which rounds to 16,384. The negated comparison also catches NaN, which fails
// every comparison and so becomes -32,767 instead of reaching lround.
std::int16_t pcm(float sample) {
    if (sample >= 1) return 32'767;
    if (!(sample > -1)) return -32'767;
    return static_cast<std::int16_t>(std::lround(static_cast<double>(sample) * 32'767));
}

AIError recordingError(const AudioFileError& error) { return AIError::providerMessage(error.message()); }

}  // namespace

std::string OllamaClient::wavData(std::span<const float> samples) {
    // Two bytes per sample: a full piece of 480,000 samples has 960,000 data bytes and makes a
    // file of 960,044.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(kWAVHeaderBytes + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8 bytes, the tag and this field, hence 36 of the 44 header
    // bytes.
    putLittleEndian(bytes, dataBytes + 36, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2);  // integer PCM
    putLittleEndian(bytes, 1, 2);  // one channel
    putLittleEndian(bytes, kSampleRate, 4);
    // Bytes per second, followed by the bytes per sample frame and the bits per sample. All three
    // follow from mono 16-bit audio and must change together with it.
    putLittleEndian(bytes, kSampleRate * 2, 4);
    putLittleEndian(bytes, 2, 2);
    putLittleEndian(bytes, 16, 2);
    bytes += "data";
    putLittleEndian(bytes, dataBytes, 4);
    for (const float sample : samples) putLittleEndian(bytes, static_cast<std::uint16_t>(pcm(sample)), 2);
    return bytes;
}

Task<OllamaClient::Result<TranscriptionResult>> OllamaClient::transcribe(std::filesystem::path file,
                                                                         std::string model) {
    // Checked before the recording is opened, so a refused model costs no decoding and no upload.
    auto allowed = co_await requireLocalModel(model);
    if (!allowed) co_return std::unexpected(std::move(allowed.error()));

    AudioFileOpener* opener = &opener_;
    // Named before the await: g++ 12 mishandles a lambda made inside a co_await expression.
    auto open = [opener, file] { return SpeechSampleReader::openShared(*opener, file); };
    Opened opened = co_await runOn(pool_, std::move(open));
    if (!opened) co_return std::unexpected(recordingError(opened.error()));
    // Each read's lambda holds its own copy of this shared pointer, which keeps the reader alive
    // while the pool uses it.
    const Reader reader = *opened;

    TranscriptionResult result;
    for (std::int64_t index = 0;; ++index) {
        // Asked before each piece, so a stop takes effect between pieces without decoding another
        // one.
        const bool stopped = co_await cancelled();
        if (stopped) co_return std::unexpected(AIError::transport(HTTPError::of(HTTPError::Kind::cancelled)));
        auto read = [reader] { return reader->next(kPieceSamples); };
        Piece piece = co_await runOn(pool_, std::move(read));
        if (!piece) co_return std::unexpected(recordingError(piece.error()));
        // Reached when the length is an exact multiple of the piece size, or when the recording
        // has no samples.
        if (piece->empty()) break;
        // Counted now because the samples are moved into the upload on the next line.
        const auto samples = static_cast<std::int64_t>(piece->size());
        auto text = co_await uploadWAV(std::move(*piece), model);
        if (!text) co_return std::unexpected(std::move(text.error()));
        if (!text->empty()) {
            // The index also counts pieces without text, so later passages keep their true times.
            // A recording of 72 seconds gives 0 to 30, 30 to 60 and 60 to 72.
            const double start = static_cast<double>(index * kPieceSamples) / kSampleRate;
            result.timedSpans.push_back({start, start + static_cast<double>(samples) / kSampleRate, std::move(*text)});
        }
        // A short piece is the last one, which saves a further read.
        if (samples < kPieceSamples) break;
    }
    for (std::size_t i = 0; i < result.timedSpans.size(); ++i) {
        if (i > 0) result.text += ' ';
        result.text += result.timedSpans[i].text;
    }
    if (result.text.empty()) co_return std::unexpected(AIError::of(AIError::Kind::noSpeech));
    co_return result;
}

// Sends one piece as a multipart form with two parts, the model's name and the audio. A reply
// without text is an error, but blank text is returned as an empty string, which the caller takes
// as a piece with nothing said.
Task<OllamaClient::Result<std::string>> OllamaClient::uploadWAV(std::vector<float> samples, std::string model) {
    // A fresh random boundary makes it practically impossible for the audio bytes to contain it.
    const std::string boundary = UUID::random().text();
    std::string body;
    body.append("--").append(boundary).append("\r\n");
    body.append("Content-Disposition: form-data; name=\"model\"\r\n\r\n");
    body.append(model).append("\r\n");
    body.append("--").append(boundary).append("\r\n");
    body.append("Content-Disposition: form-data; name=\"file\"; filename=\"audio.wav\"\r\n");
    body.append("Content-Type: audio/wav\r\n\r\n");
    body.append(wavData(samples)).append("\r\n");
    // The two trailing dashes mark the end of the form.
    body.append("--").append(boundary).append("--\r\n");

    HTTPRequest upload = request("POST", "v1/audio/transcriptions");
    upload.headers.add("Content-Type", "multipart/form-data; boundary=" + boundary);
    upload.body = HTTPBody::bytes(std::move(body));
    auto reply = co_await send(std::move(upload));
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    const auto text = reply->root().object()->optional<std::string_view>("text");
    if (!text || !*text) co_return std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    co_return std::string(Whitespace::trimmed(**text));
}

}  // namespace nolt
