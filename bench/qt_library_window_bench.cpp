// The main window over a generated library, built as `nolt` builds it: the app's composition
// (AppComposition::build over the Linux layers, LinuxPlatform) on a fresh home whose default
// library holds the generated meetings, and Main.qml loaded and shown as the app loads it. The
// only stand-in is the network: the HTTP transport fails every request at once, so nothing the
// start sends (update checks, usage counts) leaves the computer. The sound server is one that
// does not answer (the app then has no sound server, as on a computer without one).
//
// Each measure runs in a child process of its own, inside a private D-Bus session (the app's
// instance, tray and search providers claim their names there, never on the desktop's bus),
// on a fresh home (HOME and the XDG folders in a scratch folder, removed at the end). The
// library is written before the child starts, with the core's meeting writer, each meeting
// with its recordings on disk (hard links to one real recording). Measures:
//
//   --mode start    from the top of the child's main(), before the QGuiApplication exists, to
//                   the first frame of the window with the library of --meetings loaded and its
//                   list's rows shown; the app's composition and its engine's load included,
//                   the loading of the program's libraries before main() not (the whole
//                   program from exec is bench/nolt_start_bench.sh's). Target: under 1.5 s for
//                   1,000 meetings on two cores (run it under taskset -c 4,5)
//   --mode scroll   the library list scrolled from top to bottom a row height at a time, each
//                   step drawn at once by the window's renderer (the app's own choice: under
//                   Xvfb, the software one); the slowest and 99th percentile frame (target: no
//                   frame over 16 ms for 5,000 meetings)
//   --mode search   a query typed a character at a time into the search field, each keystroke
//                   timed until the search worker's answer is listed and drawn; 95th percentile
//                   (target: under 50 ms for 5,000 meetings), with the main thread's own CPU
//                   time per keystroke beside it
//   --mode shot     shows the window and saves a grab to --shot <file.png>
//
// Without --mode (as `make bench` runs it) the three measures run one after the other at the
// sizes of their targets (--meetings, when given, sets all three). Each writes its row of the
// summary table; a run during which QML printed a warning (a TypeError of a facade the views
// miss, a binding loop) fails, as does one that could not measure: its row says "failed" and
// the program exits 1. A missed target is a row, not a failure. Run under Xvfb (or
// QT_QPA_PLATFORM=offscreen).
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QElapsedTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/base/qt/AccessibleButtonActions.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/shell/AppServices.h"
#include "app/shell/qt/AppComposition.h"
#include "app/shell/qt/LibraryFrameLog.h"
#include "app/shell/qt/LinuxPlatform.h"
#include "app/shell/qt/SceneGraphChoice.h"
#include "app/shell/qt/WindowParts.h"
#include "core/base/SystemClock.h"
#include "platform/audio/qt/ProcessEnd.h"
#include "platform/instance/LaunchRequest.h"
#include "support/GeneratedLibrary.h"
#include "support/ScratchFolder.h"
#include "support/Summary.h"
#include "support/platform/OfflineHTTPTransport.h"

extern char** environ;

Q_IMPORT_QML_PLUGIN(NoltPlugin)

