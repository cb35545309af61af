// The app's one connection to a local Ollama service: JSON over plain HTTP on the loopback
// interface. It asks for the service's version, lists the installed models, pulls a model with
// its progress, and writes notes and transcribes recordings with a local model.
//
// Two guards hold for every use: only the tags the app's recommendations vet (and the
// recommended "gemma4:e2b-it-qat") are ever pulled, and nothing is written or transcribed with
// a cloud model of the service or a model that is not installed locally; both are checked
// before a request goes out.
//
// It answers the AI client's Ollama choices (OllamaEngine).
//
// Failures are AIError: the service's own errors and an unreachable service as sentences
// (provider), a reply that lacks what the request needs as invalidResponse; other transport
// failures (a time-out, a lost connection) and a stop of the awaiting task come back as the
// transport's errors unchanged.
//
// Threads: operations are Tasks awaited on any loop; the client's fields never change, so
// calls may overlap. A transcription decodes the recording on the given pool. The transport,
// opener and pool must outlive every call.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "app/ai/OllamaEngine.h"
#include "app/ai/OllamaModel.h"
#include "app/writers/OllamaPullProgress.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/capture/AudioFileOpener.h"
#include "core/json/JSONDocument.h"
#include "core/model/TranscriptionResult.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

class OllamaClient final : public OllamaEngine {
public:
    template <class T>
    using Result = std::expected<T, AIError>;
    // Each line of a pull's stream: the service's status, the layer's digest and byte counts,
    // and the completed fraction (0 to 1) when the line reported a total.
    using Progress = std::function<void(const OllamaPullLine& line)>;

    struct Options {
        // The service: plain HTTP on the IPv4 loopback address.
        std::string baseURL = "http://127.0.0.1:11434";
        // Seconds without a byte either way, and for a whole exchange.
        double requestTimeout = 60;
        double resourceTimeout = 3'600;
        // The Ollama tags of the recommended writers: the only ones pulled, besides kRecommendedTag.
        std::set<std::string> vettedTags;
    };

    // The model the app recommends for Ollama; always allowed to be pulled.
    static constexpr std::string_view kRecommendedTag = "gemma4:e2b-it-qat";
    // The longest text (user-perceived characters) one request carries.
    static constexpr std::int64_t kLargestText = 18'000;
    // Seconds per transcription upload, which the texts on its passage times state, and its
    // samples at 16 kHz.
    static constexpr int kPieceSeconds = 30;
    static constexpr int kSampleRate = 16'000;
    static constexpr std::int64_t kPieceSamples = std::int64_t{kPieceSeconds} * kSampleRate;

    OllamaClient(HTTPTransport& transport, AudioFileOpener& opener, ThreadPool& pool, Options options);

    // The service's address ("http://127.0.0.1:11434" unless the deployment moved it).
    const std::string& baseURL() const { return options_.baseURL; }

    Task<Result<std::string>> version();
    // Every installed model, cloud models and models of size 0 included, sorted by name.
    Task<Result<std::vector<OllamaModel>>> installedModels();
    // Downloads a model into the service, handing each progress line to `progress` on the
    // awaiting loop; succeeds once the service confirmed the download.
    Task<Result<void>> pullModel(std::string tag, Progress progress);

    // Meeting notes with a local model: the meeting text condensed section by section first
    // (up to four passes) when it is longer than kLargestText, the notes then ending with a
    // line that says so. The token counts are those of the request that wrote the notes.
    Task<Result<AIResult>> enhance(std::string instructions, std::string source, std::string model) override;
    // A recording transcribed with a local model that accepts audio, in kPieceSeconds pieces, one
    // timed passage per piece that has text.
    Task<Result<TranscriptionResult>> transcribe(std::filesystem::path file, std::string model) override;

    // A WAVE file of 16 kHz mono 16-bit samples; each sample is clamped to [-1, 1] and scaled
    // by 32,767, rounded half away from zero.
    static std::string wavData(std::span<const float> samples);

private:
    Task<Result<JSONDocument>> send(HTTPRequest request);
    // Succeeds when the tag may be used: not a cloud tag, and listed as a local model.
    Task<Result<void>> requireLocalModel(std::string tag);
    Task<Result<AIResult>> chat(std::string model, std::string system, std::string user);
    Task<Result<std::string>> uploadWAV(std::vector<float> samples, std::string model);
    HTTPRequest request(std::string method, std::string_view path) const;

    HTTPTransport& transport_;
    AudioFileOpener& opener_;
    ThreadPool& pool_;
    Options options_;
};

}  // namespace nolt
