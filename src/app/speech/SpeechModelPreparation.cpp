/*
 * Runs the two preparations as coroutines and publishes their states. Each claims its own state as
 * preparing, hands the transcriber a callback from mainThreadProgress and publishes ready or
 * failed when the call ends. Reports travel through the loop, so the published values change on
 * its thread; the show methods then drop those that come too late or go back.
 */
#include "app/speech/SpeechModelPreparation.h"

#include <utility>
#include <variant>

namespace nolt {

namespace {

// A download's fraction never falls back when reports arrive out of order.
bool goesBack(const std::optional<WhisperPreparationStep>& shown, const WhisperPreparationStep& report) {
    // Only two downloads are compared: 0.4 after 0.6 goes back, an equal fraction does not, and a
    // change to or from another kind of step passes.
    const auto* reported = std::get_if<WhisperPreparationStep::Downloading>(&report.step);
    const auto* showing = shown ? std::get_if<WhisperPreparationStep::Downloading>(&shown->step) : nullptr;
    return reported && showing && showing->fraction > reported->fraction;
}

}  // namespace

// alive_ holds this object's address. Its weak copies expire with the object, which is how a late
// report learns that nobody is left to tell.
SpeechModelPreparation::SpeechModelPreparation(Services services)
    : services_(std::move(services)), alive_(std::make_shared<SpeechModelPreparation*>(this)) {}

SpeechModelPreparation::~SpeechModelPreparation() = default;

// Wraps `apply` in a callback that may outlive this object, so it captures the weak pointer and
// the loop's address but not `this`. The pointer is locked inside the posted task, on the thread
// that owns the object, and not where the report is made. `apply` is shared, so copies of the
// callback and its tasks hold one function.
WhisperPreparationProgress SpeechModelPreparation::mainThreadProgress(
    std::function<void(SpeechModelPreparation&, WhisperPreparationStep)> apply) {
    // Reported from the transcriber's own thread: each report becomes one task on the loop.
    return [alive = std::weak_ptr<SpeechModelPreparation*>(alive_), loop = &services_.loop,
            apply = std::make_shared<decltype(apply)>(std::move(apply))](WhisperPreparationStep step) {
        loop->post([alive, apply, step] {
            if (const std::shared_ptr<SpeechModelPreparation*> self = alive.lock()) (*apply)(**self, step);
        });
    };
}

void SpeechModelPreparation::showWhisperStep(const std::string& model, const WhisperPreparationStep& step) {
    const WhisperPreparationState& state = whisperPreparation.get();
    // A report posted just before the end can run after it, when the state is already ready or
    // failed. The model check keeps a late "v2" report from showing while "v3" is prepared.
    if (state.kind != WhisperPreparationState::Kind::preparing || state.model != model) return;
    if (goesBack(whisperPreparationStep.get(), step)) return;
    whisperPreparationStep.set(step);
}

void SpeechModelPreparation::showSpellingHelperStep(const WhisperPreparationStep& step) {
    const SpellingHelperPreparationState& state = spellingHelperPreparation.get();
    if (state.kind != SpellingHelperPreparationState::Kind::preparing || goesBack(state.step, step)) return;
    // The helper's step lives inside its state, so a report replaces the whole state.
    spellingHelperPreparation.set(SpellingHelperPreparationState::preparing(step));
}

Task<void> SpeechModelPreparation::prepareWhisper(std::string model) {
    if (model != "v2" && model != "v3") co_return;
    if (services_.meetingWork.meetingWorkRuns()) co_return;
    if (whisperPreparation.get().kind == WhisperPreparationState::Kind::preparing) co_return;
    // Claimed before the co_await, so a second call made meanwhile returns at the check above.
    whisperPreparation.set(WhisperPreparationState::preparing(model));
    whisperPreparationStep.set(std::nullopt);
    WhisperPreparationProgress progress = mainThreadProgress(
        [model](SpeechModelPreparation& self, WhisperPreparationStep step) { self.showWhisperStep(model, step); });
    // The transcriber keeps what it loaded, so the next transcription with this version finds it.
    const std::expected<void, AIError> prepared = co_await services_.transcriber.prepare(model, std::move(progress));
    // The state leaves preparing before the step is cleared; from then on showWhisperStep refuses
    // reports, so none can fill the step again.
    whisperPreparation.set(prepared ? WhisperPreparationState::ready(model)
                                    : WhisperPreparationState::failed(model, prepared.error().message()));
    whisperPreparationStep.set(std::nullopt);
}

// Guarded by the helper's own state alone, so it can run beside prepareWhisper.
Task<void> SpeechModelPreparation::prepareSpellingHelper(std::string model) {
    if (spellingHelperPreparation.get().kind == SpellingHelperPreparationState::Kind::preparing) co_return;
    spellingHelperPreparation.set(SpellingHelperPreparationState::preparing());
    WhisperPreparationProgress progress = mainThreadProgress(
        [](SpeechModelPreparation& self, WhisperPreparationStep step) { self.showSpellingHelperStep(step); });
    const std::expected<void, AIError> prepared =
        co_await services_.transcriber.prepareSpellingHelper(std::move(model), std::move(progress));
    spellingHelperPreparation.set(prepared ? SpellingHelperPreparationState::ready()
                                           : SpellingHelperPreparationState::failed(prepared.error().message()));
}

}  // namespace nolt
