// The meeting detail pane's presenter and actions over the real app model in a scratch library,
// on virtual time, with the app model's saved-audio, evidence, file, brief and title operations
// and a player that plays nothing. File panels answer with what the test sets; the clipboard,
// the recap and the feedback hook are recorded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/detail/MeetingDetailActions.h"
#include "app/detail/MeetingDetailPresenter.h"
#include "app/pipeline/AppModelFixture.h"
#include "app/pipeline/ClipExporter.h"
#include "app/pipeline/FakeAudioPlayer.h"

namespace nolt::test {

class NoClips final : public ClipExporter {
public:
    std::string suggestedFileName(std::string_view title, double) const override { return std::string(title) + ".m4a"; }
    Task<std::expected<void, std::string>> exportClip(std::filesystem::path, double, double, double,
                                                      std::filesystem::path) override {
        co_return std::expected<void, std::string>();
    }
};

class DetailFixture : public AppModelFixture {
public:
    void SetUp() override {
        AppModelFixture::SetUp();
        savedAudio = std::make_unique<SavedAudioActions>(SavedAudioActions::Services{
            .store = *store, .files = services.posix, .playback = playback, .groups = {}, .alert = alert()});
        evidence = std::make_unique<EvidenceActions>(EvidenceActions::Services{
            .loop = loop,
            .store = *store,
            .files = services.posix,
            .clock = loop.clock(),
            .playback = playback,
            .clips = clips,
            .choose = [](FilePanelRequest) -> Task<std::optional<std::filesystem::path>> { co_return std::nullopt; },
            .alert = alert()});
        meetingFiles = std::make_unique<MeetingFiles>(MeetingFiles::Services{
            .loop = loop,
            .workers = services.workers,
            .store = *store,
            .files = services.posix,
            .clock = loop.clock(),
            .chooseFolder = [](FilePanelRequest) -> Task<std::optional<std::filesystem::path>> { co_return std::nullopt; },
            .chooseFiles = [this](FilePanelRequest) -> Task<std::vector<std::filesystem::path>> { co_return chosenFiles; },
            .extract = [](std::filesystem::path) -> Task<MeetingFiles::MaterialText> { co_return {}; },
            .openFile = [this](const std::filesystem::path& file) {
                opened.push_back(file);
                return true;
            },
            .alert = alert()});
        briefs = std::make_unique<MeetingBriefActions>(MeetingBriefActions::Services{
            .store = *store,
            .hasSavedAudio = [](const Meeting&, const TranscriptSegment&) { return true; },
            .nudgedEvent = [](std::string_view, const std::optional<CalendarEvent>& event) { return event; },
            .raise = [] {},
            .complete = {},
            .alert = alert()});
        titles = std::make_unique<RecordingTitleRequest>(RecordingTitleRequest::Services{
            .store = *store,
            .occupied = [] { return false; },
            .setBusy = [](std::optional<UUID>) {},
            .suggest = [](UUID, ModelChoice) -> Task<bool> { co_return false; },
            .hasDefaultTitle = [](const Meeting&) { return false; },
            .alert = alert()});
        moments = std::make_unique<AttachmentMomentPlayback>(AttachmentMomentPlayback::Services{
            .store = *store, .files = services.posix, .playback = playback, .alert = alert()});
        detailServices = std::make_unique<MeetingDetailServices>(MeetingDetailServices{
            .loop = loop,
            .model = *model,
            .store = *store,
            .window = window,
            .files = services.posix,
            .savedAudio = *savedAudio,
            .playback = playback,
            .evidence = *evidence,
            .meetingFiles = *meetingFiles,
            .briefs = *briefs,
            .titles = *titles,
            .moments = *moments,
            .copyText = [this](std::string text) { copied.push_back(std::move(text)); },
            .recordingGroups = {},
            .displayTitle = {},
            .hasDefaultTitle = {},
            .copyRecap = [this](const Meeting& meeting) { recaps.push_back(meeting.id); },
            .exportMarkdown = {},
            .markPassageIssue = [this](PassageProblem problem, const TranscriptSegment& passage,
                                       const UUID&) { issues.emplace_back(problem, passage.id); },
        });
        actions = std::make_unique<MeetingDetailActions>(*detailServices);
        presenter = std::make_unique<MeetingDetailPresenter>(*detailServices, dates);
    }

    void TearDown() override {
        presenter.reset();
        actions.reset();
    }

    std::function<void(std::string)> alert() {
        return [this](std::string text) { alerts.push_back(std::move(text)); };
    }

    MeetingDetailPresenter::View view(const UUID& id) {
        std::optional<MeetingDetailPresenter::View> shown = presenter->present(id);
        EXPECT_TRUE(shown);
        return shown ? std::move(*shown) : MeetingDetailPresenter::View{};
    }

    // A meeting with a transcribed microphone recording whose file is there.
    UUID transcribedMeeting(const std::vector<std::string>& passages) {
        const UUID id = newMeeting();
        const AudioArtifact part = addRecording(id, Source::microphone, 0.2f);
        change(id, [&](Meeting& meeting) {
            meeting.transcribedArtifactIDs.push_back(part.id);
            double at = 0;
            for (const std::string& text : passages) {
                TranscriptSegment passage;
                passage.audioArtifactID = part.id;
                passage.source = part.source;
                passage.startSeconds = at;
                passage.endSeconds = at + 3;
                passage.text = text;
                meeting.transcriptSegments.push_back(passage);
                meeting.generatedTranscript += text + "\n";
                at += 4;
            }
        });
        return id;
    }

    MainWindowState window;
    PlayerLog playerLog;
    FakeAudioPlayer player{playerLog};
    SavedAudioPlayback playback{loop, player};
    NoClips clips;
    DateFormatter dates{"en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened,
                        TimeZone::utc()};
    std::unique_ptr<SavedAudioActions> savedAudio;
    std::unique_ptr<EvidenceActions> evidence;
    std::unique_ptr<MeetingFiles> meetingFiles;
    std::unique_ptr<MeetingBriefActions> briefs;
    std::unique_ptr<RecordingTitleRequest> titles;
    std::unique_ptr<AttachmentMomentPlayback> moments;
    std::unique_ptr<MeetingDetailServices> detailServices;
    std::unique_ptr<MeetingDetailActions> actions;
    std::unique_ptr<MeetingDetailPresenter> presenter;
    std::vector<std::filesystem::path> chosenFiles;
    std::vector<std::filesystem::path> opened;
    std::vector<std::string> copied;
    std::vector<UUID> recaps;
    std::vector<std::pair<PassageProblem, UUID>> issues;
    std::vector<std::string> alerts;
};

}  // namespace nolt::test
