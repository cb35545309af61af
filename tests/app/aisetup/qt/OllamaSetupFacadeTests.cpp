// The "Ollama (advanced)" sheet's face against a loopback server answering as the Ollama
// service, with the runtime looking for its program in a scratch folder: what a person reads
// for a service that is there and one that is not (installed or not), a download of the
// recommended model with its progress, failures as sentences, and the choices that land in the
// Settings window's draft only.
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/aisetup/qt/OllamaSetupFacade.h"
#include "app/writers/OllamaWriterRuntime.h"
#include "core/async/ManualLoop.h"
#include "core/async/ThreadPool.h"
#include "core/capture/SampleAudioFiles.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"
#include "support/http/OllamaReplies.h"
#include "support/platform/FakeDesktop.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

const std::string kRecommended(OllamaClient::kRecommendedTag);

// The Settings window's draft as the sheet changes it.
struct HeldDraft final : SettingsDraftEdit {
    void edit(const std::function<void(AppSettings&)>& change) override { change(settings); }
    AppSettings settings;
};

struct Parts {
    test::LoopbackHTTPServer server;
    ManualLoop loop;
    PosixFileSystem files;
    CurlHTTPTransport transport{files, CurlHTTPTransport::Options{.userAgent = "Nolt"}};
    test::SampleAudioFiles recordings;
    ThreadPool pool{1, "app.nolt.Nolt.test"};
    OllamaClient client{transport, recordings, pool, {.baseURL = server.url("")}};
    test::TemporaryDirectory home;
    FreedesktopTrash trash{files, home.path() / "Trash", ::getuid()};
    test::FakeDesktop desktop{trash};
    HeldDraft draft;
    // The one place the runtime looks for the program.
    std::filesystem::path program = home.path() / "ollama";
    OllamaWriterRuntime runtime{client, files, {program}};
    OllamaSetupFacade facade{loop, client, runtime, desktop, draft};

