// The AI setup's faces over a real meeting store and a key store in memory: what the API key
// panel says and enables as a key is typed, saved and used, what the subscription panel shows
// for each sign-in and when it lets a tool write, when the system speech model's row shows and
// what it says, how the chooser's rows follow, what the tab's advanced sections set in the
// window's draft, that the Settings window opens on the AI & cost tab when asked, and that the
// check's fixes that leave it open the tab that mends their problem.
#include <QSignalSpy>
#include <QTest>

#include "app/aisetup/AISetupModel.h"
#include "app/aisetup/qt/AISetupFacade.h"
#include "app/aisetup/qt/APIKeyPanelFacade.h"
#include "app/aisetup/qt/SubscriptionPanelFacade.h"
#include "app/aisetup/qt/SystemSpeechRowFacade.h"
#include "app/speech/SystemSpeechModel.h"
#include "support/app/FakeSettingsTabOpener.h"
#include "support/platform/FakeDesktop.h"
#include "app/settings/SettingsDraft.h"
#include "app/settings/qt/AICostAdvancedFacade.h"
#include "app/settings/qt/AdvancedModelFacade.h"
#include "app/settings/qt/SettingsFacade.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/TestSupport.h"
#include "support/app/FakeAIHealthSources.h"
#include "support/app/FakeLocalEngineSetup.h"
#include "support/app/StoreServices.h"
#include "support/platform/MemoryKeyStore.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

AIPathValue row(const AISetupFacade& facade, const QString& name) {
    for (const AIPathValue& each : facade.rows()) {
        if (each.name == name) return each;
    }
    return {};
}

}  // namespace

class AISetupFacadeTests : public QObject {
    Q_OBJECT

    struct Parts {
        Parts() : store(services.open(library.path() / "Library")) {}
        test::TemporaryDirectory library;
        test::StoreServices services{library.path() / "Trash"};
        std::unique_ptr<MeetingStore> store;
        PosixFileSystem files;
        CurlHTTPTransport transport{files};
        test::MemoryKeyStore keys;
        ProviderKeyStore keyStore{keys};
        FakeAIHealthSources health;
        test::FakeLocalEngineSetup engines{LocalAIPlan{.transcription = ModelChoice(AIProvider::whisper, "v3")}};
        AISetupModel model{{.loop = services.loop,
                            .store = *store,
                            .keys = keyStore,
                            .validator = APIKeyValidator(transport, APIKeyState::answerSeconds),
                            .engines = engines,
                            .health = health}};
        test::FakeDesktop desktop{services.trash};
        FakeSettingsTabOpener tabs;
        AISetupFacade facade{model, desktop, tabs};
        void settle() {
            services.loop.runUntil([] { return false; }, 0.2);
        }
    };

private slots:
    void theKeyPanelFollowsTheKeyFromTypedToSavedToInUse() {
        Parts parts;
        QVERIFY(parts.store);
        APIKeyPanelFacade& keys = *parts.facade.keys();
        keys.shown();
        parts.settle();
        QCOMPARE(keys.providers(), (QStringList{"OpenAI", "Anthropic", "Gemini", "Groq"}));
        QCOMPARE(keys.fieldPrompt(), QStringLiteral("Paste your OpenAI key (starts with sk-)"));
        QCOMPARE(keys.stateMessage(), QStringLiteral("Paste a key to check it."));
        QVERIFY(!keys.checkEnabled());
        QVERIFY(!keys.keyUsable());

        QSignalSpy changes(&keys, &APIKeyPanelFacade::changed);
        keys.edit(QStringLiteral("pk-123"));
        QVERIFY(changes.count() > 0);
        QVERIFY(keys.checkEnabled());
        QCOMPARE(keys.stateMessage(), QStringLiteral("Not checked yet."));
        QCOMPARE(keys.formatWarning(),
                 QStringLiteral("OpenAI keys usually start with sk-. Check that you copied the whole key."));

        keys.saveAnyway();
        parts.settle();
        QCOMPARE(parts.keys.items.at({"app.nolt.Nolt.ai", "OpenAI"}), std::string("pk-123"));
        QCOMPARE(keys.fieldText(), QString());
        QCOMPARE(keys.fieldPrompt(), QStringLiteral("Saved. Paste a new key to replace it"));
        QCOMPARE(keys.stateSymbol(), QStringLiteral("good"));
        QVERIFY(keys.removeShown());
        QVERIFY(keys.keyUsable());
        QVERIFY(!keys.inUse());
        // The built-in writer is chosen but writes nothing until its model is downloaded.
        for (const QString& path :
             {QStringLiteral("onThisComputer"), QStringLiteral("subscription"), QStringLiteral("apiKey")}) {
            QCOMPARE(row(parts.facade, path).inUse, false);
        }
        parts.health.embedded = true;
        parts.health.models = {std::string(AIProvider(AIProvider::embeddedLlama).defaultWritingModel())};
        QCOMPARE(row(parts.facade, "onThisComputer").inUse, true);

        keys.useForNotes();
        QVERIFY(keys.inUse());
        QCOMPARE(keys.notesModelLine(), QStringLiteral("Notes model: gpt-4.1-mini"));
        QCOMPARE(row(parts.facade, "apiKey").inUse, true);
        QCOMPARE(row(parts.facade, "onThisComputer").inUse, false);
        QVERIFY(keys.transcriptionShown());
        QCOMPARE(keys.transcribeTitle(), QStringLiteral("Transcribe with OpenAI…"));

        keys.setProviderIndex(1);
        QVERIFY(!keys.transcriptionShown());
        QCOMPARE(keys.fieldPrompt(), QStringLiteral("Paste your Anthropic key (starts with sk-ant-)"));
        QVERIFY(!keys.keyUsable());

        keys.remove();
        parts.settle();
        keys.setProviderIndex(0);
        keys.remove();
        parts.settle();
        QCOMPARE(keys.stateMessage(), QStringLiteral("Paste a key to check it."));
        QVERIFY(parts.keys.items.empty());
    }

