/*
 * Drives the help tab: the speech engine comparison, the log and demo actions, and the restart of
 * the welcome. The chosen engine and sample are kept here and not in the settings, and run passes
 * them to the benchmark. Running state, result and transcript come back through the benchmark's
 * published values, which the constructor observes and forwards as one changed signal. An active
 * meeting in the model blocks both a run and a welcome restart.
 */
#include "app/settings/qt/HelpSettingsFacade.h"

#include "app/base/qt/QtString.h"

#include <algorithm>

#include "app/pipeline/AppModel.h"
#include "app/speech/SpeechBenchmark.h"

namespace nolt {

namespace {

// The engine a transcription choice stands for, when it is one of the comparison's.
std::optional<SpeechBenchmarkEngine> engineFor(const ModelChoice& choice) {
    switch (choice.provider().value()) {
        case AIProvider::whisper:
            // Only the exact model "v3" selects the larger-numbered engine; any other Whisper
            // model, even an empty one, is compared as the plain one.
            return choice.model == "v3" ? SpeechBenchmarkEngine::whisperV3 : SpeechBenchmarkEngine::whisper;
        // This system has no speech analyzer: both stored built-in choices run PocketSphinx.
        case AIProvider::systemSpeechAnalyzer:
        case AIProvider::onDevice: return SpeechBenchmarkEngine::systemSpeechRecognizer;
        case AIProvider::ollama: return SpeechBenchmarkEngine::ollama;
        // Other providers have no counterpart in the comparison, so presetEngine leaves the
        // selection alone for them.
        default: return std::nullopt;
    }
}

}  // namespace

// The first offered engine is the starting selection, so the offered list must not be empty and
// has to be initialized before engine_.
HelpSettingsFacade::HelpSettingsFacade(MainLoop& loop, SpeechBenchmark& benchmark, AppModel& model,
                                       HelpActions& actions, QObject* parent)
    : QObject(parent), benchmark_(benchmark), model_(model), actions_(actions),
      // This system has no speech analyzer: PocketSphinx is its recognizer.
      offered_(SpeechBenchmarkEngine::available(false)), engine_(offered_.front()), tasks_(loop) {
    subscriptions_ += benchmark_.speechBenchmarkRunning.observe([this] { emit changed(); });
    subscriptions_ += benchmark_.speechBenchmarkResult.observe([this] { emit changed(); });
    subscriptions_ += benchmark_.speechBenchmarkTranscript.observe([this] { emit changed(); });
    // The active id decides canRun and canRestartWelcome, so their buttons need a signal when it
    // changes.
    subscriptions_ += model_.activeID.observe([this] { emit changed(); });
}

bool HelpSettingsFacade::canRestartWelcome() const { return !model_.activeID.get(); }

QStringList HelpSettingsFacade::engines() const {
    QStringList titles;
    for (SpeechBenchmarkEngine engine : offered_) {
        titles.push_back(QString::fromUtf8(engine.text().data(), static_cast<qsizetype>(engine.text().size())));
    }
    return titles;
}

// The constructor, setEngineIndex and presetEngine all take engine_ from the offered list, so the
// search finds it. An engine from elsewhere would give the list's size, one past the last index.
int HelpSettingsFacade::engineIndex() const {
    return static_cast<int>(std::ranges::find(offered_, engine_) - offered_.begin());
}

void HelpSettingsFacade::setEngineIndex(int index) {
    // A picker may report -1 for no selection; that, an index past the end and the current engine
    // are all ignored without a signal.
    if (index < 0 || index >= static_cast<int>(offered_.size()) || offered_[index] == engine_) return;
    engine_ = offered_[static_cast<std::size_t>(index)];
    emit changed();
}

QStringList HelpSettingsFacade::samples() const {
    QStringList titles;
    for (const SpeechBenchmarkFixture sample : SpeechBenchmarkFixture::all()) {
        const std::string_view title = sample.title();
        titles.push_back(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    }
    return titles;
}

// The position is counted in the same list that samples() turns into titles, so the two stay in
// step.
int HelpSettingsFacade::sampleIndex() const {
    constexpr auto samples = SpeechBenchmarkFixture::all();
    return static_cast<int>(std::ranges::find(samples, sample_.value()) - samples.begin());
}

void HelpSettingsFacade::setSampleIndex(int index) {
    constexpr auto samples = SpeechBenchmarkFixture::all();
    // The range test must come before the lookup below, which does no checking of its own.
    if (index < 0 || index >= static_cast<int>(samples.size()) || index == sampleIndex()) return;
    sample_ = samples[static_cast<std::size_t>(index)];
    emit changed();
}

bool HelpSettingsFacade::running() const { return benchmark_.speechBenchmarkRunning.get(); }

// One comparison at a time, and none while the model has an active id.
bool HelpSettingsFacade::canRun() const { return !running() && !model_.activeID.get(); }

QString HelpSettingsFacade::result() const { return qtStringOrEmpty(benchmark_.speechBenchmarkResult.get()); }

QString HelpSettingsFacade::transcript() const { return qtStringOrEmpty(benchmark_.speechBenchmarkTranscript.get()); }

QString HelpSettingsFacade::logsCaption() const {
    return QStringLiteral(
        "Nolt keeps a short log of events such as recordings starting and stopping, with counts and "
        "error codes. It never holds meeting titles, transcripts, notes or names, and it stays on "
        "this computer unless you send it.");
}

QString HelpSettingsFacade::demoCaption() const {
    return QStringLiteral("The demo needs no permissions and stays on this computer. No account is needed for Nolt.");
}

QString HelpSettingsFacade::compareCaption() const {
    return QStringLiteral(
        "Word error counts changed, missed, and extra words against a human transcript; lower is "
        "better. Compare engines on the same sample before choosing one. whisper.cpp downloads a "
        "model on first use; Ollama needs a downloaded local model. These samples stay on this "
        "computer and do not change a meeting. AMI excerpts are credited to the AMI Meeting Corpus "
        "(CC BY 4.0).");
}

// Moves the selection to the engine matching the given transcription choice. With no match, or one
// that isn't offered here, the present selection stays. The caller's choice is only read, so
// comparing engines later does not alter it.
void HelpSettingsFacade::presetEngine(const ModelChoice& transcription) {
    const std::optional<SpeechBenchmarkEngine> engine = engineFor(transcription);
    if (!engine || std::ranges::find(offered_, *engine) == offered_.end() || *engine == engine_) return;
    engine_ = *engine;
    emit changed();
}

void HelpSettingsFacade::revealLogs() { actions_.revealLogs(); }

void HelpSettingsFacade::restartWelcome() {
    // Tested again at the call, because a meeting may have become active since QML last read the
    // property.
    if (canRestartWelcome()) actions_.restartWelcome();
}

void HelpSettingsFacade::openDemo() { actions_.openDemo(); }

void HelpSettingsFacade::run() {
    // The guard holds for calls that don't go through an enabled button, so a second run cannot
    // start while one is marked as running.
    if (!canRun()) return;
    // The task belongs to this object's scope and nothing is awaited here; the outcome arrives
    // through the observed values.
    tasks_.spawn(benchmark_.runSpeechBenchmark(sample_, engine_));
}

}  // namespace nolt
