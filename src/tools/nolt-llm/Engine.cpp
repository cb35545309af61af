#include "tools/nolt-llm/Engine.h"

#include "core/async/ProcessorCount.h"
#include "core/base/MutexLock.h"
#include "core/text/Utf8.h"
#include "llmprotocol/MemoryGuard.h"
#include "llmprotocol/StopMatcher.h"
#include "llmprotocol/UTF8Assembler.h"
#include "tools/nolt-llm/EngineRules.h"
#include "tools/nolt-llm/GenerationThreads.h"
#include "tools/nolt-llm/PromptLayout.h"
#include "tools/nolt-llm/PromptTokens.h"
#include "tools/nolt-llm/RunQueueWait.h"
#include "tools/nolt-llm/SamplerChain.h"

#include <fmt/format.h>
#include <llama.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace nolt {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

HelperFailure failure(LLMErrorCode code, std::string message) { return HelperFailure{code, std::move(message)}; }

const char* const kModelMissing = "The note-writing model file is missing. Download it again in Settings.";
const char* const kLoadFailed =
    "The note-writing model could not be loaded. The file may be damaged; delete it in Settings → Storage and "
    "download it again.";
const char* const kNoContext =
    "The note writer couldn't reserve memory for this meeting's length. Quit some apps and try again.";
const char* const kNotLoaded = "No model is loaded.";

std::string metadata(const llama_model* model, const char* key) {
    char buffer[256];
    const int32_t length = llama_model_meta_val_str(model, key, buffer, sizeof(buffer));
    if (length <= 0) {
        return {};
    }
    return Utf8::repaired(std::string_view(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof(buffer) - 1)));
}

// The text bytes of a token; special tokens are rendered only where the family's output
// needs their markers.
std::string tokenPiece(const llama_vocab* vocab, llama_token token, bool special) {
    std::string piece(256, '\0');
    int32_t length = llama_token_to_piece(vocab, token, piece.data(), static_cast<int32_t>(piece.size()), 0, special);
    if (length < 0) {
        piece.resize(static_cast<size_t>(-length));
        length = llama_token_to_piece(vocab, token, piece.data(), static_cast<int32_t>(piece.size()), 0, special);
    }
    piece.resize(static_cast<size_t>(std::max(0, std::min<int32_t>(length, static_cast<int32_t>(piece.size())))));
    return piece;
}

}  // namespace

Engine::MemoryReadings Engine::MemoryReadings::system() {
    return {SystemMemory::availableBytes, SystemMemory::physicalBytes, SystemMemory::footprint,
            SystemMemory::peakResidentBytes};
}

Engine::Engine(Output& output, MemoryReadings memory) : output_(output), memory_(std::move(memory)) {}

Engine::~Engine() { unload(); }

void Engine::freeLocked() {
    if (context_ != nullptr) {
        llama_free(context_);
        context_ = nullptr;
    }
    if (model_ != nullptr) {
        llama_model_free(model_);
        model_ = nullptr;
    }
    loadedPath_.reset();
}

void Engine::unload() {
    MutexLock guard(stateLock_);
    freeLocked();
}

LLMHealth Engine::health() {
    LLMHealth health;
    {
        MutexLock guard(stateLock_);
        health.loadedModelPath = loadedPath_;
        health.generating = generating_;
    }
    health.footprintBytes = memory_.footprint().current;
    health.availableMemoryBytes = memory_.availableBytes();
    return health;
}