    void installProgram() {
        test::writeFile(program, "#!/bin/sh\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    template <class Done>
    bool until(Done done) {
        return loop.runUntil(done, test::kServicePatience);
    }
    bool checked() {
        return until([this] { return !facade.checking(); });
    }
};

}  // namespace

class OllamaSetupFacadeTests : public QObject {
    Q_OBJECT

private slots:
    void aRunningServiceListsItsLocalModelsAndLetsTheRecommendedOneBeChosen() {
        Parts parts;
        parts.server.route("GET", "/api/version", test::OllamaReplies::version("0.12.3"));
        parts.server.route(
            "GET", "/api/tags",
            test::OllamaReplies::tags({{"qwen3:4b", 10}, {"gpt-oss:20b-cloud", 10}, {kRecommended, 7'200'000'000}}));
        // Closed, nothing can be pressed.
        QVERIFY(!parts.facade.canRecheck());
        parts.facade.useForNotes();
        QCOMPARE(parts.draft.settings, AppSettings{});

        parts.facade.shown();
        QVERIFY(parts.checked());
        QVERIFY(parts.facade.running());
        QCOMPARE(parts.facade.serviceLine(), QStringLiteral("Running locally \u00b7 version 0.12.3"));
        QCOMPARE(parts.facade.installedLine(), QString());
        QCOMPARE(parts.facade.downloadedModels(), QStringLiteral("Downloaded models: gemma4:e2b-it-qat, qwen3:4b"));
        QVERIFY(parts.facade.recommendedReady());
        QVERIFY(!parts.facade.canDownload());
        QCOMPARE(parts.facade.issue(), QString());

        const AppSettings before = parts.draft.settings;
        QCOMPARE(parts.facade.notice(), QString());
        parts.facade.useForNotes();
        QCOMPARE(parts.draft.settings.device.writing, ModelChoice(AIProvider::ollama, kRecommended));
        QCOMPARE(parts.draft.settings.device.transcription, before.device.transcription);
        // Each choice says what it did.
        QCOMPARE(parts.facade.notice(), QStringLiteral("gemma4:e2b-it-qat in Ollama now writes your meeting notes. "
                                                       "Choose Save settings to keep it."));
        parts.facade.useForTranscription();
        QCOMPARE(parts.draft.settings.device.transcription, ModelChoice(AIProvider::ollama, kRecommended));
        QCOMPARE(parts.facade.notice(), QStringLiteral("gemma4:e2b-it-qat in Ollama now transcribes your recordings. "
                                                       "Choose Save settings to keep it."));

        parts.facade.openDownloadPage();
        QCOMPARE(parts.desktop.opened, std::vector<std::string>{"https://ollama.com/download/linux"});
        QVERIFY(parts.facade.addressCaption().endsWith(
            QStringLiteral("connects only to %1.").arg(QString::fromStdString(parts.client.baseURL()).mid(7))));

        // Closing the sheet forgets what it showed.
        parts.facade.closed();
        QVERIFY(!parts.facade.running());
        QVERIFY(!parts.facade.canChoose());
    }

    void aMissingServiceSaysWhatToDoAndWhereTheProgramIs() {
        struct Case {
            bool installed;
            // With %1 for the program's path.
            QString line;
        };
        const std::vector<Case> cases = {
            {false, QStringLiteral("Install Ollama with the official instructions, then recheck.")},
            {true, QStringLiteral("Installed at %1. Start its service (ollama serve, or your system's Ollama "
                                  "service), then recheck.")},
        };
        for (const Case& each : cases) {
            Parts parts;
            if (each.installed) parts.installProgram();
            const QString line =
                each.installed ? each.line.arg(QString::fromStdString(parts.program.string())) : each.line;
            parts.server.route("GET", "/api/version", test::HTTPReplies::hangUp());
            parts.facade.shown();
            QVERIFY(parts.checked());
            QVERIFY(!parts.facade.running());
            QCOMPARE(parts.facade.serviceLine(),
                     QStringLiteral("Install and open Ollama, then recheck its local service."));
            QCOMPARE(parts.facade.installedLine(), line);
            QVERIFY(!parts.facade.issue().isEmpty());
            QVERIFY(parts.facade.issue().endsWith(QLatin1Char('.')));
            QVERIFY(!parts.facade.canDownload());
            QVERIFY(!parts.facade.canChoose());
            QVERIFY(parts.facade.canRecheck());

            // Once the service answers, a recheck finds it.
            parts.server.route("GET", "/api/version", test::OllamaReplies::version("0.12.3"));
            parts.server.route("GET", "/api/tags", test::OllamaReplies::tags({}));
            parts.facade.recheck();
            QVERIFY(parts.checked());
            QVERIFY(parts.facade.running());
            QCOMPARE(parts.facade.installedLine(), QString());
            QCOMPARE(parts.facade.issue(), QString());
            QVERIFY(parts.facade.canDownload());
        }
    }

    void theRecommendedModelDownloadsWithItsProgressThenCanBeChosen() {
        Parts parts;
        parts.server.route("GET", "/api/version", test::OllamaReplies::version("0.12.3"));
        parts.server.route("GET", "/api/tags", test::OllamaReplies::tags({}));
        parts.facade.shown();
        QVERIFY(parts.checked());
        QVERIFY(!parts.facade.recommendedReady());
        QVERIFY(!parts.facade.canChoose());

        // The model is listed once the service has confirmed the download. The routes own what
        // they use: the server's thread may still answer while this function's locals go.
        const auto pulled = std::make_shared<std::atomic<bool>>(false);
        const auto none = test::OllamaReplies::tags({});
        const auto ready = test::OllamaReplies::tags({{kRecommended, 7'200'000'000}});
        parts.server.route("GET", "/api/tags",
                           [pulled, none, ready](test::HTTPExchange& exchange) { (*pulled ? ready : none)(exchange); });
        const auto stream = test::OllamaReplies::pull(
            {R"({"status":"pulling 1a","total":8,"completed":2})", R"({"status":"success"})"});
        parts.server.route("POST", "/api/pull", [pulled, stream](test::HTTPExchange& exchange) {
            stream(exchange);
            *pulled = true;
        });
        QList<double> fractions;
        QObject::connect(&parts.facade, &OllamaSetupFacade::changed, [&] {
            if (parts.facade.pulling()) fractions.push_back(parts.facade.pullFraction());
        });
        parts.facade.downloadModel();
        QVERIFY(parts.facade.pulling());
        QCOMPARE(parts.facade.pullStatus(), QStringLiteral("Starting download\u2026"));
        QCOMPARE(parts.facade.pullFraction(), -1.0);
        QVERIFY(!parts.facade.canRecheck());
        QVERIFY(parts.until([&] { return !parts.facade.pulling(); }));
        QVERIFY(fractions.contains(0.25));
        bool askedForTheRecommended = false;
        for (const auto& request : parts.server.requests()) {
            askedForTheRecommended |=
                request.path == "/api/pull" && request.body.find(kRecommended) != std::string::npos;
        }
        QVERIFY(askedForTheRecommended);
        QVERIFY(parts.facade.recommendedReady());
        QVERIFY(parts.facade.canChoose());
        QCOMPARE(parts.facade.issue(), QString());
    }

    void aFailedOrCancelledDownloadIsASentence() {
        Parts parts;
        parts.server.route("GET", "/api/version", test::OllamaReplies::version("0.12.3"));
        parts.server.route("GET", "/api/tags", test::OllamaReplies::tags({}));
        parts.facade.shown();
        QVERIFY(parts.checked());

        parts.server.route("POST", "/api/pull", test::HTTPReplies::json(500, R"({"error":"disk full"})"));
        parts.facade.downloadModel();
        QVERIFY(parts.until([&] { return !parts.facade.pulling(); }));
        QVERIFY(!parts.facade.issue().isEmpty());
        QVERIFY(parts.facade.issue().endsWith(QLatin1Char('.')));
        QVERIFY(!parts.facade.canChoose());

        parts.server.route(
            "POST", "/api/pull",
            test::OllamaReplies::pull({R"({"status":"pulling manifest"})"}, test::OllamaReplies::StreamEnd::silent));
        parts.facade.downloadModel();
        QVERIFY(parts.until([&] { return parts.facade.pullStatus() == QStringLiteral("Downloading\u2026"); }));
        parts.facade.cancelDownload();
        QVERIFY(parts.until([&] { return !parts.facade.pulling(); }));
        QCOMPARE(parts.facade.issue(), QStringLiteral("Download cancelled. Recheck before trying again."));
    }
};

NOLT_QT_TEST(OllamaSetupFacadeTests)
#include "OllamaSetupFacadeTests.moc"