    void choosingARowOpensItAndChangesNoSetting() {
        Parts parts;
        QVERIFY(parts.store);
        const AppSettings before = parts.store->settings().get();
        QCOMPARE(parts.facade.expandedPath(), QStringLiteral("onThisComputer"));
        parts.facade.choosePath(QStringLiteral("apiKey"));
        QCOMPARE(row(parts.facade, "apiKey").open, true);
        QCOMPARE(row(parts.facade, "onThisComputer").open, false);
        parts.facade.choosePath(QStringLiteral("elsewhere"));
        QCOMPARE(parts.facade.expandedPath(), QStringLiteral("apiKey"));
        QVERIFY(parts.store->settings().get() == before);
        QCOMPARE(row(parts.facade, "onThisComputer").recommended, true);
    }

    void theSubscriptionPanelShowsEachSignInWithItsCommands() {
        Parts parts;
        SubscriptionPanelFacade panel(parts.model, parts.desktop);
        // Nothing checked yet: both rows wait, and neither tool can be used.
        for (const SubscriptionRowValue& each : panel.rows()) {
            QCOMPARE(each.symbol, QStringLiteral("checking"));
            QVERIFY(!each.usable);
            QVERIFY(each.guidance.isEmpty());
            QVERIFY(each.commands.isEmpty());
        }
        QCOMPARE(panel.rows().front().headline, QStringLiteral("Claude Code — checking…"));
        panel.use(0);
        QCOMPARE(parts.store->settings().get().device.writing.provider(), AIProvider::embeddedLlama);

        QSignalSpy changed(&panel, &SubscriptionPanelFacade::changed);
        using State = SubscriptionState;
        parts.model.subscriptions.set(
            {{AIProvider::claudeSubscription, State{State::NotInstalled{}}},
             {AIProvider::codexSubscription, State{State::SignedIn{"/bin/codex", std::nullopt}}}});
        QVERIFY(changed.count() > 0);
        const SubscriptionRowValue claude = panel.rows().at(0);
        QCOMPARE(claude.headline, QStringLiteral("Claude Code — not installed"));
        QCOMPARE(claude.symbol, QStringLiteral("notInstalled"));
        QCOMPARE(claude.commands, (QStringList{"curl -fsSL https://claude.ai/install.sh | bash", "claude auth login"}));
        QVERIFY(claude.installGuide);
        panel.openInstallGuide(0);
        QCOMPARE(parts.desktop.opened,
                 std::vector<std::string>{"https://docs.anthropic.com/en/docs/claude-code/setup"});
        panel.copy(claude.commands.at(0));
        panel.copy(claude.commands.at(1));
        QCOMPARE(parts.desktop.copied,
                 (std::vector<std::string>{"curl -fsSL https://claude.ai/install.sh | bash", "claude auth login"}));
        QCOMPARE(panel.copied(), QStringLiteral("claude auth login"));

        const SubscriptionRowValue codex = panel.rows().at(1);
        QCOMPARE(codex.symbol, QStringLiteral("signedIn"));
        QCOMPARE(codex.useName, QStringLiteral("Use Codex (ChatGPT) for notes"));
        QVERIFY(codex.usable);
        QVERIFY(!codex.writing);
        QVERIFY(codex.commands.isEmpty());
        panel.use(0);
        QCOMPARE(parts.store->settings().get().device.writing.provider(), AIProvider::embeddedLlama);
        panel.use(1);
        QCOMPARE(parts.store->settings().get().device.writing, ModelChoice(AIProvider::codexSubscription, "gpt-6-sol"));
        QVERIFY(panel.rows().at(1).writing);
        QCOMPARE(row(parts.facade, "subscription").inUse, true);

        // Signed out later, the writer keeps its label; the sign-in command is offered.
        parts.model.subscriptions.set({{AIProvider::codexSubscription, State{State::SignedOut{"/bin/codex"}}}});
        QVERIFY(panel.rows().at(1).writing);
        QCOMPARE(panel.rows().at(1).commands, QStringList{"codex login"});
        QCOMPARE(panel.rows().at(1).symbol, QStringLiteral("caution"));

        // Only opening the row again, or the chooser, makes every command read "Copy" again.
        parts.facade.choosePath(QStringLiteral("subscription"));
        parts.facade.subscriptions()->copy(QStringLiteral("codex login"));
        parts.facade.choosePath(QStringLiteral("subscription"));
        QCOMPARE(parts.facade.subscriptions()->copied(), QStringLiteral("codex login"));
        parts.facade.choosePath(QStringLiteral("apiKey"));
        parts.facade.choosePath(QStringLiteral("subscription"));
        QCOMPARE(parts.facade.subscriptions()->copied(), QString());
    }

