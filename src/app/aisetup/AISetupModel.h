// The one model behind the AI setup screens (the chooser, the boundary card, the private setup
// panel, the subscription panel and the API key panel): the open path, the local plan with its
// chosen writer, the private setup runner, the subscription tools' sign-ins, the typed API keys
// and their check results, and the last keyring failure. It is the only place where these
// screens change this computer's transcription and writing choices, the writing model's id and
// prices, and the monthly budget; keys go to the keyring through ProviderKeyStore and nowhere
// else (never into the settings, a log or this model: a stored key is read only to check it).
//
// Settings are changed without a draft: a copy is changed and assigned only when it differs,
// so choosing what is already chosen writes nothing.
//
// Threads: the main loop's. Its tasks run in its own scope; the store, the key store, the
// transport, the engines and the runner must outlive it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>
#include <string>
#include <utility>

#include "app/ai/APIKeyProviderInfo.h"
#include "app/ai/APIKeyState.h"
#include "app/ai/APIKeyValidator.h"
#include "app/ai/ProviderKeyStore.h"
#include "app/ai/SubscriptionStatus.h"
#include "app/aisetup/AIHealthProbe.h"
#include "app/aisetup/AISetupPath.h"
#include "app/aisetup/AISetupSummary.h"
#include "app/aisetup/LocalEngineSetup.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/speech/LocalAIPlan.h"
#include "app/store/MeetingStore.h"
#include "app/writers/PrivateAISetupRunner.h"
#include "core/async/TaskScope.h"

namespace nolt {

class AISetupModel {
public:
    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        ProviderKeyStore& keys;
        // Checks keys with a 10 s limit.
        APIKeyValidator validator;
        // The local plan, the ollama program, the health check's download fixes and the
        // built-in writers' names.
        LocalEngineSetup& engines;
        // Runs the private setup; none when this copy cannot set anything up locally.
        PrivateAISetupRunner* runner = nullptr;
        // What the health check looks at, and the Ollama tags it may pull.
        AIHealthProbe::Sources& health;
        std::set<std::string> vettedOllamaTags;
    };

    using KeyTexts = std::map<AIProvider::Value, std::string>;
    using KeyStates = std::map<AIProvider::Value, APIKeyState>;
    using SubscriptionStates = std::map<AIProvider::Value, SubscriptionState>;

    explicit AISetupModel(Services services);
    ~AISetupModel();
    AISetupModel(const AISetupModel&) = delete;
    AISetupModel& operator=(const AISetupModel&) = delete;

    Published<AISetupPath> expandedPath;
    Published<LocalAIPlan> plan;
    Published<std::optional<std::string>> selectedWriterID;
    // The sign-in of each subscription tool by its provider; none before the first check.
    Published<SubscriptionStates> subscriptions;
    // What the person typed per provider; never filled from the keyring.
    Published<KeyTexts> keyText;
    Published<KeyStates> keyStates;
    // The last failed keyring write or removal.
    Published<std::optional<std::string>> keyError;
    // The items of the last health check (transcription, writing, disk), while one runs and
    // when it finished; emptied (with its time) once the transcription or writing choice is
    // no longer the one checked, so an old verdict never stands for a new choice.
    Published<std::vector<AIHealthItem>> health;
    Published<bool> checkingHealth{false};
    Published<std::optional<Timestamp>> healthCheckedAt;

    MeetingStore& store() const { return services_.store; }
    // Where key checks and cloud notes go.
    const ProviderEndpoints& endpoints() const { return services_.validator.endpoints(); }
    PrivateAISetupRunner* runner() const { return services_.runner; }
    bool ollamaInstalled() const { return services_.engines.ollamaInstalled(); }
    AISetupSummary summary() const;
    std::optional<LocalWriterOption> selectedWriter() const;
    // The path of the current writing choice.
    AISetupPath pathInUse() const;
    // The same while that choice can write notes now; none while it cannot: a built-in writer
    // whose model is not downloaded (or whose helper is missing), or the platform's own model,
    // which no Linux computer has.
    std::optional<AISetupPath> pathWritingNow() const;
    APIKeyState keyState(AIProvider provider) const;
    std::string typedKey(AIProvider provider) const;

    // Starts `task` in the model's scope: the views start every operation below this way.
    void run(Task<void> task) { tasks_.spawn(std::move(task)); }

    // Re-reads the local plan; the chosen writer stays while the plan still offers it.
    void refreshLocal();
    // Private setup finished: its choices become this computer's.
    void privateSetupReady(const ModelChoice& transcription, const std::optional<ModelChoice>& writing);

    // Checks both subscription tools at once (each with this computer's tool path); both read
    // "checking" meanwhile.
    Task<void> refreshSubscriptions();
    // The product's tool, with its provider's default model, writes the notes.
    void useSubscription(const SubscriptionProduct& product);
    // None before the first check.
    std::optional<SubscriptionState> subscription(AIProvider provider) const;

    // Marks providers whose key is in the keyring and that have no state yet (or are empty).
    Task<void> loadSavedKeys();
    void editKey(AIProvider provider, std::string text);
    // Checks the typed key, else the stored one; a typed key that works is saved.
    Task<void> checkKey(AIProvider provider);
    // Stores `key`, else the typed key, trimmed; nothing for a blank one.
    Task<void> saveKey(AIProvider provider, std::optional<std::string> key);
    Task<void> removeKey(AIProvider provider);
    void useKeyProvider(const APIKeyProviderInfo& info, std::optional<std::string> model);
    // Nothing for a provider that does not transcribe.
    void useKeyTranscription(const APIKeyProviderInfo& info);
    void transcribeOnThisComputer();
    // The writing choice's model id as typed: not trimmed, not checked.
    void setWritingModel(std::string model);
    // Negative prices are stored as 0.
    void setWritingPrices(double inputPerMillion, double outputPerMillion);
    // A positive number sets the monthly budget; any other text removes it. Returns the
    // field's new text ("%.0f" of the stored budget, empty without one).
    std::string saveBudget(std::string_view text);
    std::string budgetText() const;

    // Probes the choices and replaces `health` with the three items.
    Task<void> runHealthCheck();
    // Carries out a download fix or a recheck, then checks again. The other fixes are the
    // view's (copying, opening a page or the Settings window).
    Task<void> perform(AIHealthFix fix);

    // The budget a field's text stands for: a positive decimal number ("12.5", " 25 ",
    // "1e2"), else none.
    static std::optional<double> parseBudget(std::string_view text);

private:
    void changeSettings(const std::function<void(AppSettings&)>& change);
    // Empties `health` when the stored choices differ from those it was checked with.
    void forgetStaleHealth();
    void rebuildPlan(LocalAIPlan fresh);
    void setSubscription(AIProvider provider, SubscriptionState state);
    // The built-in writers' names as the summary and the health check show them.
    AISetupSummary::BuiltInName builtInName() const;

    Services services_;
    // The transcription and writing choices the last check looked at.
    std::optional<std::pair<ModelChoice, ModelChoice>> checkedChoices_;
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
