#include "app/ai/AIClient.h"

#include <utility>

#include "app/ai/AnthropicMessages.h"
#include "app/ai/ChatCompletions.h"
#include "app/ai/GeminiContent.h"
#include "app/ai/ModelName.h"
#include "app/ai/ProviderReply.h"
#include "app/ai/TranscriptionUpload.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

DiagnosticValue providerValue(AIProvider provider) {
    switch (provider.value()) {
        case AIProvider::openAI: return DiagnosticValue::token("openAI");
        case AIProvider::groq: return DiagnosticValue::token("groq");
        case AIProvider::anthropic: return DiagnosticValue::token("anthropic");
        case AIProvider::gemini: return DiagnosticValue::token("gemini");
        default: return DiagnosticValue::token("local");
    }
}

bool isLocalSpeech(AIProvider provider) {
    switch (provider.value()) {
        case AIProvider::onDevice:
        case AIProvider::systemSpeechAnalyzer:
        case AIProvider::whisper: return true;
        default: return false;
    }
}

}  // namespace

AIClient::AIClient(HTTPTransport& transport, ProviderKeyStore& keys, FileSystem& files, DiagnosticLog& log)
    : AIClient(transport, keys, files, log, Options{}) {}

AIClient::AIClient(HTTPTransport& transport, ProviderKeyStore& keys, FileSystem& files, DiagnosticLog& log,
                   Options options)
    : transport_(transport), keys_(keys), files_(files), log_(log), options_(std::move(options)) {}

Task<AIClient::Transcription> AIClient::transcribe(std::filesystem::path file, ModelChoice choice,
                                                   TranscriptionLanguage language,
                                                   std::vector<std::string> vocabulary) {
    const AIProvider provider = choice.provider();
    if (!provider.supportsTranscription()) co_return std::unexpected(AIError::unsupportedTranscription(provider));
    if (provider == AIProvider::ollama) {
        auto heard = co_await ollama->transcribe(std::move(file), std::move(choice.model));
        co_return heard;
    }
    if (isLocalSpeech(provider)) {
        auto heard =
            co_await local->transcribe(std::move(file), std::move(choice), std::move(language), std::move(vocabulary));
        co_return heard;
    }
    auto uploaded = co_await upload(std::move(file), std::move(choice));
    co_return uploaded;
}

Task<AIClient::Writing> AIClient::complete(std::string instructions, std::string user, ModelChoice choice) {
    const AIProvider provider = choice.provider();
    switch (provider.value()) {
        case AIProvider::onDevice:
        case AIProvider::systemSpeechAnalyzer:
        case AIProvider::whisper:
            co_return std::unexpected(AIError::providerMessage(
                "This on-device speech recognizer is a transcription provider, not a writing model."));
        case AIProvider::systemLanguageModel:
            co_return std::unexpected(
                AIError::providerMessage("The platform's built-in model is unavailable for this request."));
        case AIProvider::openAI:
        case AIProvider::groq:
        case AIProvider::anthropic:
        case AIProvider::gemini: break;
        case AIProvider::ollama: {
            auto enhanced = co_await ollama->enhance(std::move(instructions), std::move(user), std::move(choice.model));
            co_return enhanced;
        }
        default: {
            auto written = co_await local->write(std::move(instructions), std::move(user), std::move(choice));
            co_return written;
        }
    }
    auto written = co_await write(std::move(instructions), std::move(user), std::move(choice));
    co_return written;
}

Task<std::expected<std::string, AIError>> AIClient::key(AIProvider provider, DiagnosticCategory category) {
    auto stored = co_await keys_.get(provider);
    if (!stored) {
        AIError error = AIError::keyring(stored.error());
        logFailure(category, provider, error, 0);
        co_return std::unexpected(std::move(error));
    }
    const std::string_view trimmed = Whitespace::trimmed(*stored);
    if (trimmed.empty()) co_return std::unexpected(AIError::missingKey(provider));
    co_return std::string(trimmed);
}