std::expected<LLMLoadedInfo, HelperFailure> Engine::load(const LLMLoadRequest& request) {
    unload();

    struct stat attributes {};
    if (::stat(request.modelPath.c_str(), &attributes) != 0 || attributes.st_size <= 0) {
        return std::unexpected(failure(LLMErrorCode::modelMissing, kModelMissing));
    }

    const MemoryGuard::Decision decision = MemoryGuard::decide({
        .modelFileBytes = static_cast<int64_t>(attributes.st_size),
        .contextTokens = request.contextTokens,
        .expectedResidentBytes = request.expectedResidentBytes,
        .availableBytes = memory_.availableBytes(),
        .physicalBytes = memory_.physicalBytes(),
        .captureActive = request.captureActive,
    });
    if (!decision.allowed()) {
        const bool recording = std::holds_alternative<MemoryGuard::Decision::RefuseWhileRecording>(decision.value());
        return std::unexpected(failure(recording ? LLMErrorCode::captureActive : LLMErrorCode::insufficientMemory,
                                       decision.message().value_or("")));
    }

    const Clock::time_point start = Clock::now();
    llama_backend_init();
    llama_model_params modelParams = llama_model_default_params();
    modelParams.n_gpu_layers = EngineRules::gpuLayers(request.gpuLayers);
    llama_model* model = llama_model_load_from_file(request.modelPath.c_str(), modelParams);
    if (model == nullptr) {
        return std::unexpected(failure(LLMErrorCode::loadFailed, kLoadFailed));
    }

    const int64_t trained = llama_model_n_ctx_train(model);
    const int64_t threads = EngineRules::threadCount(ProcessorCount::physicalCores(), ProcessorCount::active());
    llama_context_params contextParams = llama_context_default_params();
    contextParams.n_ctx = static_cast<uint32_t>(EngineRules::contextSize(request.contextTokens, trained));
    contextParams.n_batch = static_cast<uint32_t>(EngineRules::kLogicalBatch);
    contextParams.n_ubatch = static_cast<uint32_t>(EngineRules::kPhysicalBatch);
    contextParams.n_threads = static_cast<int32_t>(threads);
    contextParams.n_threads_batch = static_cast<int32_t>(threads);
    // The engine times prompts and generations itself; llama.cpp's own counters are not read.
    contextParams.no_perf = true;
    llama_context* context = llama_init_from_model(model, contextParams);
    if (context == nullptr) {
        llama_model_free(model);
        return std::unexpected(failure(LLMErrorCode::insufficientMemory, kNoContext));
    }

    const char* modelTemplate = llama_model_chat_template(model, nullptr);
    const std::string chatTemplate = modelTemplate != nullptr ? modelTemplate : "";
    const std::string architecture = metadata(model, "general.architecture");
    {
        MutexLock guard(stateLock_);
        model_ = model;
        context_ = context;
        loadedPath_ = request.modelPath;
        template_ = chatTemplate;
        family_ = ChatFormatting::family(architecture, chatTemplate);
        longestToken_ = PromptTokens::longestToken(llama_model_get_vocab(model));
    }

    const std::string mode = applyTemplate("s", "u") ? "model" : "fallback";
    const int64_t contextTokens = llama_n_ctx(context);
    const bool gpu = llama_supports_gpu_offload();
    const std::string_view familyName = ChatFormatting::rawValue(family_);
    output_.log(fmt::format("loaded {} arch={} family={} template={} n_ctx={} gpu={}",
                            std::filesystem::path(request.modelPath).filename().string(), architecture, familyName,
                            mode, contextTokens, gpu ? "true" : "false"));

    return LLMLoadedInfo{
        .contextTokens = contextTokens,
        .trainedContextTokens = trained,
        .modelBytes = static_cast<int64_t>(llama_model_size(model)),
        .loadSeconds = secondsSince(start),
        .gpuOffload = gpu,
        .chatTemplate = fmt::format("{} ({} template)", familyName, mode),
    };
}

std::optional<std::string> Engine::applyTemplate(const std::string& system, const std::string& user) const {
    if (template_.empty()) {
        return std::nullopt;
    }
    const llama_chat_message messages[2] = {{"system", system.c_str()}, {"user", user.c_str()}};
    std::string buffer(2 * (system.size() + user.size()) + 1024, '\0');
    int32_t length = llama_chat_apply_template(template_.c_str(), messages, 2, /*add_ass=*/true, buffer.data(),
                                               static_cast<int32_t>(buffer.size()));
    if (length > static_cast<int32_t>(buffer.size())) {
        buffer.resize(static_cast<size_t>(length) + 1);
        length = llama_chat_apply_template(template_.c_str(), messages, 2, true, buffer.data(),
                                           static_cast<int32_t>(buffer.size()));
    }
    if (length <= 0) {
        return std::nullopt;
    }
    return Utf8::repaired(std::string_view(buffer).substr(0, std::min(static_cast<size_t>(length), buffer.size())));
}