namespace nolt {
namespace {

// The Linux layers with the network answered offline, so no measured start waits on a server.
class OfflineHost final : public AppComposition::Host {
public:
    explicit OfflineHost(LinuxPlatform& layers) : layers_(layers) {}
    AppDevices connect() override {
        AppDevices devices = layers_.connect();
        devices.http = std::make_unique<test::OfflineHTTPTransport>();
        return devices;
    }
    AppComposition::ShellDevices connectShell() override { return layers_.connectShell(); }
    void terminate() override { layers_.terminate(); }

private:
    LinuxPlatform& layers_;
};

using Clock = std::chrono::steady_clock;

// Set in the child's environment: the child measures, the parent prepares and waits.
constexpr const char* insideVariable = "NOLT_LIBRARY_WINDOW_BENCH_INSIDE";

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The CPU time of the calling thread: what of a keystroke the main thread spent itself, while
// the wall time also counts what other programs on the same cores took.
double threadMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

struct Options {
    // Empty: every measure at the size of its target.
    std::string mode;
    int meetings = 0;
    std::string shot;
};

// Arguments not of this benchmark (make bench passes Google Benchmark's) are passed over.
Options parse(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const bool valued = index + 1 < argc;
        if (valued && std::strcmp(argv[index], "--mode") == 0) {
            options.mode = argv[++index];
        } else if (valued && std::strcmp(argv[index], "--meetings") == 0) {
            options.meetings = std::atoi(argv[++index]);
        } else if (valued && std::strcmp(argv[index], "--shot") == 0) {
            options.shot = argv[++index];
        }
    }
    return options;
}

// The size each measure's target is stated for.
int targetMeetings(const std::string& mode) { return mode == "start" || mode == "shot" ? 1000 : 5000; }

std::string measureName(const std::string& mode, int meetings) {
    const std::string size = std::to_string(meetings) + " meetings";
    if (mode == "start") return "library window: main() to the first frame with the list, " + size;
    if (mode == "scroll") return "library window: slowest scroll frame, " + size;
    if (mode == "search") return "library window: search keystroke to redraw p95, " + size;
    return "library window: " + mode + ", " + size;
}

// ---- The child: the app's composition and window, measured.

// The QML warnings printed during the run; any fails it.
struct QmlWarnings {
    QtMessageHandler previous = nullptr;
    int count = 0;
    std::vector<std::string> first;
};
QmlWarnings qmlWarnings;

bool fromQml(const QMessageLogContext& context, const QString& message) {
    const std::string_view category = context.category ? context.category : "";
    const std::string_view file = context.file ? context.file : "";
    return category == "qml" || category == "js" || category.starts_with("qt.qml") || file.ends_with(".qml") ||
           message.startsWith(QLatin1String("QQml")) || message.contains(QLatin1String(".qml:")) ||
           message.contains(QLatin1String("TypeError")) || message.contains(QLatin1String("ReferenceError"));
}

void noteMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml(context, message)) {
        if (qmlWarnings.first.size() < 5) qmlWarnings.first.push_back(message.toStdString());
        ++qmlWarnings.count;
    }
    if (qmlWarnings.previous) qmlWarnings.previous(type, context, message);
}

QQuickItem* findList(QObject* root) { return root->findChild<QQuickItem*>(QStringLiteral("libraryList")); }

// Whether the library list has rows and has made the delegates of the first of them.
bool showsRows(QQuickWindow* window) {
    QQuickItem* list = findList(window);
    if (!list || list->property("count").toInt() == 0) return false;
    QQuickItem* first = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, first), Q_ARG(int, 0));
    return first != nullptr && first->isVisible();
}

// What a measure found: its line of figures and the figure judged against its bound.
struct Measured {
    std::string line;
    double value = 0;
    double bound = 0;
    std::string problem;
};

struct Window {
    QQuickWindow& quick;
    LibraryWindow& library;
    int meetings;
    double firstFrameMs;
};

Measured scroll(const Window& window) {
    QQuickItem* list = findList(&window.quick);
    if (!list) return {.problem = "no library list"};
    window.quick.grabWindow();
    std::vector<double> frames;
    // The first frames over 16 ms: their index and when they began, since the scroll did.
    std::string slowFrames;
    const double step = 44;
    const double end = list->property("contentHeight").toDouble() - list->height();
    const auto scrolling = Clock::now();
    for (double y = 0; y <= end; y += step) {
        const auto frameStart = Clock::now();
        const double began = millisecondsSince(scrolling);
        list->setProperty("contentY", y);
        QCoreApplication::processEvents();
        window.quick.grabWindow();
        frames.push_back(millisecondsSince(frameStart));
        if (frames.back() > 16 && std::count(slowFrames.begin(), slowFrames.end(), ',') < 8) {
            char slow[64];
            std::snprintf(slow, sizeof slow, " %zu (%.0f ms at %.0f ms),", frames.size() - 1, frames.back(), began);
            slowFrames += slow;
        }
    }
    if (frames.size() < 2) return {.problem = "the list did not scroll"};
    const auto slowest = std::max_element(frames.begin(), frames.end());
    const auto over = std::count_if(frames.begin(), frames.end(), [](double frame) { return frame > 16; });
    char line[720];
    std::snprintf(line, sizeof line,
                  "library window: %d meetings scrolled in %zu frames: median %.2f ms, p99 %.2f ms, worst %.2f ms "
                  "(frame %td), %td frames over 16 ms (target: none over 16 ms)%s%s",
                  window.meetings, frames.size(), percentile(frames, 0.5), percentile(frames, 0.99), *slowest,
                  slowest - frames.begin(), over, slowFrames.empty() ? "" : "; the first of them:", slowFrames.c_str());
    return {.line = line, .value = *slowest, .bound = 16};
}

