// The main window over a generated library: the app's Main.qml with the real meeting store,
// app model (over instant fakes for audio and AI), search service and library facades, on the
// Qt main loop. One program, four measures:
//
//   --mode start    from the start (once the library is written) to the first frame of the window, the library of
//                   --meetings loaded and shown (target: under 1.5 s for 1,000 meetings on two
//                   cores; run it under taskset -c 4,5)
//   --mode scroll   the library list scrolled from top to bottom a row height at a time, each
//                   step drawn at once by the window's renderer (run it with
//                   QT_QUICK_BACKEND=software); the slowest and 99th percentile frame (target:
//                   no frame over 16 ms for 5,000 meetings)
//   --mode search   a query typed a character at a time into the search field, each keystroke
//                   timed until the list is drawn again; 95th percentile (target: under 50 ms
//                   for 5,000 meetings)
//   --mode shot     shows the window and saves a grab to --shot <file.png>
//
// The library is written with the core's meeting writer into a scratch folder removed at the
// end, each meeting with its recordings on disk (hard links to one real recording). Run under Xvfb (or QT_QPA_PLATFORM=offscreen).
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/base/FilePanels.h"
#include "app/base/PromptCenter.h"
#include "app/base/qt/AppRoot.h"
#include "app/base/qt/PromptCenterFacade.h"
#include "app/base/qt/QtMainLoop.h"
#include "core/base/SystemClock.h"
#include "app/calendar/MeetingNudges.h"
#include "app/capture/FakeAudioSystem.h"
#include "app/capture/MemoryDefaults.h"
#include "app/library/MainWindowState.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/pipeline/AppModel.h"
#include "app/shell/StartSteps.h"
#include "app/shell/qt/ShellFacade.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "core/model/TranscriptionResult.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/GeneratedLibrary.h"
#include "support/ScratchFolder.h"
#include "support/app/FakeShellModel.h"
#include "support/app/StoreServices.h"
#include "support/app/LiveFakes.h"

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(NoltPlugin)

