/*
 * Keeps the screens' state in Published values and turns each action into a keyring call, a
 * settings change or a task. Changes to choices, prices and the budget go through changeSettings;
 * the settings observer then runs forgetStaleHealth, which drops a health result that belongs to
 * other choices. A typed key goes from unchecked to checking to the validator's verdict, while a
 * stored key that was not checked reads as saved. Other code can run on the main loop during a
 * co_await, which is why copies are taken before a wait and key states are looked at again after
 * it.
 */
#include "app/aisetup/AISetupModel.h"

#include <charconv>
#include <cmath>

#include "app/aisetup/AdvancedModelChoice.h"
#include "core/async/Completion.h"

#include <fmt/format.h>

#include "core/text/Whitespace.h"

namespace nolt {

namespace {

std::string trimmed(std::string_view text) { return std::string(Whitespace::trimmed(text)); }

// These states say at least as much as "saved", so saveKey leaves them alone: a key that checkKey
// found valid still reads valid once stored, while an unchecked one becomes saved.
bool keepsStateWhenSaved(APIKeyState::Kind kind) {
    return kind == APIKeyState::Kind::valid || kind == APIKeyState::Kind::rateLimited ||
           kind == APIKeyState::Kind::saved;
}

}  // namespace

// Members are built in the order the class declares them. expandedPath and plan come before
// services_, so they must read the parameter and not the member; tasks_ comes after it and can
// take its loop from the member.
AISetupModel::AISetupModel(Services services)
    : expandedPath(AISetupPaths::of(services.store.settings().get().device.writing.provider())),
      plan(services.engines.localPlan()), services_(std::move(services)), tasks_(services_.loop) {
    selectedWriterID.set(plan.get().defaultWriterID);
    subscriptions_ += services_.store.settings().observe([this] { forgetStaleHealth(); });
    if (services_.runner) {
        services_.runner->onReady = [this](const ModelChoice& transcription,
                                           const std::optional<ModelChoice>& writing) {
            privateSetupReady(transcription, writing);
        };
    }
}

// The runner may outlive the model; it must not call back into it.
AISetupModel::~AISetupModel() {
    if (services_.runner) services_.runner->onReady = nullptr;
}

// Runs on every settings notice, so it must tell a new choice from an unrelated change: a new
// budget leaves both choices equal to the checked pair and the verdict stays. Without a checked
// pair there is nothing to drop.
void AISetupModel::forgetStaleHealth() {
    if (!checkedChoices_) return;
    const DevicePreferences& device = services_.store.settings().get().device;
    if (checkedChoices_->first == device.transcription && checkedChoices_->second == device.writing) return;
    checkedChoices_.reset();
    health.set({});
    healthCheckedAt.set(std::nullopt);
}

AISetupSummary AISetupModel::summary() const {
    const DevicePreferences& device = services_.store.settings().get().device;
    return AISetupSummary(device.transcription, device.writing, builtInName());
}

// The returned function holds a reference to the engines and not to this model, so it depends only
// on the engines staying alive.
AISetupSummary::BuiltInName AISetupModel::builtInName() const {
    return [&engines = services_.engines](const std::string& id) { return engines.builtInWriterName(id); };
}

// Looks the id up in the current plan and returns a copy of the option. An id the plan does not
// list gives none, just like no selection.
std::optional<LocalWriterOption> AISetupModel::selectedWriter() const {
    const std::optional<std::string>& id = selectedWriterID.get();
    if (!id) return std::nullopt;
    for (const LocalWriterOption& option : plan.get().writerOptions) {
        if (option.id == *id) return option;
    }
    return std::nullopt;
}

AISetupPath AISetupModel::pathInUse() const {
    return AISetupPaths::of(services_.store.settings().get().device.writing.provider());
}

// Only the built-in writer is tested for readiness, by its helper and its downloaded model.
// Ollama, subscription and key providers give their path without being asked whether they work;
// that is left to the health check.
std::optional<AISetupPath> AISetupModel::pathWritingNow() const {
    const ModelChoice& writing = services_.store.settings().get().device.writing;
    switch (writing.provider().value()) {
        case AIProvider::embeddedLlama:
            if (!services_.health.embeddedAvailable() || !services_.health.embeddedModels().contains(writing.model)) {
                return std::nullopt;
            }
            break;
        case AIProvider::systemLanguageModel: return std::nullopt;
        default: break;
    }
    return AISetupPaths::of(writing.provider());
}

// A provider without an entry reads as empty, so callers need no separate case for one that was
// never touched.
APIKeyState AISetupModel::keyState(AIProvider provider) const {
    const auto found = keyStates.get().find(provider.value());
    return found == keyStates.get().end() ? APIKeyState::of(APIKeyState::Kind::empty) : found->second;
}

std::string AISetupModel::typedKey(AIProvider provider) const {
    const auto found = keyText.get().find(provider.value());
    return found == keyText.get().end() ? std::string() : found->second;
}

void AISetupModel::refreshLocal() { rebuildPlan(services_.engines.localPlan()); }

// Keeps the selection by id: with "a" selected, a fresh plan offering "a" and "b" keeps "a", and
// one offering only "b" falls back to its own default.
void AISetupModel::rebuildPlan(LocalAIPlan fresh) {
    const std::optional<std::string> remembered = selectedWriterID.get();
    bool offered = false;
    for (const LocalWriterOption& option : fresh.writerOptions)
        offered = offered || (remembered && option.id == *remembered);
    // Must be worked out before the next line moves the plan away.
    const std::optional<std::string> chosen = offered ? remembered : fresh.defaultWriterID;
    // The plan is set before the id, so whoever reacts to the new id finds its option through
    // selectedWriter().
    plan.set(std::move(fresh));
    selectedWriterID.set(chosen);
}

// Both choices go into one change, so the settings are written at most once. Without a writing
// choice the current writer stays.
void AISetupModel::privateSetupReady(const ModelChoice& transcription, const std::optional<ModelChoice>& writing) {
    changeSettings([&](AppSettings& settings) {
        settings.device.transcription = transcription;
        if (writing) settings.device.writing = *writing;
    });
    refreshLocal();
}

// The change works on a copy, and the comparison is with the stored value, so a callback may
// assign freely without causing a needless write.
void AISetupModel::changeSettings(const std::function<void(AppSettings&)>& change) {
    AppSettings copy = services_.store.settings().get();
    change(copy);
    if (copy != services_.store.settings().get()) services_.store.setSettings(std::move(copy));
}

Task<void> AISetupModel::refreshSubscriptions() {
    if (!services_.health.checksSubscriptions()) co_return;
    for (const SubscriptionProduct& product : SubscriptionProduct::all()) {
        setSubscription(product.provider, {SubscriptionState::Checking{}});
    }
    // A copy, because the settings may be replaced while the checks below are waiting.
    const DevicePreferences device = services_.store.settings().get().device;
    // Codex is asked beside Claude rather than after it: each check may take its full time-out.
    Completion<SubscriptionState> codex;
    // The task and this coroutine share the completion: the task fills it and the co_await below
    // takes the result. With checks of 4 and 6 seconds the wait is about 6 seconds, not 10.
    tasks_.spawn([this, codex, path = device.codexCLIPath]() -> Task<void> {
        SubscriptionState state = co_await services_.health.subscription(AIProvider::codexSubscription, path);
        codex.complete(std::move(state));
    });
    SubscriptionState claude =
        co_await services_.health.subscription(AIProvider::claudeSubscription, device.claudeCLIPath);
    // Both results are published only after this wait, so the tool that answers first still reads
    // "checking" until the other is done.
    SubscriptionState codexState = co_await codex;
    setSubscription(AIProvider::claudeSubscription, std::move(claude));
    setSubscription(AIProvider::codexSubscription, std::move(codexState));
}

void AISetupModel::useSubscription(const SubscriptionProduct& product) {
    changeSettings(
        [&](AppSettings& settings) { settings.device.writing = AdvancedModelChoice::choose(product.provider); });
}

std::optional<SubscriptionState> AISetupModel::subscription(AIProvider provider) const {
    const auto found = subscriptions.get().find(provider.value());
    if (found == subscriptions.get().end()) return std::nullopt;
    return found->second;
}

// Published values are replaced whole: copy the map, change one entry, set it. The key texts and
// key states are updated the same way.
void AISetupModel::setSubscription(AIProvider provider, SubscriptionState state) {
    SubscriptionStates states = subscriptions.get();
    states[provider.value()] = std::move(state);
    subscriptions.set(std::move(states));
}

Task<void> AISetupModel::loadSavedKeys() {
    for (const APIKeyProviderInfo& info : APIKeyProviderInfo::all()) {
        if (keyState(info.provider).kind != APIKeyState::Kind::empty) continue;
        auto stored = co_await services_.keys.get(info.provider);
        // A locked or absent keyring reads as no key here; saving says why.
        const bool present = stored && !Whitespace::isBlank(*stored);
        // The state is looked at a second time because the person may have typed during the
        // keyring read; their "unchecked" must not be overwritten with "saved".
        if (!present || keyState(info.provider).kind != APIKeyState::Kind::empty) continue;
        KeyStates states = keyStates.get();
        states[info.provider.value()] = APIKeyState::of(APIKeyState::Kind::saved);
        keyStates.set(std::move(states));
    }
}

// Each edit discards the earlier verdict, since it was about other text. It also moves the state
// off "checking", which makes a running checkKey drop its result.
void AISetupModel::editKey(AIProvider provider, std::string text) {
    // Tested before the text is moved into the map.
    const bool blank = Whitespace::isBlank(text);
    KeyTexts texts = keyText.get();
    texts[provider.value()] = std::move(text);
    keyText.set(std::move(texts));
    KeyStates states = keyStates.get();
    states[provider.value()] = APIKeyState::of(blank ? APIKeyState::Kind::empty : APIKeyState::Kind::unchecked);
    keyStates.set(std::move(states));
}

Task<void> AISetupModel::checkKey(AIProvider provider) {
    // Kept apart from the key to check, because the last step needs to know whether the key was
    // typed or came from the keyring.
    const std::string typed = trimmed(typedKey(provider));
    std::string key = typed;
    if (key.empty()) {
        auto stored = co_await services_.keys.get(provider);
        if (stored) key = trimmed(*stored);
    }
    {
        KeyStates states = keyStates.get();
        states[provider.value()] =
            APIKeyState::of(key.empty() ? APIKeyState::Kind::empty : APIKeyState::Kind::checking);
        keyStates.set(std::move(states));
    }
    if (key.empty()) co_return;
    APIKeyState result = co_await services_.validator.validate(std::move(key), provider);
    // A key edited or removed meanwhile keeps its newer state.
    if (keyState(provider).kind == APIKeyState::Kind::checking) {
        KeyStates states = keyStates.get();
        states[provider.value()] = result;
        keyStates.set(std::move(states));
    }
    // A rate-limited key counts as working and is saved too. A key read from the keyring is not
    // written back, as typed is then blank.
    const bool good = result.kind == APIKeyState::Kind::valid || result.kind == APIKeyState::Kind::rateLimited;
    if (good && !typed.empty()) {
        co_await saveKey(provider, typed);
    }
}

// An explicit key wins over the typed one. A failed write returns early with the text and state
// untouched, so the person can try again without retyping.
Task<void> AISetupModel::saveKey(AIProvider provider, std::optional<std::string> key) {
    const std::string text = trimmed(key ? *key : typedKey(provider));
    if (text.empty()) co_return;
    auto saved = co_await services_.keys.set(text, provider);
    if (!saved) {
        keyError.set(saved.error().message());
        co_return;
    }
    KeyTexts texts = keyText.get();
    texts[provider.value()] = "";
    keyText.set(std::move(texts));
    if (!keepsStateWhenSaved(keyState(provider).kind) || !keyStates.get().contains(provider.value())) {
        KeyStates states = keyStates.get();
        states[provider.value()] = APIKeyState::of(APIKeyState::Kind::saved);
        keyStates.set(std::move(states));
    }
    keyError.set(std::nullopt);
}

// The keyring is changed first; if that fails, the typed text and the state stay as they were and
// only the error is published.
Task<void> AISetupModel::removeKey(AIProvider provider) {
    auto removed = co_await services_.keys.set("", provider);
    if (!removed) {
        keyError.set(removed.error().message());
        co_return;
    }
    KeyTexts texts = keyText.get();
    texts[provider.value()] = "";
    keyText.set(std::move(texts));
    KeyStates states = keyStates.get();
    states[provider.value()] = APIKeyState::of(APIKeyState::Kind::empty);
    keyStates.set(std::move(states));
}

// Without a given model the provider's default is used. The whole writing choice is replaced, so
// no model id of the previous provider is carried over.
void AISetupModel::useKeyProvider(const APIKeyProviderInfo& info, std::optional<std::string> model) {
    changeSettings([&](AppSettings& settings) {
        settings.device.writing = ModelChoice(info.provider, model ? *model : std::string(info.defaultModel));
    });
}

void AISetupModel::useKeyTranscription(const APIKeyProviderInfo& info) {
    if (!info.transcriptionModel) return;
    changeSettings([&](AppSettings& settings) {
        settings.device.transcription = ModelChoice(info.provider, std::string(*info.transcriptionModel));
    });
}

// Takes the transcription from the plan as last read; the engines are not asked again here.
void AISetupModel::transcribeOnThisComputer() {
    changeSettings([&](AppSettings& settings) { settings.device.transcription = plan.get().transcription; });
}

void AISetupModel::setWritingModel(std::string model) {
    changeSettings([&](AppSettings& settings) { settings.device.writing.model = std::move(model); });
}

// With 0.0 as the first argument, std::max also turns a NaN into 0: -3 becomes 0, NaN becomes 0
// and 0.25 stays.
void AISetupModel::setWritingPrices(double inputPerMillion, double outputPerMillion) {
    changeSettings([&](AppSettings& settings) {
        settings.device.writingPrice.inputPerMillion = std::max(0.0, inputPerMillion);
        settings.device.writingPrice.outputPerMillion = std::max(0.0, outputPerMillion);
    });
}

std::optional<double> AISetupModel::parseBudget(std::string_view text) {
    text = Whitespace::trimmed(text, Whitespace::Set::horizontal);
    // std::from_chars accepts no leading plus sign, so one is removed here: "+12.5" gives 12.5,
    // while "++5" still fails.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" and "12,5" stop early and give none, and "1e999"
    // fails as out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // An infinite budget would not be valid JSON in the settings document.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// The returned text is read back from the store, so the field shows what was kept: " 25 " comes
// back as "25".
std::string AISetupModel::saveBudget(std::string_view text) {
    const std::optional<double> budget = parseBudget(text);
    changeSettings([&](AppSettings& settings) { settings.synced.monthlyBudgetUSD = budget; });
    return budgetText();
}

std::string AISetupModel::budgetText() const {
    const std::optional<double>& budget = services_.store.settings().get().synced.monthlyBudgetUSD;
    return budget ? fmt::format("{:.0f}", *budget) : std::string();
}

Task<void> AISetupModel::runHealthCheck() {
    checkingHealth.set(true);
    // One copy serves both the probe and the comparison at the end, so the verdict is tied to the
    // choices that were really probed.
    const AppSettings probed = services_.store.settings().get();
    AIHealthFacts facts = co_await AIHealthProbe::gather(services_.health, probed, services_.keys, services_.validator);
    // Filed under the tool the check looked at, which a "Use for notes" during the wait may have changed.
    if (facts.subscription) setSubscription(facts.writing.provider(), *facts.subscription);
    KeyStates states = keyStates.get();
    // Only the probed providers are replaced; the states of the others stay.
    for (const auto& [provider, state] : facts.keys) states[provider] = state;
    keyStates.set(std::move(states));
    health.set({AIHealthCheck::transcription(facts, services_.vettedOllamaTags),
                AIHealthCheck::writing(facts, services_.vettedOllamaTags, builtInName()), AIHealthCheck::disk(facts)});
    healthCheckedAt.set(services_.loop.clock().now());
    // Must be set before the call below, which compares this pair with the store. If the writer
    // went from A to B during the probe, the pair holds A, the store holds B, and the items just
    // set are emptied again.
    checkedChoices_ = std::pair(probed.device.transcription, probed.device.writing);
    // A choice changed while the probe ran makes its verdict stale at once.
    forgetStaleHealth();
    checkingHealth.set(false);
}

// Whatever the kind, the plan is re-read and the check runs again. No result is taken from the
// download here; the new check shows whether it helped.
Task<void> AISetupModel::perform(AIHealthFix fix) {
    using Kind = AIHealthFix::Kind;
    // Decided before the fix is moved into the download call.
    const bool downloads = fix.kind == Kind::prepareTranscription || fix.kind == Kind::downloadModel ||
                           fix.kind == Kind::downloadEmbeddedModel;
    if (downloads) {
        co_await services_.engines.downloadFix(std::move(fix));
    }
    refreshLocal();
    co_await runHealthCheck();
}

}  // namespace nolt
