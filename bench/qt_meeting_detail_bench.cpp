// Opening a meeting's detail pane: from the pane being made for a meeting to the first frame
// its window shows, over the views' test app (the real store and app model over fakes), in an
// offscreen window with the software renderer. Before each open the detail shows another,
// small meeting, so the big one is worked out again.
//
//   BM_OpenDetail/<passages>        a meeting of that many transcript passages over two
//                                   recordings, the render cache emptied first (the first look
//                                   at the meeting): presenting, the passage list, the views,
//                                   the first frame (target: under 300 ms for 5,000 on 2 cores)
//   BM_OpenDetailWarm/<passages>    the same with the render cache already holding the meeting
//   BM_RefreshWhileRecording        one refresh of a shown 5,000-passage meeting, which any
//                                   published change the pane reads causes (the health
//                                   snapshot of a running recording does once a second)
//   BM_RefreshInLibrary/<meetings>  one refresh of a shown meeting made from a calendar event
//                                   (so the pane asks whether earlier meetings give it a brief)
//                                   among that many other meetings of 40 passages each: what
//                                   the pane costs grows with the library only by reading it
//
// Each reports the mean and, as counters, the median and the worst round. Run it as
//   QT_QPA_PLATFORM=offscreen taskset -c 4,5 build/release/bin/bench_qt_meeting_detail_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "app/base/qt/AppRoot.h"
#include "app/detail/qt/MeetingDetailFacade.h"
#include "app/library/MainWindowState.h"
#include "app/store/MeetingStore.h"
#include "support/WaveFiles.h"
#include "support/app/LibraryEdits.h"
#include "support/Summary.h"
#include "support/app/qt/TestApp.h"

Q_IMPORT_QML_PLUGIN(NoltPlugin)

namespace {

using Clock = std::chrono::steady_clock;
using nolt::test::TestApp;

constexpr const char* window = R"(
import QtQuick
import Nolt
Window {
    width: 1200
    height: 820
    visible: true
}
)";

constexpr const char* pane = R"(
import QtQuick
import Nolt
MeetingDetailPane {
    anchors.fill: parent
}
)";

