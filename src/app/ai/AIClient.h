// The app's one client for AI work: it sends each transcription and each writing request to
// the engine a ModelChoice names. The four cloud providers are reached through HTTPTransport
// with the person's own key, read from the keyring at the start of every request (a key saved
// a moment ago is used by the next request); the engines on this machine are reached through
// the links that their subsystems set: the local Ollama service through `ollama` (the Ollama
// client), the speech engines, the built-in writer and the subscription tools through `local`
// (this computer's engines).
//
// Every failure is an AIError with its sentence. A transport failure (no connection, a
// time-out, a stop of the awaiting task) comes back as the transport's error; a status
// outside 200-299 as the provider's "<status>: <message>" (ProviderReply). Nothing is
// retried. A failed request is logged with its provider, case and status, never with its key,
// body or URL.
//
// Threads: operations are Tasks awaited on any loop; they hold no state of their own, so
// several may run at once. The links are set on the main thread before the first request. The
// transport, key store, file system and log must outlive the operations, and what the links
// reach must outlive the client or be unlinked first.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "app/ai/LocalEngines.h"
#include "app/ai/OllamaEngine.h"
#include "app/ai/ProviderEndpoints.h"
#include "app/ai/ProviderKeyStore.h"
#include "app/base/Link.h"
#include "core/async/Task.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONDocument.h"
#include "core/model/ModelChoice.h"
#include "core/model/TranscriptionLanguage.h"
#include "core/model/TranscriptionResult.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

class AIClient {
public:
    using Transcription = std::expected<TranscriptionResult, AIError>;
    using Writing = std::expected<AIResult, AIError>;

    struct Options {
        ProviderEndpoints endpoints;
        // Seconds without a byte either way before a request fails: the providers' usual
        // answer time, longer for Anthropic, whose long notes come in one piece.
        double requestTimeout = 60;
        double anthropicRequestTimeout = 600;
        // Seconds a whole request may take.
        double resourceTimeout = 600;
    };

    AIClient(HTTPTransport& transport, ProviderKeyStore& keys, FileSystem& files, DiagnosticLog& log);
    AIClient(HTTPTransport& transport, ProviderKeyStore& keys, FileSystem& files, DiagnosticLog& log, Options options);

    // Until linked, each makes its choices fail with a sentence saying the engine is not set up.
    // The local Ollama service.
    Link<OllamaEngine> ollama{OllamaEngine::standIn()};
    // The speech engines on this machine (onDevice, systemSpeechAnalyzer, whisper), the
    // built-in writer and the subscription tools.
    Link<LocalEngines> local{LocalEngines::standIn()};

    // Transcribes one audio file. OpenAI and Groq receive it as one multipart upload, streamed
    // from disk; a file over 24,999,999 bytes is refused before a byte is read.
    Task<Transcription> transcribe(std::filesystem::path file, ModelChoice choice, TranscriptionLanguage language,
                                   std::vector<std::string> vocabulary);

    // Writes a text: the instructions as the system's part, `user` as the material.
    Task<Writing> complete(std::string instructions, std::string user, ModelChoice choice);

private:
    Task<std::expected<std::string, AIError>> key(AIProvider provider, DiagnosticCategory category);
    // The one exchange of every cloud request: the reply object, or the request's error.
    Task<std::expected<JSONDocument, AIError>> send(HTTPRequest request, DiagnosticCategory category,
                                                    AIProvider provider, std::string key, double requestTimeout);
    Task<Transcription> upload(std::filesystem::path file, ModelChoice choice);
    Task<Writing> write(std::string instructions, std::string user, ModelChoice choice);
    void logFailure(DiagnosticCategory category, AIProvider provider, const AIError& error, int status) const;

    HTTPTransport& transport_;
    ProviderKeyStore& keys_;
    FileSystem& files_;
    DiagnosticLog& log_;
    Options options_;
};

}  // namespace nolt
