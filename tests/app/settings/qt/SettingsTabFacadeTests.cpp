// The faces of the Recording and Help tabs and the window's tab list over the real store and app
// model: an engine change sets that engine's model and rows, the vocabulary typed reaches the
// save's check, a price typed in the person's locale; the comparison's engine preset, its run without samples and while
// recording; the tabs shown once the backup row and the desktop search switch are given, and that switch.
#include <QCoreApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "app/settings/SettingsDraft.h"
#include "app/settings/SettingsSave.h"
#include "app/settings/qt/HelpSettingsFacade.h"
#include "app/settings/qt/RecordingSettingsFacade.h"
#include "app/settings/qt/SettingsFacade.h"
#include "app/speech/SpeechBenchmark.h"
#include "support/app/AppModelParts.h"
#include "support/app/FakeMeetingWork.h"
#include "support/app/FakeShellSettingsRows.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Drives the settings faces through the setters and properties a tab would use, then checks the
// text they give back and the state behind them. init builds new parts for each test: the store
// opens first, a draft is made over it, and the recording face writes into that draft. Only a save
// carries an edit from the draft to the store, so tests read draft() for what was typed and the
// store for what was kept. Help faces are made by the tests that need one, over the shared
// benchmark and app model.
class SettingsTabFacadeTests : public QObject {
    Q_OBJECT

private:
    // Turns the app's loop and Qt's event queue alternately, because work finished on one can post
    // to the other. Five rounds are a fixed bound, not a wait for a condition, so a longer chain
    // of hand-overs may still be unfinished on return.
    void settle() {
        for (int round = 0; round < 5; ++round) {
            parts_->loop.runUntilIdle();
            QCoreApplication::processEvents();
        }
    }
    RecordingSettingsFacade& recording() { return *recording_; }
    // Looks the value up on each call, so a check placed after a setter sees what that setter
    // wrote.
    const AppSettings& draft() const { return draft_->draft().get(); }
    // Counts the welcome's restarts; the other rows do nothing here.
    struct CountedHelpActions final : HelpActions {
        // Qt Test runs all the slots on one object and init does not touch this count, so it
        // carries over from test to test until a test sets it to zero.
        int restarts = 0;
        void revealLogs() override {}
        void restartWelcome() override { ++restarts; }
        void openDemo() override {}
    };
    // The face is built over the loop, benchmark and model that cleanup resets. Tests hold it in a
    // local, which ends before cleanup runs.
    std::unique_ptr<HelpSettingsFacade> makeHelp() {
        return std::make_unique<HelpSettingsFacade>(parts_->loop, *benchmark_, *parts_->model, helpActions_);
    }

    CountedHelpActions helpActions_;

    // The draft, the recording face and the benchmark are built over these parts, so they must be
    // made after them and let go before them.
    std::unique_ptr<test::AppModelParts> parts_;
    std::unique_ptr<SettingsDraft> draft_;
    std::unique_ptr<RecordingSettingsFacade> recording_;
    // Declared before the benchmark that is handed it, so that on destruction, which goes in
    // reverse order, it outlives the benchmark.
    FakeMeetingWork meetingWork_;
    std::unique_ptr<SpeechBenchmark> benchmark_;

private slots:
    // A failed QVERIFY returns from init and Qt Test then skips the test slot, so no test runs
    // with the pointers below still null.
    void init() {
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        draft_ = std::make_unique<SettingsDraft>(*parts_->store);
        recording_ = std::make_unique<RecordingSettingsFacade>(*draft_, QStringLiteral("en_US"));
        // A build without its sample recordings.
        benchmark_ = std::make_unique<SpeechBenchmark>(SpeechBenchmark::Services{.loop = parts_->loop,
                                                                                 .files = parts_->services.files,
                                                                                 .ai = parts_->ai,
                                                                                 .samples = {},
                                                                                 .meetingWork = meetingWork_});
        // Lets work posted while opening and building finish, so that each test starts from a
        // quiet loop.
        settle();
    }

