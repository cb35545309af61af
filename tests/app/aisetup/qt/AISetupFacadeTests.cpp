// The AI setup's faces over a real meeting store and a key store in memory: what the API key
// panel says and enables as a key is typed, saved and used, how the chooser's rows follow, and
// that the Settings window opens on the AI & cost tab when asked.
#include <QSignalSpy>
#include <QTest>

#include <map>

#include "app/aisetup/AISetupModel.h"
#include "app/aisetup/qt/AISetupFacade.h"
#include "app/aisetup/qt/APIKeyPanelFacade.h"
#include "app/settings/qt/SettingsFacade.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/TestSupport.h"
#include "support/app/StoreServices.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

class MemoryKeys final : public KeyStore {
public:
    Task<std::expected<std::string, KeyStoreError>> read(std::string service, std::string account) override {
        const auto found = items.find(service + "/" + account);
        if (found == items.end()) co_return std::unexpected(KeyStoreError::of(KeyStoreError::Kind::notFound));
        co_return found->second;
    }
    Task<std::expected<void, KeyStoreError>> write(std::string service, std::string account, std::string secret) override {
        items[service + "/" + account] = std::move(secret);
        co_return std::expected<void, KeyStoreError>{};
    }
    Task<std::expected<void, KeyStoreError>> remove(std::string service, std::string account) override {
        items.erase(service + "/" + account);
        co_return std::expected<void, KeyStoreError>{};
    }
    std::map<std::string, std::string> items;
};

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
        MemoryKeys keys;
        ProviderKeyStore keyStore{keys};
        AISetupModel model{{.loop = services.loop,
                            .store = *store,
                            .keys = keyStore,
                            .validator = APIKeyValidator(transport, 10),
                            .localPlan = [] { return LocalAIPlan{.transcription = ModelChoice(AIProvider::whisper, "v3")}; },
                            .builtInName = {}}};
        AISetupFacade facade{model, {}};
        void settle() { services.loop.runUntil([] { return false; }, 0.2); }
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
        QCOMPARE(parts.keys.items.at("app.nolt.Nolt.ai/OpenAI"), std::string("pk-123"));
        QCOMPARE(keys.fieldText(), QString());
        QCOMPARE(keys.fieldPrompt(), QStringLiteral("Saved. Paste a new key to replace it"));
        QCOMPARE(keys.stateSymbol(), QStringLiteral("good"));
        QVERIFY(keys.removeShown());
        QVERIFY(keys.keyUsable());
        QVERIFY(!keys.inUse());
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
};

NOLT_QT_TEST(AISetupFacadeTests)
#include "AISetupFacadeTests.moc"
