/*
 * Passes each setup step on to the engine that carries it out and reduces what comes back to done
 * or an error. The runtimes and the transcriber are awaited, while the speech model is started by
 * a plain call and then judged by its state. A writer check keeps whether an answer came and drops
 * its text.
 */
#include "app/writers/LivePrivateSetupActions.h"

#include <utility>

#include "app/writers/OnDeviceWriter.h"

namespace nolt {

namespace {

using Done = PrivateSetupActions::Done;

// Drops the value and keeps the error, so a test answer of type T fits the Done that a setup step
// returns.
template <class T>
Done outcome(const std::expected<T, AIError>& result) {
    if (!result) return std::unexpected(result.error());
    return Done();
}

}  // namespace

LivePrivateSetupActions::LivePrivateSetupActions(LocalWriterRuntime& runtime, LocalWriterRuntime& embedded,
                                                 LocalWhisperTranscriber& transcriber, SystemSpeechModel& speechModel)
    : runtime_(runtime), embedded_(embedded), transcriber_(transcriber), speechModel_(speechModel) {}

Task<Done> LivePrivateSetupActions::prepareTranscription(ModelChoice choice) {
    // A choice of another provider succeeds at once, without touching the transcriber.
    if (choice.provider() != AIProvider::whisper) co_return Done();
    auto prepared = co_await transcriber_.prepare(std::move(choice.model), {});
    co_return prepared;
}

Task<Done> LivePrivateSetupActions::prepareSystemSpeechAnalyzer(FractionProgress progress) {
    // The model's own state tells how a preparation went; on Linux it settles at once.
    speechModel_.prepare("auto");
    const SystemSpeechModelState& state = speechModel_.state.get();
    using Kind = SystemSpeechModelState::Kind;
    // A state that is still downloading reports its fraction once and then counts as done, because
    // the check below turns just unsupported and failed into errors.
    if (state.kind == Kind::downloading && progress) progress(state.fraction);
    if (state.kind == Kind::unsupported || state.kind == Kind::failed) {
        co_return std::unexpected(AIError::providerMessage(state.message()));
    }
    co_return Done();
}

Task<LocalRuntimeStatus> LivePrivateSetupActions::writerRuntimeStatus() {
    auto status = co_await runtime_.status();
    co_return status;
}

Task<Done> LivePrivateSetupActions::downloadWriter(std::string tag, Progress progress) {
    auto pulled = co_await runtime_.download(std::move(tag), std::move(progress));
    co_return pulled;
}

Task<Done> LivePrivateSetupActions::downloadEmbedded(std::string engineID, Progress progress) {
    auto downloaded = co_await embedded_.download(std::move(engineID), std::move(progress));
    co_return downloaded;
}

Task<Done> LivePrivateSetupActions::verifyWriter(ModelChoice choice) {
    // Each local provider asks its own engine; outcome() then brings the three answers to one
    // result type.
    switch (choice.provider().value()) {
        case AIProvider::ollama: {
            auto answer = co_await runtime_.testGeneration(std::move(choice.model));
            co_return outcome(answer);
        }
        case AIProvider::embeddedLlama: {
            auto answer = co_await embedded_.testGeneration(std::move(choice.model));
            co_return outcome(answer);
        }
        case AIProvider::systemLanguageModel: {
            auto answer = co_await OnDeviceWriter::answerOnDevice("Reply with one short sentence.",
                                                                  "Say that the on-device note writer is ready.");
            co_return outcome(answer);
        }
        default: co_return Done();
    }
}

}  // namespace nolt