Measured search(const Window& window) {
    // Keystrokes are timed once the search service has synced the index and prepared every
    // meeting for scoring on its worker, as it has a few seconds after the start; a search
    // typed sooner prepares the rest on the main thread (reported here as the wait).
    LibrarySearchService& service = window.library.search;
    const auto preparing = Clock::now();
    while (service.status().get().kind == LibrarySearchService::Status::Kind::starting ||
           service.preparedMeetings() < static_cast<std::size_t>(window.meetings)) {
        if (millisecondsSince(preparing) > 120'000) return {.problem = "the search did not get ready"};
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    const double readyMs = millisecondsSince(preparing);
    LibraryFacade& facade = window.library.library;
    window.quick.grabWindow();
    std::vector<double> keystrokes;
    // Of each keystroke, the ask and the list's new rows once the search worker answered,
    // before any drawing.
    std::vector<double> updates;
    // Of each keystroke, the main thread's own CPU time.
    std::vector<double> mainThread;
    std::string rowCounts;
    for (int round = 0; round < 5; ++round) {
        for (const std::string query : {"l", "la", "lau", "laun", "launc", "launch", "launch ", "launch b", "launch bi",
                                        "launch bil", "launch bill", "launch billing"}) {
            const auto keyStart = Clock::now();
            const double cpuStart = threadMilliseconds();
            facade.setSearch(QString::fromStdString(query));
            // Without a time limit, or processEvents() polls instead of waiting and the main
            // thread's time counts the polling. The answer comes as a posted event.
            while (service.scoring()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            updates.push_back(millisecondsSince(keyStart));
            QCoreApplication::processEvents();
            window.quick.grabWindow();
            keystrokes.push_back(millisecondsSince(keyStart));
            mainThread.push_back(threadMilliseconds() - cpuStart);
            if (round == 0) rowCounts += " " + std::to_string(facade.rows()->rowCount());
        }
        facade.setSearch(QString());
        QCoreApplication::processEvents();
    }
    const double p95 = percentile(keystrokes, 0.95);
    char line[600];
    std::snprintf(line, sizeof line,
                  "library window: %d meetings, search ready %.0f ms after the first frame; "
                  "search keystroke to drawn list over %zu keystrokes: median %.2f ms, "
                  "p95 %.2f ms, worst %.2f ms (target: p95 under 50 ms); of which search and rows: median %.2f ms, "
                  "p95 %.2f ms; the main thread's CPU time per keystroke: median %.2f ms, p95 %.2f ms; "
                  "rows per keystroke:%s",
                  window.meetings, readyMs, keystrokes.size(), percentile(keystrokes, 0.5), p95,
                  *std::max_element(keystrokes.begin(), keystrokes.end()), percentile(updates, 0.5),
                  percentile(updates, 0.95), percentile(mainThread, 0.5), percentile(mainThread, 0.95),
                  rowCounts.c_str());
    return {.line = line, .value = p95, .bound = 50};
}

Measured shot(const Window& window, const std::string& file) {
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QImage image = window.quick.grabWindow();
    if (file.empty() || !image.save(QString::fromStdString(file))) return {.problem = "could not save the grab"};
    char line[200];
    std::snprintf(line, sizeof line, "library window: %d meetings shown, first frame with them %.0f ms, grab saved to ",
                  window.meetings, window.firstFrameMs);
    return {.line = line + file};
}

// Writes the measure's row and line; 0 when it measured, 1 when it failed.
int report(const Options& options, const Measured& measured) {
    const std::string measure = measureName(options.mode, options.meetings);
    std::string problem = measured.problem;
    if (problem.empty() && qmlWarnings.count > 0) {
        problem = std::to_string(qmlWarnings.count) + " QML warnings, the first: " + qmlWarnings.first.front();
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "library window bench: %s: %s\n", measure.c_str(), problem.c_str());
        bench::summaryRow(measure, "failed", "", "", "", false);
        return 1;
    }
    std::printf("%s\n", measured.line.c_str());
    if (measured.bound > 0) bench::summaryBound(measure, measured.value, measured.bound, "ms");
    return 0;
}

int measureInside(const Options& options, double startedAt, Clock::time_point start) {
    qmlWarnings.previous = qInstallMessageHandler(noteMessage);
    // As main() sets them up before the application object.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) QQuickStyle::setStyle(QStringLiteral("Fusion"));
    int argc = 1;
    char name[] = "nolt";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Nolt"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.nolt.Nolt"));

    Measured measured;
    {
        LinuxPlatform layers;
        OfflineHost host(layers);
        AppComposition::Platform platform = layers.platform();
        std::unique_ptr<AppComposition> composition = AppComposition::build({.loop = platform.loop,
                                                                             .files = platform.files,
                                                                             .log = platform.log,
                                                                             .defaults = platform.defaults,
                                                                             .trash = platform.trash,
                                                                             .instance = platform.instance,
                                                                             .session = platform.session,
                                                                             .sleep = platform.sleep,
                                                                             .network = platform.network,
                                                                             .host = host},
                                                                            LaunchRequest{}, startedAt);
        if (!composition) return report(options, {.problem = "the launch found another Nolt running"});
        if (!composition->startupProblem().isEmpty()) {
            return report(options,
                          {.problem = "the library did not open: " + composition->startupProblem().toStdString()});
        }
        const double builtMs = millisecondsSince(start);
        AppServices& services = *composition->services();
        LibraryWindow& library = composition->windowParts()->library();
        // As the app does: the library's read starts on the pool while the window is made.
        QCoreApplication::sendPostedEvents();
        chooseSceneGraph();
        {
            QQmlApplicationEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            AccessibleButtonActions::install(engine);
            engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Nolt/Main.qml")));
            auto* quickWindow =
                engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
            if (!quickWindow) return report(options, {.problem = "Main.qml did not load"});
            const double createdMs = millisecondsSince(start);
            LibraryFrameLog libraryFrame(*quickWindow, services.store().loading(), startedAt);
            // The first frame that counts is the first one swapped while the library list shows
            // its meeting rows, which can come later than the window's very first frame.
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
            double loadedMs = 0;
            while (firstFrameMs == 0 && millisecondsSince(start) < 60'000) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                if (loadedMs == 0 && !services.store().loading().get()) loadedMs = millisecondsSince(start);
            }
            if (loadedMs == 0) loadedMs = firstFrameMs;
            const Window window{
                .quick = *quickWindow, .library = library, .meetings = options.meetings, .firstFrameMs = firstFrameMs};
            if (firstFrameMs == 0) {
                measured.problem = "the window showed no rows of the library within a minute";
            } else if (options.mode == "start") {
                char line[400];
                std::snprintf(line, sizeof line,
                              "library window: %d meetings, first frame with the list's rows %.0f ms after the top "
                              "of main() (%d frames before it; composition built at %.0f ms, window made at %.0f "
                              "ms, library loaded by %.0f ms; target under 1500 ms)",
                              options.meetings, firstFrameMs, framesBefore, builtMs, createdMs, loadedMs);
                measured = {.line = line, .value = firstFrameMs, .bound = 1500};
            } else if (options.mode == "scroll") {
                measured = scroll(window);
            } else if (options.mode == "search") {
                measured = search(window);
            } else {
                measured = shot(window, options.shot);
            }
        }
        // The app's own way out: the pending saves, then its parts in reverse (warnings there count too).
        composition.reset();
    }
    return report(options, measured);
}

