#include "DetailTestControl.h"

#include <QImage>
#include <QJSEngine>

#include "TestApp.h"

namespace nolt::test {

namespace {

DetailTestControl* control = nullptr;

TestApp& app() { return *TestApp::running(); }

}  // namespace

DetailTestControl* DetailTestControl::create(QQmlEngine*, QJSEngine*) {
    if (!control) control = new DetailTestControl;
    QJSEngine::setObjectOwnership(control, QJSEngine::CppOwnership);
    return control;
}

void DetailTestControl::endWork() {
    AppModelParts& parts = app().parts;
    AppModel& model = *parts.model;
    model.busyID.set(std::nullopt);
    if (model.activeID.get()) {
        TaskScope scope(parts.loop);
        scope.spawn(model.stop(RecordingStopIntent::discard, false));
        parts.loop.runUntil([&] { return !model.activeID.get() && !model.stoppingID.get(); }, 30);
    }
    parts.loop.runUntilIdle();
}

QString DetailTestControl::meeting(const QString& state) {
    endWork();
    AppModelParts& parts = app().parts;
    AppModel& model = *parts.model;
    // Only a handed-off meeting is shown with a local speech engine.
    AppSettings settings = parts.store->settings().get();
    const bool handedOff = state == QLatin1String("handedOff");
    settings.device.transcription =
        handedOff ? ModelChoice(AIProvider::whisper, "v3") : DevicePreferences::defaultTranscription();
    if (settings != parts.store->settings().get()) parts.store->setSettings(settings);
    const UUID id = parts.newMeeting();
    parts.change(id, [&](Meeting& meeting) { meeting.title = "Design review"; });
    if (state == QLatin1String("recording")) {
        parts.change(id, [&](Meeting& meeting) { meeting.roughNotes = "Agenda: budget, launch date"; });
        parts.rememberCurrentChoice();
        model.requestStart(id);
        parts.loop.runUntil([&] { return model.activeID.get() == id; }, 30);
        parts.audioSystem.routeNow.output = {"headphones", "Headphones"};
        // Nothing arrives: after the grace period both tracks are not arriving.
        for (int second = 0; second < 12; ++second) parts.loop.advance(1);
    } else if (state == QLatin1String("processing")) {
        const AudioArtifact part = parts.addRecording(id, AudioArtifact::Source::microphone, 0.2f);
        app().detail->addPassages(id, part, {"Welcome, everyone.", "Let's look at the budget."});
        model.busyID.set(id);
    } else if (state == QLatin1String("ready")) {
        const AudioArtifact part = parts.addRecording(id, AudioArtifact::Source::microphone, 0.2f);
        app().detail->addPassages(id, part,
                    {"Welcome, everyone.", "The budget is tight this quarter.", "We ship on Friday.",
                     "Ana will send the slides.", "Thanks, that's all."});
        parts.change(id, [](Meeting& meeting) {
            meeting.state = Meeting::State::ready;
            meeting.roughNotes = "Budget, launch";
            meeting.enhancedNotes = "## Decisions\n- Ship on Friday.\n\n## Actions\n- Ana sends the slides.";
        });
    } else if (state == QLatin1String("failed")) {
        parts.change(id, [](Meeting& meeting) {
            meeting.state = Meeting::State::failed;
            meeting.roughNotes = "Budget";
            meeting.error = "The writer could not be reached. Check your connection and try again.";
        });
    } else if (state == QLatin1String("materials")) {
        const Meeting& stored = *parts.store->meeting(id);
        MeetingAttachment image;
        image.displayName = "Whiteboard.png";
        image.relativePath = "attachments/whiteboard.png";
        image.caption = "The plan after the break";
        MeetingAttachment pdf;
        pdf.displayName = "Plan.pdf";
        pdf.relativePath = "attachments/plan.pdf";
        pdf.extractedText = "Launch plan";
        const std::filesystem::path imageFile = *parts.store->repository().attachmentURL(stored, image);
        std::filesystem::create_directories(imageFile.parent_path());
        QImage picture(240, 160, QImage::Format_RGB32);
        picture.fill(QColor("#3a7bd5"));
        for (int x = 0; x < 240; ++x)
            for (int y = 60; y < 100; ++y) picture.setPixel(x, y, qRgb(250, 200, 40));
        picture.save(QString::fromStdString(imageFile.string()), "PNG");
        image.byteCount = static_cast<std::int64_t>(std::filesystem::file_size(imageFile));
        writeFile(*parts.store->repository().attachmentURL(stored, pdf), "%PDF-1.4");
        pdf.byteCount = 8;
        const AudioArtifact part = parts.addRecording(id, AudioArtifact::Source::microphone, 0.2f);
        parts.change(id, [&](Meeting& meeting) {
            meeting.audio[0].durationSeconds = 120;
            meeting.attachments = {image, pdf};
        });
        app().detail->addPassages(id, part, {"Here is the whiteboard."});
    } else if (handedOff) {
        const AudioArtifact part = parts.addRecording(id, AudioArtifact::Source::microphone, 0.2f);
        app().detail->addPassages(id, part, {"Welcome, everyone.", "We ship on Friday."});
        parts.change(id, [&](Meeting& meeting) {
            meeting.state = Meeting::State::ready;
            meeting.audio[0].durationSeconds = 60;
            meeting.enhancedNotes = "## Decisions\n- Ship on Friday.";
            RecorderCaptureOrigin origin;
            origin.deviceKind = "phone";
            origin.deviceName = "Ana's phone";
            origin.timingEstimated = true;
            meeting.recorderCapture = origin;
            ConsentRecord consent;
            consent.status = ConsentRecord::Status::participantObjected;
            consent.markers = {ConsentMarker(parts.loop.clock().now(), 4.0)};
            meeting.consent = consent;
            meeting.transcriptionLanguage = TranscriptionLanguage::code("de");
            AIUsageRecord call = AIUsageRecord::make(parts.loop.clock().now(), AIUsageRecord::Kind::writing,
                                                     ModelChoice(AIProvider::openAI, "gpt-5"));
            call.estimatedCostUSD = 0.42;
            meeting.aiUsage = {call};
        });
    }
    parts.loop.runUntilIdle();
    return QString::fromStdString(id.text());
}

QString DetailTestControl::passageID(const QString& meetingID, int index) const {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    const Meeting* meeting = id ? app().parts.store->meeting(*id) : nullptr;
    if (!meeting || index < 0 || static_cast<std::size_t>(index) >= meeting->transcriptSegments.size()) return {};
    return QString::fromStdString(meeting->transcriptSegments[static_cast<std::size_t>(index)].id.text());
}

QString DetailTestControl::roughNotes(const QString& meetingID) const {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    const Meeting* meeting = id ? app().parts.store->meeting(*id) : nullptr;
    return meeting ? QString::fromStdString(meeting->roughNotes) : QString();
}

QString DetailTestControl::caption(const QString& meetingID) const {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    const Meeting* meeting = id ? app().parts.store->meeting(*id) : nullptr;
    if (!meeting || meeting->attachments.empty() || !meeting->attachments[0].caption) return QStringLiteral("(none)");
    return QString::fromStdString(*meeting->attachments[0].caption);
}

int DetailTestControl::count(const QString& what) const {
    const DetailParts& detail = *app().detail;
    if (what == QLatin1String("copied")) return static_cast<int>(detail.copied.size());
    if (what == QLatin1String("issues")) {
        std::size_t marked = 0;
        for (const Meeting& meeting : app().parts.store->meetings().get()) marked += meeting.passageIssues.size();
        return static_cast<int>(marked);
    }
    if (what == QLatin1String("opened")) return static_cast<int>(detail.opened.size());
    if (what == QLatin1String("alerts")) return static_cast<int>(detail.alerts.size());
    qWarning("DetailTestControl.count: nothing is counted as %s", qPrintable(what));
    return -1;
}

bool DetailTestControl::asked(const QString& sheet) const {
    const MainWindowState& window = app().window;
    if (sheet == QLatin1String("repair")) return window.repairSegmentID.get().has_value();
    if (sheet == QLatin1String("importer")) return window.showingImporter.get();
    if (sheet == QLatin1String("delete")) return window.showDelete.get();
    if (sheet == QLatin1String("questions")) return window.showQuestions.get();
    qWarning("DetailTestControl.asked: no sheet is called %s", qPrintable(sheet));
    return false;
}

}  // namespace nolt::test
