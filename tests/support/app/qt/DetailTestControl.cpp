/*
 * Stages meetings in the running test app for QML tests and reads back what the detail pane did,
 * working on the app's live store, model and virtual-time loop. A state is built by meeting(),
 * which first ends earlier work, then sets the transcription choice, creates a meeting and edits
 * it through the LibraryEdits wrappers below. The staging calls run the loop until idle where
 * signals have to settle, so QML sees the result on return. The readers look meetings up by
 * identifier text and answer with a neutral value when nothing matches. One control object and one
 * list of opened places serve the whole process, so countPlaces() has to be called before
 * "storage" is counted.
 */
#include "DetailTestControl.h"

#include <QImage>
#include <QJSEngine>

#include <algorithm>

#include "TestApp.h"
#include "app/library/MainWindowState.h"
#include "app/shell/AppServices.h"
#include "app/pipeline/AppModel.h"
#include "app/store/MeetingStore.h"
#include "core/notes/EvidenceReview.h"
#include "support/WaveFiles.h"
#include "support/app/FakePlaceOpener.h"
#include "support/app/FileLooks.h"
#include "support/app/LibraryEdits.h"

namespace nolt::test {

namespace {

// Null until create() first runs, then the same object for the rest of the process; nothing here
// deletes it.
DetailTestControl* control = nullptr;

// Dereferences without a check: a TestApp must be running before any method of the control is
// called.
TestApp& app() { return *TestApp::running(); }

// The Settings window's part: the places the alerts opened.
FakePlaceOpener places;

void change(const UUID& id, const std::function<void(Meeting&)>& edit) {
    LibraryEdits::change(app().store(), id, edit);
}

// A microphone recording of 24 s at a fifth of full scale, long enough for every passage.
AudioArtifact addRecording(const UUID& id) {
    // The edit returns a pair whose first member is the stored track; callers keep it, since
    // passages are attached to a track and not to the meeting alone.
    return LibraryEdits::addRecording(app().store(), id, AudioArtifact::Source::microphone, WaveFiles::level(24, 0.2f))
        .first;
}

void addPassages(const UUID& id, const AudioArtifact& part, const std::vector<std::string>& texts) {
    LibraryEdits::addPassages(app().store(), id, part, texts);
}

}  // namespace

// The QML engine calls this factory for the singleton. Ownership is set to C++ because an engine
// otherwise deletes the singleton when it goes, which would leave the static pointer dangling for
// the next engine, as each engine is handed the same object.
DetailTestControl* DetailTestControl::create(QQmlEngine*, QJSEngine*) {
    if (!control) control = new DetailTestControl;
    QJSEngine::setObjectOwnership(control, QJSEngine::CppOwnership);
    return control;
}

void DetailTestControl::queue(const QString& current, const QStringList& pending) {
    ImportProcessingQueue& queue = app().services().imports().processing();
    // Writes the queue's own signals directly, so the meetings look queued without any import
    // having been started.
    queue.currentID.set(UUID::parse(current.toStdString()));
    std::vector<UUID> waiting;
    for (const QString& id : pending) {
        // Text that is no identifier is dropped and the others keep their order: with a, "x", b
        // pending, the queue holds a, b.
        if (const std::optional<UUID> parsed = UUID::parse(id.toStdString())) waiting.push_back(*parsed);
    }
    queue.pendingIDs.set(std::move(waiting));
    app().loop().runUntilIdle();
}

// Leaves the model with nothing busy, queued or recording. The first three are plain values that
// can be cleared at once; a recording has to be stopped through the model, which takes turns of
// the loop.
void DetailTestControl::endWork() {
    ManualLoop& loop = app().loop();
    AppModel& model = app().model();
    model.busyID.set(std::nullopt);
    ImportProcessingQueue& processing = app().services().imports().processing();
    processing.currentID.set(std::nullopt);
    processing.pendingIDs.set({});
    if (model.activeID.get()) {
        // The scope holds the stop task, so it has to stand until the wait below is over.
        TaskScope scope(loop);
        scope.spawn(model.stop(RecordingStopIntent::discard, false));
        // Both identifiers must be empty: a recording that is no longer active may still be
        // stopping. The wait is bounded at 30 seconds of the loop and its outcome is not looked
        // at.
        loop.runUntil([&] { return !model.activeID.get() && !model.stoppingID.get(); }, 30);
    }
    loop.runUntilIdle();
}

// Takes a double because that is what a QML number is; a fraction is cut off, so 1536.7 reports
// 1536. Zero is a real report of a full volume, and only a number below zero turns the report off.
void DetailTestControl::reportFreeSpace(double bytes) {
    app().layers.files.reportAvailableSpace(
        bytes < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(bytes)));
}