namespace nolt {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

class NoEngines final : public MeetingAIService {
public:
    Task<std::expected<TranscriptionResult, AIError>> transcribe(std::filesystem::path, ModelChoice,
                                                                TranscriptionLanguage,
                                                                std::vector<std::string>) override {
        co_return std::unexpected(AIError::providerMessage("no engines in this benchmark"));
    }
    Task<std::expected<AIResult, AIError>> complete(std::string, std::string, ModelChoice) override {
        co_return std::unexpected(AIError::providerMessage("no engines in this benchmark"));
    }
};

// The recording every generated meeting's tracks share: the demo recording the build makes (a
// real AAC file), else a stand-in of the same size.
std::filesystem::path sharedRecording(const std::filesystem::path& scratch) {
    const std::filesystem::path demo = std::filesystem::path(NOLT_BINARY_DIR) / "share/nolt/synthetic-launch-meeting.m4a";
    if (std::filesystem::exists(demo)) return demo;
    const std::filesystem::path file = scratch / "stand-in.m4a";
    std::ofstream(file, std::ios::binary) << std::string(850'000, '\x55');
    return file;
}

struct Options {
    std::string mode = "shot";
    int meetings = 1000;
    std::string shot;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index + 1 < argc; index += 2) {
        if (std::strcmp(argv[index], "--mode") == 0) options.mode = argv[index + 1];
        if (std::strcmp(argv[index], "--meetings") == 0) options.meetings = std::atoi(argv[index + 1]);
        if (std::strcmp(argv[index], "--shot") == 0) options.shot = argv[index + 1];
    }
    return options;
}

QQuickItem* findList(QObject* root) {
    return root->findChild<QQuickItem*>(QStringLiteral("libraryList"));
}

// Whether the library list has rows and has made the delegates of the first of them.
bool showsRows(QQuickWindow* window) {
    QQuickItem* list = findList(window);
    if (!list || list->property("count").toInt() == 0) return false;
    QQuickItem* first = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
    return first != nullptr && first->isVisible();
}

int run(const Options& options) {
    bench::ScratchFolder scratch("nolt-library-window-bench");
    const std::filesystem::path root = scratch.path() / "library";
    const auto writing = Clock::now();
    bench::writeGeneratedLibrary(root, sharedRecording(scratch.path()), options.meetings);
    const double writtenMs = millisecondsSince(writing);
    // The app's start is timed from here: writing the library is the benchmark's own setup.
    const auto start = Clock::now();

    const nolt::SystemClock realClock;
    QtMainLoop loop{realClock};
    ThreadPool workers{1, "app.nolt.Nolt.bench"};
    PosixFileSystem files;
    FreedesktopTrash trash(files, scratch.path() / "Trash", ::getuid());
    FFmpegAudioFileOpener audio{files};
    test::LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    MeetingStore store(MeetingStore::Services{.loop = loop, .workers = workers, .files = files, .trash = trash,
                                              .audio = audio, .log = log,
                                              .engines = [] { return TranscriptionEngines{}; }},
                       root);
    NoEngines engines;
    test::FakeAudioSystem audioSystem(loop.clock());
    test::MemoryDefaults recordingDefaults;
    test::MemoryDefaults defaults;
    PromptCenter prompts;
    FilePanels panels{prompts};
    PassageIssues passageIssues(store, loop.clock());
    // Nothing is imported here.
    ImportCenter imports({.loop = loop,
                          .store = store,
                          .files = files,
                          .audio = audio,
                          .workers = workers,
                          .prompts = prompts});
    test::FakeLiveTranscription noLiveTranscript;
    test::FakeLiveSpeakers noLiveSpeakers;
    LiveRecording live({.loop = loop, .store = store, .transcript = noLiveTranscript, .speakers = noLiveSpeakers});
    AppModel model({.loop = loop,
                    .store = store,
                    .ai = engines,
                    .workers = workers,
                    .files = files,
                    .audio = audio,
                    .audioSystem = audioSystem,
                    .recordingDefaults = recordingDefaults,
                    .defaults = defaults,
                    .prompts = prompts,
                    .log = log,
                    .passageIssues = passageIssues,
                    .imports = imports,
                    .makeCapture = nullptr,
                    .executableFingerprint = std::nullopt,
                    .microphoneAuthorized = [] { return true; },
                    .outputMonitorAllowed = [] { return true; },
                    .osVersion = [] { return std::string("12.5.0"); },
                    .hasAPIKey = [](AIProvider) -> Task<bool> { co_return true; },
                    .builtInWriterName = nullptr,
                    .vettedOllamaTags = {},
                    .live = live});
    // No calendar here: nothing is nudged or briefed.
    MeetingBriefActions briefs({.store = store,
                                .hasSavedAudio = [](const Meeting&, const TranscriptSegment&) { return false; },
                                .nudgedEvent = [](std::string_view, const std::optional<CalendarEvent>& event) { return event; },
                                .raise = [] {},
                                .complete =
                                    [&engines](std::string instructions, std::string user, ModelChoice choice) {
                                        return engines.complete(std::move(instructions), std::move(user), std::move(choice));
                                    },
                                .alert = [&model](std::string text) { model.alert.set(std::move(text)); }});
    MeetingNudges nudges({.loop = loop,
                          .model = model,
                          .store = store,
                          .recordingDefaults = recordingDefaults,
                          .log = log,
                          .briefs = briefs});
    MainWindowState state(loop.clock(), files);
    Published<std::optional<PassageFocus>> passageFocus;
    Published<std::optional<CalendarEvent>> preparationEvent;
    const Published<CalendarOverview> calendar{CalendarOverview{}};
    LibraryWindow window(LibraryWindow::Services{.loop = loop,
                                                 .workers = workers,
                                                 .store = store,
                                                 .model = model,
                                                 .nudges = nudges,
                                                 .calendar = calendar,
                                                 .refreshCalendar = [] {},
                                                 .state = state,
                                                 .panels = panels,
                                                 .files = files,
                                                 .recordingDefaults = recordingDefaults,
                                                 .passageFocus = passageFocus,
                                                 .preparationEvent = preparationEvent,
                                                 .root = root},
                         MainWindow::Hooks{});
    test::FakeShellModel shellModel;
    StartSteps steps;
    PromptCenterFacade promptsFacade{prompts};
    bool firstFrame = false;
    ShellFacade shell(&shellModel, steps, QString(),
                      ShellFacade::Hooks{.quit = [] { QCoreApplication::quit(); }, .firstFrame = [&] { firstFrame = true; }});
    AppRoot appRoot(AppRoot::Facades{.prompts = &promptsFacade, .shell = &shell, .library = &window.library,
                                     .home = &window.home, .onboarding = &window.onboardingFacade});
    AppRoot::setInstance(&appRoot);

    // The window opens on the library list once the store has loaded.
    while (store.loading().get()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    state.destination.set(MainWindowState::LibraryDestination::meeting);
    const double loadedMs = millisecondsSince(start);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Nolt/Main.qml")));
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "library window bench: Main.qml did not load\n");
        return 1;
    }
    const double createdMs = millisecondsSince(start);
    auto* quickWindow = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    // The first frame that counts is the first one swapped while the library list shows its
    // meeting rows, which can come later than the window's very first frame.
    double firstFrameMs = 0;
    int framesBefore = 0;
    QObject::connect(quickWindow, &QQuickWindow::frameSwapped, quickWindow, [&] {
        if (firstFrameMs > 0) return;
        if (showsRows(quickWindow)) {
            firstFrameMs = millisecondsSince(start);
        } else {
            ++framesBefore;
        }
    });
    while (!firstFrame || firstFrameMs == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    int status = 0;

    if (options.mode == "start") {
        std::printf("library window: %d meetings, first frame with the list's rows %.0f ms after start (%d frames "
                    "before it; library loaded at %.0f ms, window made at %.0f ms; library written in %.0f ms, not counted; "
                    "target under 1500 ms)\n",
                    options.meetings, firstFrameMs, framesBefore, loadedMs, createdMs, writtenMs);
        status = firstFrameMs > 1500 ? 2 : 0;
    } else if (options.mode == "scroll") {
        QQuickItem* list = findList(quickWindow);
        if (!list) {
            std::fprintf(stderr, "library window bench: no library list\n");
            return 1;
        }
        quickWindow->grabWindow();
        std::vector<double> frames;
        const double step = 44;
        const double end = list->property("contentHeight").toDouble() - list->height();
        for (double y = 0; y <= end; y += step) {
            const auto frameStart = Clock::now();
            list->setProperty("contentY", y);
            QCoreApplication::processEvents();
            quickWindow->grabWindow();
            frames.push_back(millisecondsSince(frameStart));
        }
        const auto slowest = std::max_element(frames.begin(), frames.end());
        const double worst = frames.empty() ? 0 : *slowest;
        const auto over = std::count_if(frames.begin(), frames.end(), [](double frame) { return frame > 16; });
        std::printf("library window: %d meetings scrolled in %zu frames: median %.2f ms, p99 %.2f ms, worst %.2f ms "
                    "(frame %td), %td frames over 16 ms (target: none over 16 ms)\n",
                    options.meetings, frames.size(), percentile(frames, 0.5), percentile(frames, 0.99), worst,
                    slowest - frames.begin(), over);
        status = worst > 16 ? 2 : 0;
    } else if (options.mode == "search") {
        // Keystrokes are timed once the search service has synced the index and prepared every
        // meeting for scoring on its worker, as it has a few seconds after the start; a search
        // typed sooner prepares the rest on the main thread (reported here as the wait).
        const auto preparing = Clock::now();
        while (window.search.status().get().kind == LibrarySearchService::Status::Kind::starting ||
               window.search.preparedMeetings() < static_cast<std::size_t>(options.meetings)) {
            if (millisecondsSince(preparing) > 120'000) {
                std::fprintf(stderr, "library window bench: the search did not get ready\n");
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        const double readyMs = millisecondsSince(preparing);
        quickWindow->grabWindow();
        std::vector<double> keystrokes;
        // Of each keystroke, the search and the list's new rows, before any drawing.
        std::vector<double> updates;
        std::string rowCounts;
        for (int round = 0; round < 5; ++round) {
            for (const std::string query : {"l", "la", "lau", "laun", "launc", "launch", "launch ", "launch b",
                                            "launch bi", "launch bil", "launch bill", "launch billing"}) {
                const auto keyStart = Clock::now();
                window.library.setSearch(QString::fromStdString(query));
                updates.push_back(millisecondsSince(keyStart));
                QCoreApplication::processEvents();
                quickWindow->grabWindow();
                keystrokes.push_back(millisecondsSince(keyStart));
                if (round == 0) rowCounts += " " + std::to_string(window.library.rows()->rowCount());
            }
            window.library.setSearch(QString());
            QCoreApplication::processEvents();
        }
        const double p95 = percentile(keystrokes, 0.95);
        std::printf("library window: %d meetings, search ready %.0f ms after the first frame; "
                    "search keystroke to drawn list over %zu keystrokes: median %.2f ms, "
                    "p95 %.2f ms, worst %.2f ms (target: p95 under 50 ms); of which search and rows: median %.2f ms, "
                    "p95 %.2f ms; rows per keystroke:%s\n",
                    options.meetings, readyMs, keystrokes.size(), percentile(keystrokes, 0.5), p95,
                    *std::max_element(keystrokes.begin(), keystrokes.end()), percentile(updates, 0.5),
                    percentile(updates, 0.95), rowCounts.c_str());
        status = p95 > 50 ? 2 : 0;
    } else {
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QImage image = quickWindow->grabWindow();
        if (options.shot.empty() || !image.save(QString::fromStdString(options.shot))) {
            std::fprintf(stderr, "library window bench: could not save the grab\n");
            status = 1;
        } else {
            std::printf("library window: %d meetings shown, first frame %.0f ms, grab saved to %s\n", options.meetings,
                        firstFrameMs, options.shot.c_str());
        }
    }
    engine.deleteLater();
    AppRoot::setInstance(nullptr);
    store.finishWrites();
    return status;
}

}  // namespace
}  // namespace nolt

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    return nolt::run(nolt::parse(argc, argv));
}