    void theSubscriptionPanelWarnsOnlyWhileAudioIsUploaded() {
        Parts parts;
        SubscriptionPanelFacade panel(parts.model, parts.desktop);
        QVERIFY(panel.transcriptionWarning().isEmpty());
        AppSettings settings = parts.store->settings().get();
        settings.device.transcription = ModelChoice(AIProvider::openAI, "whisper-1");
        parts.store->setSettings(std::move(settings));
        QCOMPARE(panel.transcriptionWarning(),
                 QStringLiteral("Your transcription is set to OpenAI, which uploads audio. Choose a private engine "
                                "under Recording to keep audio on this computer."));
    }

    void theSystemSpeechRowSaysTheAnalyzerIsMissingWhileItIsChosen() {
        Parts parts;
        SystemSpeechModel speech;
        speech.notice.set("An old notice");
        AISetupFacade facade(parts.model, parts.desktop, parts.tabs, &speech);
        SystemSpeechRowFacade& row = *facade.speechModelRow();
        QVERIFY(!row.shown());
        AppSettings settings = parts.store->settings().get();
        settings.device.transcription = ModelChoice(AIProvider::systemSpeechAnalyzer, "auto");
        parts.store->setSettings(std::move(settings));
        QVERIFY(row.shown());
        QVERIFY(!row.warning());

        row.appeared();
        QVERIFY(row.warning());
        QVERIFY(row.notice().isEmpty());
        QCOMPARE(row.message(), QStringLiteral("The built-in speech analyzer isn't available on Linux, so Nolt "
                                               "transcribes with its on-device speech recognizer."));
        QCOMPARE(AISetupFacade(parts.model, parts.desktop, parts.tabs).speechModelRow(), nullptr);
    }