// Each branch dresses the same freshly created meeting. A state no branch matches, as "draft",
// leaves it with its title alone.
QString DetailTestControl::meeting(const QString& state) {
    endWork();
    MeetingStore& store = app().store();
    AppModel& model = app().model();
    ManualLoop& loop = app().loop();
    // Only a handed-off meeting is shown with a local speech engine.
    AppSettings settings = store.settings().get();
    // Worked out on each call, so the local engine chosen for a handed-off meeting is put back to
    // the default by the next call for another state.
    const bool handedOff = state == QLatin1String("handedOff");
    settings.device.transcription =
        handedOff ? ModelChoice(AIProvider::whisper, "v3") : DevicePreferences::defaultTranscription();
    if (settings != store.settings().get()) store.setSettings(settings);
    const UUID id = store.create(MeetingCaptureMode::thisComputer).id;
    change(id, [&](Meeting& meeting) { meeting.title = "Design review"; });
    if (state == QLatin1String("recording")) {
        change(id, [&](Meeting& meeting) { meeting.roughNotes = "Agenda: budget, launch date"; });
        // The route and the recording choice are settled before the start is requested. The
        // request returns before recording runs, hence the wait for this meeting to become the
        // active one.
        model.refreshAudioRoute();
        model.rememberCurrentRecordingChoice(MeetingCaptureMode::thisComputer);
        model.requestStart(id);
        loop.runUntil([&] { return model.activeID.get() == id; }, 30);
        app().layers.sound->routeNow.output = {"headphones", "Headphones"};
        // Nothing arrives: after the grace period both tracks are not arriving.
        for (int second = 0; second < 12; ++second) loop.advance(1);
    } else if (state == QLatin1String("processing")) {
        const AudioArtifact part = addRecording(id);
        addPassages(id, part, {"Welcome, everyone.", "Let's look at the budget."});
        // Marked busy only once its track and passages are stored. No job stands behind the mark,
        // so it stays until endWork() clears it.
        model.busyID.set(id);
    } else if (state == QLatin1String("ready")) {
        // The order of these five passages matters to confirmNotes(), which links statements to
        // passages by position.
        const AudioArtifact part = addRecording(id);
        addPassages(id, part,
                    {"Welcome, everyone.", "The budget is tight this quarter.", "We ship on Friday.",
                     "Ana will send the slides.", "Thanks, that's all."});
        change(id, [](Meeting& meeting) {
            meeting.state = Meeting::State::ready;
            meeting.roughNotes = "Budget, launch";
            meeting.enhancedNotes = "## Decisions\n- Ship on Friday.\n\n## Actions\n- Ana sends the slides.";
        });
    } else if (state == QLatin1String("written")) {
        // Notes written on this computer by the local Ollama service: the footer names the
        // model, its tokens and the meeting's cost.
        const AudioArtifact microphone = addRecording(id);
        // The second track gets no passages; its return value is not needed.
        LibraryEdits::addRecording(store, id, AudioArtifact::Source::system, WaveFiles::level(24, 0.2f));
        addPassages(id, microphone, {"The launch moves to Friday."});
        change(id, [&](Meeting& meeting) {
            meeting.title = "Untitled meeting";
            meeting.state = Meeting::State::ready;
            meeting.roughNotes = "Launch moves to Friday";
            meeting.enhancedNotes = "## Decisions\n- The launch moves to Friday.";
            meeting.lastModel = ModelChoice(AIProvider::ollama, "gemma4:e2b-it-qat");
            meeting.inputTokens = 900;
            meeting.outputTokens = 40;
            meeting.aiUsage = {AIUsageRecord::make(loop.clock().now(), AIUsageRecord::Kind::writing,
                                                   ModelChoice(AIProvider::ollama, "gemma4:e2b-it-qat"))};
        });
    } else if (state == QLatin1String("twoTracks")) {
        // A call of a laptop's first hour: both sides recorded, long enough that its passages
        // need their list's whole height.
        const AudioArtifact microphone = addRecording(id);
        const AudioArtifact call =
            LibraryEdits::addRecording(store, id, AudioArtifact::Source::system, WaveFiles::level(24, 0.2f)).first;
        // Each side's twenty lines are collected apart because they are added to their own track,
        // forty passages in all.
        std::vector<std::string> mine;
        std::vector<std::string> theirs;
        for (int passage = 1; passage <= 20; ++passage) {
            mine.push_back("My point number " + std::to_string(passage) + " about the launch plan.");
            theirs.push_back("Their answer number " + std::to_string(passage) + " about the budget.");
        }
        addPassages(id, microphone, mine);
        addPassages(id, call, theirs);
        change(id, [](Meeting& meeting) {
            meeting.state = Meeting::State::ready;
            meeting.roughNotes = "Budget, launch";
            meeting.enhancedNotes = "## Decisions\n- Ship on Friday.\n\n## Actions\n- Ana sends the slides.";
        });
    } else if (state == QLatin1String("silentCall")) {
        // The microphone spoke; the call's track was transcribed and held no speech.
        const AudioArtifact microphone = addRecording(id);
        // A level of 0.0 makes a track of pure silence, as long as the microphone's.
        const AudioArtifact call =
            LibraryEdits::addRecording(store, id, AudioArtifact::Source::system, WaveFiles::level(24, 0.0f)).first;
        addPassages(id, microphone, {"Can you hear me?", "Hello?"});
        change(id, [&](Meeting& meeting) {
            meeting.state = Meeting::State::ready;
            // No passages are added for the call, so its identifier is listed by hand. Together
            // with the record marked noSpeech below, this tells a track that was transcribed and
            // found empty from one still waiting.
            meeting.transcribedArtifactIDs.push_back(call.id);
            meeting.transcriptionRecords.push_back(TranscriptionRecord{
                .audioArtifactID = microphone.id, .source = microphone.source, .text = "Can you hear me? Hello?"});
            meeting.transcriptionRecords.push_back(
                TranscriptionRecord{.audioArtifactID = call.id, .source = call.source, .noSpeech = true});
        });
    } else if (state == QLatin1String("failed")) {
        // Has no track and no passages: the pane gets only the rough notes and the error text.
        change(id, [](Meeting& meeting) {
            meeting.state = Meeting::State::failed;
            meeting.roughNotes = "Budget";
            meeting.error = "The writer could not be reached. Check your connection and try again.";
        });
    } else if (state == QLatin1String("materials")) {
        // Refers to the store's own meeting and is used just for the two file paths, before the
        // first edit below changes that meeting.
        const Meeting& stored = *store.meeting(id);
        MeetingAttachment image;
        image.displayName = "Whiteboard.png";
        image.relativePath = "attachments/whiteboard.png";
        image.caption = "The plan after the break";
        MeetingAttachment pdf;
        pdf.displayName = "Plan.pdf";
        pdf.relativePath = "attachments/plan.pdf";
        pdf.extractedText = "Launch plan";
        const std::filesystem::path imageFile = *store.repository().attachmentURL(stored, image);
        // QImage::save() does not create folders, so the attachment folder has to exist first.
        std::filesystem::create_directories(imageFile.parent_path());
        QImage picture(240, 160, QImage::Format_RGB32);
        picture.fill(QColor("#3a7bd5"));
        for (int x = 0; x < 240; ++x)
            for (int y = 60; y < 100; ++y) picture.setPixel(x, y, qRgb(250, 200, 40));
        picture.save(QString::fromStdString(imageFile.string()), "PNG");
        // Read from the disk after saving, since the size of the PNG depends on its encoder. The
        // PDF's text is fixed, "%PDF-1.4", and so is its count of 8.
        image.byteCount = static_cast<std::int64_t>(std::filesystem::file_size(imageFile));
        writeFile(*store.repository().attachmentURL(stored, pdf), "%PDF-1.4");
        pdf.byteCount = 8;
        const AudioArtifact part = addRecording(id);
        change(id, [&](Meeting& meeting) {
            // The track added just above is the meeting's first, so index 0 exists. Its stated
            // length becomes 120 s, though the wave holds 24 s.
            meeting.audio[0].durationSeconds = 120;
            meeting.attachments = {image, pdf};
        });
        addPassages(id, part, {"Here is the whiteboard."});
    } else if (state == QLatin1String("manyMaterials")) {
        // More materials than the box shows at once; their files were never copied.
        change(id, [](Meeting& meeting) {
            // Only the records are made, handout-1.pdf to handout-8.pdf, with no file written and
            // no byte count set.
            for (int n = 1; n <= 8; ++n) {
                MeetingAttachment material;
                material.displayName = "Handout " + std::to_string(n) + ".pdf";
                material.relativePath = "attachments/handout-" + std::to_string(n) + ".pdf";
                meeting.attachments.push_back(material);
            }
        });
    } else if (handedOff) {
        const AudioArtifact part = addRecording(id);
        addPassages(id, part, {"Welcome, everyone.", "We ship on Friday."});
        change(id, [&](Meeting& meeting) {
            meeting.state = Meeting::State::ready;
            // The length is stated as 60 s over the same 24 s wave.
            meeting.audio[0].durationSeconds = 60;
            meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
            RecorderCaptureOrigin origin;
            origin.deviceKind = "phone";
            origin.deviceName = "Ana's phone";
            origin.timingEstimated = true;
            meeting.recorderCapture = origin;
            ConsentRecord consent;
            consent.status = ConsentRecord::Status::participantObjected;
            consent.markers = {ConsentMarker(loop.clock().now(), 4.0)};
            meeting.consent = consent;
            meeting.transcriptionLanguage = TranscriptionLanguage::code("de");
            AIUsageRecord call = AIUsageRecord::make(loop.clock().now(), AIUsageRecord::Kind::writing,
                                                     ModelChoice(AIProvider::openAI, "gpt-5"));
            // Set by hand on the finished record, so the cost shown is known to the test whatever
            // the model's price.
            call.estimatedCostUSD = 0.42;
            meeting.aiUsage = {call};
        });
    }
    // Lets the edits' signals settle before the file look below, for each state alike.
    loop.runUntilIdle();
    // Its files known before it shows, as for a meeting shown before.
    lookAtFiles(loop, app().services().fileWatch(), id);
    return QString::fromStdString(id.text());
}