// ---- The parent: a fresh home with the library, and the child inside a private D-Bus session.

std::filesystem::path sharedRecording(const std::filesystem::path& scratch) {
    // The demo recording the build makes (a real AAC file), else a stand-in of the same size.
    const std::filesystem::path demo =
        std::filesystem::path(NOLT_BINARY_DIR) / "share/nolt/synthetic-launch-meeting.m4a";
    if (std::filesystem::exists(demo)) return demo;
    const std::filesystem::path file = scratch / "stand-in.m4a";
    std::ofstream(file, std::ios::binary) << std::string(850'000, '\x55');
    return file;
}

// Runs one measure in a child; 0 when it measured, else 1 (its row says why).
int measureOutside(const std::filesystem::path& self, const Options& options) {
    const std::string measure = measureName(options.mode, options.meetings);
    bench::ScratchFolder scratch("nolt-library-window-bench");
    const std::filesystem::path home = scratch.path();
    for (const char* folder : {"home", "data", "state", "config", "cache", "runtime"}) {
        std::filesystem::create_directories(home / folder);
    }
    ::chmod((home / "runtime").c_str(), 0700);
    const auto writing = Clock::now();
    try {
        bench::writeGeneratedLibrary(home / "data" / "Nolt", sharedRecording(home), options.meetings);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "library window bench: %s\n", error.what());
        bench::summaryRow(measure, "failed", "", "", "", false);
        return 1;
    }
    std::printf("library window: %d meetings written in %.0f ms (not counted)\n", options.meetings,
                millisecondsSince(writing));
    std::fflush(stdout);
    const auto set = [](const char* variable, const std::filesystem::path& value) {
        ::setenv(variable, value.c_str(), 1);
    };
    set("HOME", home / "home");
    set("XDG_DATA_HOME", home / "data");
    set("XDG_STATE_HOME", home / "state");
    set("XDG_CONFIG_HOME", home / "config");
    set("XDG_CACHE_HOME", home / "cache");
    set("XDG_RUNTIME_DIR", home / "runtime");
    // No sound server answers there, and none is started for the run.
    ::setenv("PULSE_SERVER", ("unix:" + (home / "runtime" / "no-sound-server").string()).c_str(), 1);
    ::setenv(insideVariable, "1", 1);
    const std::string meetings = std::to_string(options.meetings);
    std::vector<std::string> arguments{"dbus-run-session", "--",         self.string(), "--mode",
                                       options.mode,       "--meetings", meetings};
    if (!options.shot.empty()) {
        arguments.push_back("--shot");
        arguments.push_back(std::filesystem::absolute(options.shot).string());
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    const bool ran = ::posix_spawnp(&child, "dbus-run-session", nullptr, nullptr, argv.data(), environ) == 0 &&
                     ::waitpid(child, &status, 0) == child;
    ::unsetenv(insideVariable);
    if (ran && WIFEXITED(status) && WEXITSTATUS(status) <= 1) return WEXITSTATUS(status);
    // The child did not write its row.
    std::fprintf(stderr, "library window bench: %s: %s\n", measure.c_str(),
                 !ran                  ? "dbus-run-session could not be started"
                 : WIFSIGNALED(status) ? strsignal(WTERMSIG(status))
                                       : "the child ended early");
    bench::summaryRow(measure, "failed", "", "", "", false);
    return 1;
}

int runOutside(const Options& given) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "library window bench: cannot find its own program\n");
        return 1;
    }
    std::vector<std::string> modes{given.mode};
    if (given.mode.empty()) modes = {"start", "scroll", "search"};
    int status = 0;
    for (const std::string& mode : modes) {
        Options options = given;
        options.mode = mode;
        if (options.meetings <= 0) options.meetings = targetMeetings(mode);
        status = std::max(status, measureOutside(self, options));
    }
    return status;
}

}  // namespace
}  // namespace nolt

int main(int argc, char** argv) {
    // The start is timed from here, before the application object, as the app times its own.
    const double startedAt = nolt::SystemClock().monotonicSeconds();
    const auto start = std::chrono::steady_clock::now();
    const nolt::Options options = nolt::parse(argc, argv);
    if (std::getenv(nolt::insideVariable) == nullptr) return nolt::runOutside(options);
    const int status = nolt::measureInside(options, startedAt, start);
    // As the app ends, since the window's player may have played.
    nolt::endProcess(status);
}