    void theAdvancedPickersSetTheProvidersDefaultModelAndShowItsRows() {
        Parts parts;
        SettingsDraft draft(*parts.store);
        draft.load();
        SettingsFacade settings(SettingsFacade::Faces{.draft = &draft, .aiSetup = &parts.facade});
        AICostAdvancedFacade& advanced = *settings.aiAdvanced();
        AdvancedModelFacade& writer = *advanced.writer();
        AdvancedModelFacade& comparison = *advanced.comparison();
        QCOMPARE(writer.providers(),
                 (QStringList{"Ollama (local)", "On-device writing (built in)", "OpenAI", "Anthropic", "Gemini", "Groq",
                              "Claude subscription", "Codex (ChatGPT sign-in)"}));
        QCOMPARE(writer.providerIndex(), 1);
        QVERIFY(!writer.pricesShown());

        struct Case {
            QString provider;
            QString model;
            bool prices;
            QString caption;
        };
        const QList<Case> cases = {
            {"Groq", "llama-3.3-70b-versatile", true,
             "Enter current rates from your provider. Prices and model availability change."},
            {"Claude subscription", "sonnet", false,
             "Uses your plan allowance. Check your account for limits or extra-usage billing."},
            {"Ollama (local)", "gemma4:e2b-it-qat", false,
             "Runs through your local Ollama service. Download the selected model in Local AI setup. Long meetings "
             "are condensed in sections."},
        };
        for (const Case& each : cases) {
            writer.setModel(QStringLiteral("typed before"));
            writer.setProviderIndex(static_cast<int>(writer.providers().indexOf(each.provider)));
            QCOMPARE(writer.model(), each.model);
            QCOMPARE(writer.pricesShown(), each.prices);
            QVERIFY(writer.modelShown());
            QCOMPARE(writer.caption(), each.caption);
        }
        // The platform's language model, which a library from another system may name, has no
        // model id to edit.
        draft.edit([](AppSettings& edited) {
            edited.device.writing = ModelChoice(AIProvider::systemLanguageModel, "system");
        });
        QVERIFY(!writer.modelShown());
        writer.setProviderIndex(static_cast<int>(writer.providers().indexOf("Ollama (local)")));

        // The comparison's prices are its own; it has no caption. Nothing is stored before the save.
        comparison.setProviderIndex(static_cast<int>(comparison.providers().indexOf("OpenAI")));
        comparison.setInputPrice(2.5);
        QCOMPARE(comparison.model(), QStringLiteral("gpt-4.1-mini"));
        QVERIFY(comparison.pricesShown());
        QVERIFY(comparison.caption().isEmpty());
        QCOMPARE(draft.draft().get().device.comparisonPrice.inputPerMillion, 2.5);
        QCOMPARE(draft.draft().get().device.writingPrice.inputPerMillion, 0.0);
        advanced.setClaudePath(QStringLiteral("  ~/bin/claude "));
        QCOMPARE(parts.store->settings().get().device.claudeCLIPath, std::string());
        settings.save();
        QCOMPARE(parts.store->settings().get().device.comparison, ModelChoice(AIProvider::openAI, "gpt-4.1-mini"));
        QCOMPARE(parts.store->settings().get().device.claudeCLIPath, std::string("~/bin/claude"));

        // A writer chosen in the chooser shows in the advanced section at once.
        parts.model.useSubscription(SubscriptionProduct::codex());
        QCOMPARE(writer.providers().at(writer.providerIndex()), QStringLiteral("Codex (ChatGPT sign-in)"));
        QCOMPARE(writer.model(), QStringLiteral("gpt-6-sol"));
    }