Task<AIClient::Transcription> AIClient::upload(std::filesystem::path file, ModelChoice choice) {
    const AIProvider provider = choice.provider();
    // The key first: without one, the file is not touched.
    auto key = co_await this->key(provider, DiagnosticCategory::transcription);
    if (!key) co_return std::unexpected(std::move(key.error()));
    if (auto checked = ModelName::check(choice.model); !checked) co_return std::unexpected(checked.error());
    // The size from the file's status: nothing is read before the limit is checked.
    auto status = files_.status(file);
    if (!status) co_return std::unexpected(AIError::file(status.error()));
    auto request =
        TranscriptionUpload::request(*options_.endpoints.base(provider), *key, choice.model, file, status->size);
    if (!request) co_return std::unexpected(std::move(request.error()));
    auto reply = co_await send(std::move(*request), DiagnosticCategory::transcription, provider, std::move(*key),
                               options_.requestTimeout);
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    auto transcript = TranscriptionUpload::result(*reply->root().object());
    if (!transcript) logFailure(DiagnosticCategory::transcription, provider, transcript.error(), 0);
    co_return transcript;
}

Task<AIClient::Writing> AIClient::write(std::string instructions, std::string user, ModelChoice choice) {
    const AIProvider provider = choice.provider();
    auto key = co_await this->key(provider, DiagnosticCategory::writing);
    if (!key) co_return std::unexpected(std::move(key.error()));
    if (auto checked = ModelName::check(choice.model); !checked) co_return std::unexpected(checked.error());
    const std::string base = *options_.endpoints.base(provider);

    std::expected<HTTPRequest, AIError> request = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    double requestTimeout = options_.requestTimeout;
    switch (provider.value()) {
        case AIProvider::anthropic:
            request = AnthropicMessages::request(base, *key, choice.model, instructions, user);
            requestTimeout = options_.anthropicRequestTimeout;
            break;
        case AIProvider::gemini: request = GeminiContent::request(base, *key, choice.model, instructions, user); break;
        default: request = ChatCompletions::request(base, *key, choice.model, instructions, user); break;
    }
    if (!request) co_return std::unexpected(std::move(request.error()));

    auto reply =
        co_await send(std::move(*request), DiagnosticCategory::writing, provider, std::move(*key), requestTimeout);
    if (!reply) co_return std::unexpected(std::move(reply.error()));
    const JSONObject object = *reply->root().object();
    Writing result = provider == AIProvider::anthropic ? AnthropicMessages::result(object)
                     : provider == AIProvider::gemini  ? GeminiContent::result(object)
                                                       : ChatCompletions::result(object);
    if (!result) logFailure(DiagnosticCategory::writing, provider, result.error(), 0);
    co_return result;
}

Task<std::expected<JSONDocument, AIError>> AIClient::send(HTTPRequest request, DiagnosticCategory category,
                                                          AIProvider provider, std::string key, double requestTimeout) {
    request.requestTimeout = requestTimeout;
    request.resourceTimeout = options_.resourceTimeout;
    auto response = co_await transport_.send(std::move(request));
    if (!response) {
        AIError error = AIError::transport(response.error());
        logFailure(category, provider, error, 0);
        co_return std::unexpected(std::move(error));
    }
    auto reply = ProviderReply::read(*response, key);
    if (!reply) logFailure(category, provider, reply.error(), response->status);
    co_return reply;
}

void AIClient::logFailure(DiagnosticCategory category, AIProvider provider, const AIError& error, int status) const {
    DiagnosticFields fields{{DiagnosticField::provider, providerValue(provider)},
                            {DiagnosticField::reason, DiagnosticValue::name(error.kind)}};
    if (status != 0) fields.set(DiagnosticField::status, DiagnosticValue::integer(status));
    if (error.transportError) {
        fields.set(DiagnosticField::errorCode, DiagnosticValue::integer(error.transportError->transportCode));
    }
    if (error.keyringError) fields.set(DiagnosticField::errorCode, DiagnosticValue::integer(error.keyringError->code));
    log_.log(category, "ai.requestFailed", DiagnosticLevel::warning, fields);
}

}  // namespace nolt