// Does nothing for text that is no identifier or for a meeting the store does not have.
void DetailTestControl::confirmNotes(const QString& meetingID) {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    if (!id || !app().store().meeting(*id)) return;
    const Timestamp now = app().loop().clock().now();
    change(*id, [&](Meeting& meeting) {
        // The "ready" meeting's decision and action are said by its third and fourth passages.
        const std::vector<EvidenceClaim> claims = EvidenceReview::claims(meeting.enhancedNotes);
        // Statement n goes with passage n + 2. In the "ready" meeting, statement 0 (ship on
        // Friday) meets passage 2 and statement 1 (the slides) passage 3. The second bound keeps
        // the index inside the transcript: with two passages or fewer, nothing is linked.
        for (std::size_t index = 0; index < claims.size() && index + 2 < meeting.transcriptSegments.size(); ++index) {
            meeting.evidenceLinks.push_back(
                EvidenceLink::make(claims[index].key, meeting.transcriptSegments[index + 2].id, now));
        }
        // Replaces the pins, while the links above are appended: a second call adds its links
        // again but still leaves one pin.
        if (meeting.transcriptSegments.size() > 1) meeting.pinnedSegmentIDs = {meeting.transcriptSegments[1].id};
    });
    app().loop().runUntilIdle();
}

// Counts from 0. An empty string stands for a bad identifier, an unknown meeting and an index
// outside the transcript.
QString DetailTestControl::passageID(const QString& meetingID, int index) const {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    const Meeting* meeting = id ? app().store().meeting(*id) : nullptr;
    if (!meeting || index < 0 || static_cast<std::size_t>(index) >= meeting->transcriptSegments.size()) return {};
    return QString::fromStdString(meeting->transcriptSegments[static_cast<std::size_t>(index)].id.text());
}

