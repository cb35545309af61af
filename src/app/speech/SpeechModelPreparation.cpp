#include "app/speech/SpeechModelPreparation.h"

#include <utility>
#include <variant>

namespace nolt {

namespace {

// A download's fraction never falls back when reports arrive out of order.
bool goesBack(const std::optional<ParakeetPreparationStep>& shown, const ParakeetPreparationStep& report) {
    const auto* reported = std::get_if<ParakeetPreparationStep::Downloading>(&report.step);
    const auto* showing = shown ? std::get_if<ParakeetPreparationStep::Downloading>(&shown->step) : nullptr;
    return reported && showing && showing->fraction > reported->fraction;
}

}  // namespace

SpeechModelPreparation::SpeechModelPreparation(Services services)
    : services_(std::move(services)), alive_(std::make_shared<SpeechModelPreparation*>(this)) {}

SpeechModelPreparation::~SpeechModelPreparation() = default;

ParakeetPreparationProgress SpeechModelPreparation::mainThreadProgress(
    std::function<void(SpeechModelPreparation&, ParakeetPreparationStep)> apply) {
    // Reported from the transcriber's own thread: each report becomes one task on the loop.
    return [alive = std::weak_ptr<SpeechModelPreparation*>(alive_), loop = &services_.loop,
            apply = std::make_shared<decltype(apply)>(std::move(apply))](ParakeetPreparationStep step) {
        loop->post([alive, apply, step] {
            if (const std::shared_ptr<SpeechModelPreparation*> self = alive.lock()) (*apply)(**self, step);
        });
    };
}

void SpeechModelPreparation::showParakeetStep(const std::string& model, const ParakeetPreparationStep& step) {
    const ParakeetPreparationState& state = parakeetPreparation.get();
    if (state.kind != ParakeetPreparationState::Kind::preparing || state.model != model) return;
    if (goesBack(parakeetPreparationStep.get(), step)) return;
    parakeetPreparationStep.set(step);
}

void SpeechModelPreparation::showSpellingHelperStep(const ParakeetPreparationStep& step) {
    const SpellingHelperPreparationState& state = spellingHelperPreparation.get();
    if (state.kind != SpellingHelperPreparationState::Kind::preparing || goesBack(state.step, step)) return;
    spellingHelperPreparation.set(SpellingHelperPreparationState::preparing(step));
}

Task<void> SpeechModelPreparation::prepareParakeet(std::string model) {
    if (model != "v2" && model != "v3") co_return;
    if (services_.meetingWorkRuns()) co_return;
    if (parakeetPreparation.get().kind == ParakeetPreparationState::Kind::preparing) co_return;
    parakeetPreparation.set(ParakeetPreparationState::preparing(model));
    parakeetPreparationStep.set(std::nullopt);
    ParakeetPreparationProgress progress =
        mainThreadProgress([model](SpeechModelPreparation& self, ParakeetPreparationStep step) { self.showParakeetStep(model, step); });
    // The transcriber keeps what it loaded, so the next transcription with this version finds it.
    const std::expected<void, AIError> prepared = co_await services_.prepareModel(model, std::move(progress));
    parakeetPreparation.set(prepared ? ParakeetPreparationState::ready(model)
                                     : ParakeetPreparationState::failed(model, prepared.error().message()));
    parakeetPreparationStep.set(std::nullopt);
}

Task<void> SpeechModelPreparation::prepareSpellingHelper() {
    if (spellingHelperPreparation.get().kind == SpellingHelperPreparationState::Kind::preparing) co_return;
    spellingHelperPreparation.set(SpellingHelperPreparationState::preparing());
    ParakeetPreparationProgress progress =
        mainThreadProgress([](SpeechModelPreparation& self, ParakeetPreparationStep step) { self.showSpellingHelperStep(step); });
    const std::expected<void, AIError> prepared = co_await services_.prepareSpellingHelper(std::move(progress));
    spellingHelperPreparation.set(prepared ? SpellingHelperPreparationState::ready()
                                           : SpellingHelperPreparationState::failed(prepared.error().message()));
}

}  // namespace nolt