void report(benchmark::State& state, std::vector<double>& milliseconds) {
    if (milliseconds.empty()) return;
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["p50_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["max_ms"] = milliseconds.back();
}

// The test app, its engine and one offscreen window, made once.
struct Stage {
    Stage() {
        app = std::make_unique<TestApp>();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent windowComponent(engine.get());
        windowComponent.setData(window, QUrl::fromLocalFile(QStringLiteral("/bench/Window.qml")));
        if (!windowComponent.isReady()) qFatal("%s", qPrintable(windowComponent.errorString()));
        shown.reset(qobject_cast<QQuickWindow*>(windowComponent.create()));
        if (!shown) qFatal("%s", qPrintable(windowComponent.errorString()));
        paneComponent = std::make_unique<QQmlComponent>(engine.get());
        paneComponent->setData(pane, QUrl::fromLocalFile(QStringLiteral("/bench/Pane.qml")));
        if (paneComponent->isError()) qFatal("%s", qPrintable(paneComponent->errorString()));
        QObject::connect(shown.get(), &QQuickWindow::frameSwapped, shown.get(), [this] { ++frames; });
        waitForFrame();
    }

    ~Stage() {
        item.reset();
        paneComponent.reset();
        shown.reset();
        engine.reset();
        app.reset();
    }

    // A meeting with `count` passages over two recordings, a minute of notes and a decision.
    nolt::UUID meeting(int count) {
        namespace edits = nolt::test::LibraryEdits;
        nolt::MeetingStore& store = app->store();
        const nolt::Meeting made(nolt::Timestamp(800'000'400));
        if (!store.insertImported(made, false)) qFatal("the meeting could not be stored");
        const nolt::UUID id = made.id;
        const std::string sound = nolt::test::WaveFiles::level(1, 0.2f);
        const nolt::AudioArtifact microphone =
            edits::addRecording(store, id, nolt::AudioArtifact::Source::microphone, sound, "microphone.wav").first;
        const nolt::AudioArtifact system =
            edits::addRecording(store, id, nolt::AudioArtifact::Source::system, sound, "system.wav").first;
        edits::change(store, id, [&](nolt::Meeting& meeting) {
            meeting.title = "Quarterly planning";
            meeting.state = nolt::Meeting::State::ready;
            meeting.transcribedArtifactIDs = {microphone.id, system.id};
            meeting.roughNotes = "Budget, hiring, launch date";
            meeting.enhancedNotes = "## Decisions\n- Ship on Friday.\n\n## Actions\n- Ana sends the slides.";
            meeting.transcriptSegments.reserve(static_cast<std::size_t>(count));
            for (int index = 0; index < count; ++index) {
                const nolt::AudioArtifact& part = index % 3 == 0 ? system : microphone;
                nolt::TranscriptSegment passage;
                passage.audioArtifactID = part.id;
                passage.source = part.source;
                passage.startSeconds = 2.5 * index;
                passage.endSeconds = 2.5 * index + 2;
                passage.text = "Passage " + std::to_string(index) +
                               ": we went over the budget, the hiring plan and the launch date again.";
                meeting.transcriptSegments.push_back(std::move(passage));
            }
        });
        app->loop().runUntilIdle();
        return id;
    }

    // `count` plain meetings of 40 passages each, stored once for every benchmark that asks.
    void library(int count) {
        nolt::MeetingStore& store = app->store();
        for (; stored < count; ++stored) {
            nolt::Meeting made(nolt::Timestamp(700'000'000 + stored));
            made.title = "Standup " + std::to_string(stored);
            made.state = nolt::Meeting::State::ready;
            for (int index = 0; index < 40; ++index) {
                nolt::TranscriptSegment passage;
                passage.startSeconds = 3.0 * index;
                passage.endSeconds = 3.0 * index + 2;
                passage.text = "We went over the budget, the hiring plan and the launch date again.";
                made.transcriptSegments.push_back(std::move(passage));
            }
            if (!store.insertImported(std::move(made), false)) qFatal("a meeting could not be stored");
        }
        app->loop().runUntilIdle();
    }

    void waitForFrame() {
        const int before = frames;
        shown->requestUpdate();
        while (frames == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Makes the pane for `id` and waits for the frame that shows it; milliseconds taken.
    double open(const nolt::UUID& id) {
        const QString text = QString::fromStdString(id.text());
        const auto start = Clock::now();
        const int before = frames;
        QObject* made = paneComponent->beginCreate(engine->rootContext());
        made->setProperty("meetingID", text);
        auto* quick = qobject_cast<QQuickItem*>(made);
        quick->setParentItem(shown->contentItem());
        paneComponent->completeCreate();
        item.reset(quick);
        while (frames == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // Takes the pane down and turns the detail to another, small meeting, so the next open works
    // the big one out again; `cold` also empties the render cache.
    void close(bool cold) {
        item.reset();
        if (!other) other = meeting(1);
        detail().setMeetingID(QString::fromStdString(other->text()));
        if (cold) app->window().renderCache = nolt::MeetingRenderCache();
        QCoreApplication::processEvents();
    }

    // The detail pane's face, as the views reach it.
    static nolt::MeetingDetailFacade& detail() { return *nolt::AppRoot::create(nullptr, nullptr)->meetingDetail(); }

    std::unique_ptr<TestApp> app;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> shown;
    std::unique_ptr<QQmlComponent> paneComponent;
    std::unique_ptr<QQuickItem> item;
    std::optional<nolt::UUID> other;
    int stored = 0;
    int frames = 0;
};

std::unique_ptr<Stage> made;

// Made at first use, taken down before the Qt application.
Stage& stage() {
    if (!made) made = std::make_unique<Stage>();
    return *made;
}

void BM_OpenDetail(benchmark::State& state) {
    Stage& on = stage();
    const nolt::UUID id = on.meeting(static_cast<int>(state.range(0)));
    std::vector<double> rounds;
    for (auto _ : state) {
        state.PauseTiming();
        on.close(true);
        state.ResumeTiming();
        rounds.push_back(on.open(id));
    }
    on.close(true);
    if (state.range(0) == 5000) {
        nolt::bench::keep(state, "opened cold", rounds);
        nolt::bench::keptBound("Meeting detail opened cold, 5,000 passages, median", "opened cold", 0.5, 300);
    }
    report(state, rounds);
}
BENCHMARK(BM_OpenDetail)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_OpenDetailWarm(benchmark::State& state) {
    Stage& on = stage();
    const nolt::UUID id = on.meeting(static_cast<int>(state.range(0)));
    on.open(id);
    std::vector<double> rounds;
    for (auto _ : state) {
        state.PauseTiming();
        on.close(false);
        state.ResumeTiming();
        rounds.push_back(on.open(id));
    }
    on.close(true);
    report(state, rounds);
}
BENCHMARK(BM_OpenDetailWarm)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(8);

// Opens the pane on `id` and times each round's refresh of the shown meeting.
void timeRefreshes(benchmark::State& state, Stage& on, const nolt::UUID& id) {
    on.open(id);
    nolt::MeetingDetailFacade& detail = Stage::detail();
    std::vector<double> rounds;
    for (auto _ : state) {
        const auto start = Clock::now();
        detail.refresh();
        rounds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    on.close(true);
    report(state, rounds);
}

void BM_RefreshWhileRecording(benchmark::State& state) {
    Stage& on = stage();
    const nolt::UUID id = on.meeting(5000);
    timeRefreshes(state, on, id);
}
BENCHMARK(BM_RefreshWhileRecording)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RefreshInLibrary(benchmark::State& state) {
    Stage& on = stage();
    on.library(static_cast<int>(state.range(0)));
    const nolt::UUID id = on.meeting(50);
    nolt::test::LibraryEdits::change(on.app->store(), id, [](nolt::Meeting& meeting) {
        meeting.calendarEvent = nolt::MeetingCalendarEvent{.provider = nolt::CalendarProviderKind::localCalendar,
                                                           .eventID = "weekly-planning"};
    });
    on.app->loop().runUntilIdle();
    timeRefreshes(state, on, id);
}
BENCHMARK(BM_RefreshInLibrary)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    return 0;
}