// An unknown meeting gives an empty string, which QML cannot tell from a meeting without notes.
QString DetailTestControl::roughNotes(const QString& meetingID) const {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    const Meeting* meeting = id ? app().store().meeting(*id) : nullptr;
    return meeting ? QString::fromStdString(meeting->roughNotes) : QString();
}

QString DetailTestControl::caption(const QString& meetingID) const {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    const Meeting* meeting = id ? app().store().meeting(*id) : nullptr;
    // Looks at the first material only, the whiteboard picture in "materials". A caption that is
    // present but empty comes back as an empty string, not as "(none)".
    if (!meeting || meeting->attachments.empty() || !meeting->attachments[0].caption) return QStringLiteral("(none)");
    return QString::fromStdString(*meeting->attachments[0].caption);
}

int DetailTestControl::count(const QString& what) const {
    const FakeDesktop& desktop = *app().layers.desktop;
    if (what == QLatin1String("copied")) return static_cast<int>(desktop.copied.size());
    if (what == QLatin1String("issues")) {
        // Summed afresh over the library's meetings at each call, so it falls again when an issue
        // is removed.
        std::size_t marked = 0;
        for (const Meeting& meeting : app().store().meetings().get()) marked += meeting.passageIssues.size();
        return static_cast<int>(marked);
    }
    if (what == QLatin1String("opened")) return static_cast<int>(desktop.opened.size());
    if (what == QLatin1String("alerts")) return app().alerts;
    if (what == QLatin1String("storage"))
        return static_cast<int>(std::ranges::count(places.opened, AppPlace::storageSettings));
    qWarning("DetailTestControl.count: nothing is counted as %s", qPrintable(what));
    // Below any real count, so a mistyped name cannot pass for zero.
    return -1;
}

void DetailTestControl::countPlaces(bool on) {
    // Emptied when switching on and when switching off, since the list outlives a single test:
    // "storage" counts from zero after either call.
    places.opened.clear();
    if (on) {
        app().model().places.set(places);
    } else {
        app().model().places.reset();
    }
}

// Reads the window's state and not the sheets themselves, so it answers even when no sheet is
// drawn. Repair has no flag of its own: it counts as asked while a passage is named for it.
bool DetailTestControl::asked(const QString& sheet) const {
    const MainWindowState& window = app().window();
    if (sheet == QLatin1String("repair")) return window.repairSegmentID.get().has_value();
    if (sheet == QLatin1String("importer")) return window.showingImporter.get();
    if (sheet == QLatin1String("delete")) return window.showDelete.get();
    if (sheet == QLatin1String("questions")) return window.showQuestions.get();
    qWarning("DetailTestControl.asked: no sheet is called %s", qPrintable(sheet));
    // The same answer as for a sheet not asked for; only the warning tells the two apart.
    return false;
}

}  // namespace nolt::test