std::vector<PromptPiece> Engine::promptPieces(const std::string& system, const std::string& user) const {
    const PromptLayout::Placeholders marks = PromptLayout::placeholders(system, user);
    if (const std::optional<std::string> rendered = applyTemplate(marks.system, marks.user)) {
        if (const std::optional<std::string> whole = applyTemplate(system, user)) {
            // Some templates trim their messages: the pieces must spell the very prompt the
            // template makes of the real texts.
            for (const std::string_view systemText : {std::string_view(system), PromptLayout::trimmed(system)}) {
                for (const std::string_view userText : {std::string_view(user), PromptLayout::trimmed(user)}) {
                    std::vector<PromptPiece> pieces = PromptLayout::split(*rendered, marks, systemText, userText);
                    if (PromptLayout::joined(pieces) == *whole) {
                        return pieces;
                    }
                }
            }
        }
    }
    return PromptLayout::split(ChatFormatting::fallbackPrompt(marks.system, marks.user, family_), marks, system, user);
}

std::expected<Engine::Generation, HelperFailure> Engine::generate(const LLMGenerateRequest& request,
                                                                  const std::string& id) {
    if (model_ == nullptr || context_ == nullptr) {
        return std::unexpected(failure(LLMErrorCode::notLoaded, kNotLoaded));
    }
    cancelRequested_.store(false);
    {
        MutexLock guard(stateLock_);
        generating_ = true;
    }
    struct GeneratingFlag {
        Engine& engine;
        ~GeneratingFlag() {
            MutexLock guard(engine.stateLock_);
            engine.generating_ = false;
        }
    } generatingFlag{*this};

    const std::string system = ChatFormatting::system(request.system, family_);
    const llama_vocab* vocab = llama_model_get_vocab(model_);
    const int64_t contextTokens = llama_n_ctx(context_);
    // A text far beyond the window is refused by its size alone: no token stands for more
    // than longestToken_ bytes, so it has at least this many tokens, and tokenizing all of it
    // would take long and much memory only to say the same.
    const auto leastTokens = static_cast<int64_t>(
        (PromptLayout::trimmed(system).size() + PromptLayout::trimmed(request.user).size()) / longestToken_);
    if (EngineRules::overflows(leastTokens, contextTokens)) {
        return std::unexpected(failure(LLMErrorCode::contextOverflow,
                                       fmt::format("This text is more than {} tokens; the note writer's window is {}.",
                                                   leastTokens - 1, contextTokens)));
    }
    std::vector<PromptPiece> pieces = promptPieces(system, request.user);
    if (std::string prefix = ChatFormatting::assistantPrefix(family_, template_); !prefix.empty()) {
        pieces.push_back({std::move(prefix), true});
    }
    const std::optional<std::vector<llama_token>> tokens = PromptTokens::tokenize(vocab, pieces);
    if (!tokens) {
        return std::unexpected(failure(LLMErrorCode::contextOverflow,
                                       fmt::format("This text is more than {} tokens; the note writer's window is {}.",
                                                   INT32_MAX, contextTokens)));
    }
    const auto promptTokens = static_cast<int64_t>(tokens->size());
    if (EngineRules::overflows(promptTokens, contextTokens)) {
        return std::unexpected(failure(
            LLMErrorCode::contextOverflow,
            fmt::format("This text is {} tokens; the note writer's window is {}.", promptTokens, contextTokens)));
    }
    const int64_t limit = EngineRules::tokenLimit(request.maxTokens, promptTokens, contextTokens);

    auto finish = [&](std::string text, int64_t generated, double promptSeconds, double generateSeconds,
                      LLMStopReason reason) {
        const SystemMemory::Footprint footprint = memory_.footprint();
        return Generation{std::move(text), LLMGenerationStats{
                                               .promptTokens = promptTokens,
                                               .generatedTokens = generated,
                                               .promptSeconds = promptSeconds,
                                               .generateSeconds = generateSeconds,
                                               .stopReason = reason,
                                               .peakFootprintBytes = footprint.peak,
                                               .peakResidentBytes = memory_.peakResidentBytes(),
                                           }};
    };

    llama_memory_clear(llama_get_memory(context_), /*data=*/true);
    const Clock::time_point promptStart = Clock::now();
    const int64_t chunk = llama_n_batch(context_);
    for (int64_t at = 0; at < promptTokens; at += chunk) {
        if (stopRequested()) {
            return finish({}, 0, secondsSince(promptStart), 0, LLMStopReason::cancelled);
        }
        const auto count = static_cast<int32_t>(std::min(chunk, promptTokens - at));
        llama_token* first = const_cast<llama_token*>(tokens->data()) + at;
        if (const int32_t result = llama_decode(context_, llama_batch_get_one(first, count)); result != 0) {
            return std::unexpected(
                failure(LLMErrorCode::generationFailed,
                        fmt::format("The note writer failed while reading the meeting (code {}).", result)));
        }
    }
    llama_synchronize(context_);
    const double promptSeconds = secondsSince(promptStart);

    const SamplerChain sampler = makeSamplerChain(request.temperature, request.seed);
    std::vector<std::string> stops = request.stop;
    for (std::string& stop : ChatFormatting::extraStops(family_)) {
        stops.push_back(std::move(stop));
    }
    StopMatcher matcher(std::move(stops));
    UTF8Assembler assembler;
    std::string output;
    auto emit = [&](const std::string& text) {
        if (!text.empty()) {
            output += text;
            output_.send(LLMEvent{id, LLMEventBody{LLMEventBody::Token{text}}});
        }
    };
    const bool renderSpecial = family_ == ChatFormatting::Family::gptOSS;
    // The one-token decodes run on fewer threads while other work shares the cores.
    const int32_t fullThreads = llama_n_threads_batch(context_);
    GenerationThreads decodeThreads(fullThreads);
    llama_set_n_threads(context_, fullThreads, fullThreads);
    const Clock::time_point generateStart = Clock::now();
    Clock::time_point windowStart = generateStart;
    std::optional<int64_t> windowWait = RunQueueWait::processNanoseconds();
    auto endWindow = [&] {
        const Clock::time_point now = Clock::now();
        const std::optional<int64_t> wait = RunQueueWait::processNanoseconds();
        if (!wait || !windowWait) return;
        const int64_t before = decodeThreads.current();
        // A thread that ended meanwhile takes its wait out of the total.
        const int64_t after = decodeThreads.next(std::chrono::duration<double>(now - windowStart).count(),
                                                 static_cast<double>(std::max<int64_t>(0, *wait - *windowWait)) / 1e9);
        if (after != before) {
            llama_set_n_threads(context_, static_cast<int32_t>(after), fullThreads);
            output_.log(fmt::format("generating on {} of {} threads", after, fullThreads));
        }
        windowStart = now;
        windowWait = wait;
    };

    int64_t generated = 0;
    LLMStopReason reason = LLMStopReason::maxTokens;
    for (;;) {
        if (stopRequested()) {
            reason = LLMStopReason::cancelled;
            break;
        }
        llama_token token = llama_sampler_sample(sampler.get(), context_, -1);
        if (llama_vocab_is_eog(vocab, token)) {
            reason = LLMStopReason::endOfText;
            break;
        }
        emit(matcher.feed(assembler.append(tokenPiece(vocab, token, renderSpecial))));
        ++generated;
        if (matcher.stopped()) {
            reason = LLMStopReason::stopString;
            break;
        }
        if (promptTokens + generated >= contextTokens - 1) {
            reason = LLMStopReason::contextFull;
            break;
        }
        if (const int32_t result = llama_decode(context_, llama_batch_get_one(&token, 1)); result != 0) {
            return std::unexpected(failure(LLMErrorCode::generationFailed,
                                           fmt::format("The note writer stopped unexpectedly (code {}).", result)));
        }
        if (generated == limit) {
            reason = LLMStopReason::maxTokens;
            break;
        }
        if (generated % GenerationThreads::kWindowTokens == 0) endWindow();
    }

    emit(matcher.feed(assembler.flush()));
    if (!matcher.stopped()) {
        emit(matcher.flush());
    }
    std::string answer = ChatFormatting::cleanOutput(output);
    return finish(std::move(answer), generated, promptSeconds, secondsSince(generateStart), reason);
}

}  // namespace nolt