    // The order matters: the face goes before the draft it writes into, and the draft and
    // benchmark go before the parts that own the store and the loop. The default locale belongs to
    // the whole process, so the German one set by the price test has to be replaced here or later
    // tests would read numbers with it.
    void cleanup() {
        recording_.reset();
        benchmark_.reset();
        draft_.reset();
        parts_.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Walks through three kinds of model row: none for the built-in engine, a text field holding a
    // model ID for Groq, and a list for whisper.cpp. The kind tells which of modelID and
    // whisperModels is the one to read.
    void anEngineChangeSetsItsModelAndItsRows() {
        const QStringList engines = recording().engines();
        QCOMPARE(engines.front(), QStringLiteral("PocketSphinx (on this computer, built in)"));
        QCOMPARE(recording().modelKind(), QString());
        QCOMPARE(recording().priced(), false);

        // The engine is found by its label, so the test does not depend on its place in the list.
        // A label that is not there gives -1.
        recording().setEngineIndex(static_cast<int>(engines.indexOf(QStringLiteral("Groq"))));
        QCOMPARE(recording().modelKind(), QStringLiteral("field"));
        QCOMPARE(recording().modelID(), QStringLiteral("whisper-large-v3-turbo"));
        QCOMPARE(recording().priced(), true);
        QVERIFY(recording().languages().isEmpty());

        recording().setEngineIndex(static_cast<int>(
            recording().engines().indexOf(QStringLiteral("whisper.cpp (on this computer, one-time download)"))));
        QCOMPARE(recording().modelKind(), QStringLiteral("whisper"));
        // No model index has been set yet: choosing the engine alone must replace Groq's model ID
        // with a whisper model, here v3.
        QCOMPARE(recording().whisperModels().at(recording().whisperModelIndex()),
                 QStringLiteral("Multilingual, most accurate (v3)"));
        QVERIFY(recording().languages().size() > 2);
        QCOMPARE(recording().priced(), false);
        // The list shows descriptive labels, while the draft keeps the short model ID: row 1 is
        // stored as "v2".
        recording().setWhisperModelIndex(1);
        QCOMPARE(draft().device.transcription.model, std::string("v2"));
        // Nothing is stored before the save.
        QVERIFY(parts_->store->settings().get().device.transcription.provider() != AIProvider::whisper);
    }

    void theVocabularyTypedIsWhatTheSaveChecks() {
        QString lines;
        // The bound is inclusive to go one over the limit: with a maximum of 100 it would type
        // "Term 0" to "Term 100", which is 101 terms. The numbers keep the terms distinct, so
        // merging duplicates could not bring them back under the limit.
        for (std::size_t at = 0; at <= SettingsSave::maximumVocabularyTerms; ++at)
            lines += QStringLiteral("Term %1\n").arg(at);
        recording().setVocabulary(lines);
        draft_->save();
        QCOMPARE(draft_->saveError().get(), std::optional<std::string>(SettingsSave::vocabularyMessage()));
        // The first refusal is cleared by hand, so the empty error below means that the second
        // save raised none, not that a save wipes an old message.
        draft_->clearSaveError();

        // Each line is one term. The space inside a name is kept, and the line break at the end
        // adds no empty third term.
        recording().setVocabulary(QStringLiteral("Ana Ruiz\nKubernetes\n"));
        draft_->save();
        QCOMPARE(draft_->saveError().get(), std::nullopt);
        QCOMPARE(parts_->store->settings().get().synced.vocabulary,
                 (std::vector<std::string>{"Ana Ruiz", "Kubernetes"}));
    }

    void aPriceIsReadInThePersonsLocaleAndShownBack() {
        // The face was built in init, before this change and with "en_US", so the price has to
        // follow the default locale at the time of the call for the comma to be read as a decimal
        // sign.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        recording().setEngineIndex(static_cast<int>(recording().engines().indexOf(QStringLiteral("OpenAI"))));
        recording().setPriceText(QStringLiteral("0,006"));
        // QCOMPARE compares doubles with a small relative tolerance, so the parsed value need not
        // match bit for bit.
        QCOMPARE(draft().device.transcriptionPrice.transcriptionPerMinute, 0.006);
        QCOMPARE(recording().priceText(), QStringLiteral("0,006"));
        // Text that is no number leaves the last good price in the draft instead of setting it to
        // zero.
        recording().setPriceText(QStringLiteral("not a price"));
        QCOMPARE(draft().device.transcriptionPrice.transcriptionPerMinute, 0.006);
    }

    void theComparisonStartsOnTheTranscriptionEngine_data() {
        // The provider travels as an int, a type Qt Test can store without registration, and the
        // test casts it back. The string literals in the rows become QString when streamed, which
        // matches the other two columns.
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("engine");
        QTest::newRow("PocketSphinx") << int(AIProvider::onDevice) << "auto"
                                      << "On-device (PocketSphinx)";
        QTest::newRow("whisper v3") << int(AIProvider::whisper) << "v3"
                                    << "Whisper v3 (multilingual)";
        QTest::newRow("whisper v2") << int(AIProvider::whisper) << "v2"
                                    << "Whisper v2 (English)";
        QTest::newRow("Ollama") << int(AIProvider::ollama) << "gemma4:e2b-it-qat"
                                << "Ollama (local, experimental)";
        QTest::newRow("a cloud engine keeps the first") << int(AIProvider::groq) << "whisper-large-v3-turbo"
                                                        << "On-device (PocketSphinx)";
    }
    // For whisper the model decides the entry, v3 or v2, while the Ollama label names no model.
    // Groq has no entry to move to, so the first one stays. The sample is the same for every row,
    // as the preset concerns the engine only.
    void theComparisonStartsOnTheTranscriptionEngine() {
        QFETCH(int, provider);
        QFETCH(QString, model);
        QFETCH(QString, engine);
        auto help = makeHelp();
        help->presetEngine(ModelChoice(static_cast<AIProvider::Value>(provider), model.toStdString()));
        QCOMPARE(help->engines().at(help->engineIndex()), engine);
        QCOMPARE(help->samples().at(help->sampleIndex()), QStringLiteral("Synthetic meeting (97 seconds)"));
    }

    // The stored built-in choice of a new library is the speech analyzer's, which runs PocketSphinx
    // here: coming back to it from whisper starts the comparison on PocketSphinx again.
    void theBuiltInChoiceStartsOnPocketSphinxAfterAnother() {
        auto help = makeHelp();
        // A new face already stands on PocketSphinx, so it is moved to whisper first; otherwise
        // the last check would pass even if the second preset did nothing.
        help->presetEngine(ModelChoice(AIProvider::whisper, "v3"));
        QCOMPARE(help->engines().at(help->engineIndex()), QStringLiteral("Whisper v3 (multilingual)"));
        help->presetEngine(ModelChoice(AIProvider::systemSpeechAnalyzer, "auto"));
        QCOMPARE(help->engines().at(help->engineIndex()), QStringLiteral("On-device (PocketSphinx)"));
    }
    void aRunWithoutSamplesSaysSoAndNoneStartsWhileRecording() {
        auto help = makeHelp();
        parts_->model->activeID.set(UUID::random());
        QVERIFY(!help->canRun());
        // Called although canRun is false, to show that run itself refuses and does not rely on a
        // disabled button.
        help->run();
        settle();
        QCOMPARE(help->result(), QString());
        parts_->model->activeID.set(std::nullopt);
        QVERIFY(help->canRun());
        // This run does start, finds the empty sample list given in init, and ends with the
        // message as its result, no transcript and the running flag down.
        help->run();
        settle();
        QCOMPARE(help->result(), QString::fromUtf8(SpeechBenchmark::speechSamplesMissing.data()));
        QCOMPARE(help->transcript(), QString());
        QVERIFY(!help->running());
    }

    void theWelcomeIsNotRestartedWhileRecording() {
        helpActions_.restarts = 0;
        // A reference rather than a copy, so that the comparisons below see later restarts. They
        // follow the calls directly, without turning the loop.
        const int& restarts = helpActions_.restarts;
        auto help = makeHelp();
        parts_->model->activeID.set(UUID::random());
        help->restartWelcome();
        QCOMPARE(restarts, 0);
        parts_->model->activeID.set(std::nullopt);
        help->restartWelcome();
        QCOMPARE(restarts, 1);
    }

    void theStorageAndAssistantTabsComeWithTheirSections() {
        FakeShellSettingsRows shell;
        // The tabs follow from which faces are given. The shell rows are left out here, so only
        // the recording tab is listed; giving them below adds the assistant tab after it.
        SettingsFacade without(SettingsFacade::Faces{.draft = draft_.get(), .recording = recording_.get()});
        QStringList names;
        for (const SettingsTabValue& tab : without.tabs()) names.push_back(tab.name);
        QCOMPARE(names, QStringList({QStringLiteral("recording")}));

        SettingsFacade settings(
            SettingsFacade::Faces{.draft = draft_.get(), .recording = recording_.get(), .shellRows = &shell});
        names.clear();
        for (const SettingsTabValue& tab : settings.tabs()) names.push_back(tab.name);
        QCOMPARE(names, QStringList({QStringLiteral("recording"), QStringLiteral("assistant")}));
        // The spy is connected before the setter runs, because it counts only signals sent after
        // its creation.
        QSignalSpy changes(&settings, &SettingsFacade::systemSearchChanged);
        QVERIFY(settings.systemSearch());
        settings.setSystemSearch(false);
        QVERIFY(!shell.searchEnabled);
        QCOMPARE(changes.count(), 1);
    }
};

NOLT_QT_TEST(SettingsTabFacadeTests)

#include "SettingsTabFacadeTests.moc"