    void theKeyPanelNamesABaseTheEnvironmentMoved() {
        test::TemporaryDirectory library;
        test::StoreServices services{library.path() / "Trash"};
        std::unique_ptr<MeetingStore> store = services.open(library.path() / "Library");
        PosixFileSystem files;
        CurlHTTPTransport transport{files};
        test::MemoryKeyStore keys;
        ProviderKeyStore keyStore{keys};
        const ProviderEndpoints moved = ProviderEndpoints::fromEnvironment([](const char* name) {
            return std::string_view(name) == "OPENAI_BASE_URL" ? "http://127.0.0.1:8123/v1" : nullptr;
        });
        FakeAIHealthSources health;
        test::FakeLocalEngineSetup engines;
        AISetupModel model{{.loop = services.loop,
                            .store = *store,
                            .keys = keyStore,
                            .validator = APIKeyValidator(transport, APIKeyState::answerSeconds, moved),
                            .engines = engines,
                            .health = health}};
        test::FakeDesktop desktop{services.trash};
        FakeSettingsTabOpener tabs;
        AISetupFacade facade(model, desktop, tabs);
        APIKeyPanelFacade& panel = *facade.keys();
        QCOMPARE(panel.endpointNote(), QStringLiteral("Keys and notes for OpenAI go to http://127.0.0.1:8123/v1, as "
                                                      "OPENAI_BASE_URL on this computer says."));
        panel.setProviderIndex(1);
        QVERIFY(panel.endpointNote().isEmpty());
    }

    void theSettingsWindowOpensOnTheAICostTab() {
        Parts parts;
        SettingsFacade settings(SettingsFacade::Faces{.aiSetup = &parts.facade});
        QCOMPARE(settings.tabs().size(), 1);
        QCOMPARE(settings.tabs().front().name, QStringLiteral("ai"));
        QCOMPARE(settings.tabs().front().title, QStringLiteral("AI & cost"));
        QSignalSpy opened(&settings, &SettingsFacade::openRequested);
        settings.openTab(QStringLiteral("ai"));
        settings.openTab(QStringLiteral("privacy"));
        QCOMPARE(opened.count(), 2);
        QCOMPARE(opened.at(0).at(0).toString(), QStringLiteral("ai"));
        QCOMPARE(opened.at(1).at(0).toString(), QString());
    }

    // Each fix that leaves the check opens the Settings tab where its problem is mended.
    void aFixThatLeavesTheCheckOpensTheTabThatMendsIt() {
        Parts parts;
        FakeAIHealthSources health;
        health.speechModel = false;
        health.freeDisk = 2.0;
        test::FakeLocalEngineSetup engines;
        AISetupModel model{{.loop = parts.services.loop,
                            .store = *parts.store,
                            .keys = parts.keyStore,
                            .validator = APIKeyValidator(parts.transport, APIKeyState::answerSeconds),
                            .engines = engines,
                            .health = health}};
        AISetupFacade facade(model, parts.desktop, parts.tabs);
        std::vector<std::string>& opened = parts.tabs.opened;
        facade.runHealthCheck();
        parts.services.loop.runUntil([&] { return !model.health.get().empty() && !model.checkingHealth.get(); }, 5);
        const std::vector<AIHealthItem>& items = model.health.get();
        for (std::size_t item = 0; item < items.size(); ++item) {
            for (std::size_t fix = 0; fix < items[item].fixes.size(); ++fix) {
                const AIHealthFix::Kind kind = items[item].fixes[fix].kind;
                if (kind != AIHealthFix::Kind::manageStorage && kind != AIHealthFix::Kind::openAISettings) continue;
                opened.clear();
                facade.performFix(static_cast<int>(item), static_cast<int>(fix));
                QCOMPARE(opened, std::vector<std::string>{kind == AIHealthFix::Kind::manageStorage ? "storage" : "ai"});
            }
        }
        // The full disk's item offers its fix.
        QVERIFY(std::ranges::any_of(items, [](const AIHealthItem& item) {
            return std::ranges::any_of(
                item.fixes, [](const AIHealthFix& fix) { return fix.kind == AIHealthFix::Kind::manageStorage; });
        }));
    }
};

NOLT_QT_TEST(AISetupFacadeTests)
#include "AISetupFacadeTests.moc"
