// What the meeting detail pane works through, over AppModelParts and a main window state: the
// app model's saved-audio, evidence, file, brief and title operations, the player of linked
// material moments, and a player that plays nothing. File panels answer with `chosenFiles`;
// the clipboard, the copied recap, opened files and reported passages are recorded. Shared by
// the detail pane's GoogleTest fixture and by the views' TestApp.
//
// Header-only; one thread (the caller's), which owns the loop.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/detail/MeetingDetailServices.h"
#include "app/pipeline/ClipExporter.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "support/app/AppModelParts.h"

namespace nolt::test {

class DetailParts {
    // First: the members below use them.
    AppModelParts& parts_;
    MainWindowState& window_;

public:
    class NoClips final : public ClipExporter {
    public:
        std::string suggestedFileName(std::string_view title, double) const override {
            return std::string(title) + ".m4a";
        }
        Task<std::expected<void, std::string>> exportClip(std::filesystem::path, double, double, double,
                                                          std::filesystem::path) override {
            co_return std::expected<void, std::string>();
        }
    };

    // `parts` must be open and outlive these; `window` too.
    DetailParts(AppModelParts& parts, MainWindowState& window) : parts_(parts), window_(window) {
        MeetingStore& store = *parts.store;
        FileSystem& files = parts.services.posix;
        MainLoop& loop = parts.loop;
        auto alert = [this](std::string text) { alerts.push_back(std::move(text)); };
        savedAudio = std::make_unique<SavedAudioActions>(
            SavedAudioActions::Services{.store = store, .files = files, .playback = playback, .groups = {}, .alert = alert});
        evidence = std::make_unique<EvidenceActions>(EvidenceActions::Services{
            .loop = loop,
            .store = store,
            .files = files,
            .clock = loop.clock(),
            .playback = playback,
            .clips = clips,
            .choose = [](FilePanelRequest) -> Task<std::optional<std::filesystem::path>> { co_return std::nullopt; },
            .alert = alert});
        meetingFiles = std::make_unique<MeetingFiles>(MeetingFiles::Services{
            .loop = loop,
            .workers = parts.services.workers,
            .store = store,
            .files = files,
            .clock = loop.clock(),
            .chooseFolder = [](FilePanelRequest) -> Task<std::optional<std::filesystem::path>> { co_return std::nullopt; },
            .chooseFiles = [this](FilePanelRequest) -> Task<std::vector<std::filesystem::path>> { co_return chosenFiles; },
            .extract = [](std::filesystem::path) -> Task<MeetingFiles::MaterialText> { co_return {}; },
            .openFile =
                [this](const std::filesystem::path& file) {
                    opened.push_back(file);
                    return true;
                },
            .alert = alert});
        briefs = std::make_unique<MeetingBriefActions>(MeetingBriefActions::Services{
            .store = store,
            .hasSavedAudio = [](const Meeting&, const TranscriptSegment&) { return true; },
            .nudgedEvent = [](std::string_view, const std::optional<CalendarEvent>& event) { return event; },
            .raise = [] {},
            .complete = {},
            .alert = alert});
        titles = std::make_unique<RecordingTitleRequest>(RecordingTitleRequest::Services{
            .store = store,
            .occupied = [] { return false; },
            .setBusy = [](std::optional<UUID>) {},
            .suggest = [](UUID, ModelChoice) -> Task<bool> { co_return false; },
            .hasDefaultTitle = [](const Meeting&) { return false; },
            .alert = alert});
        moments = std::make_unique<AttachmentMomentPlayback>(
            AttachmentMomentPlayback::Services{.store = store, .files = files, .playback = playback, .alert = alert});
    }

    // Transcribes `part` of meeting `id` as these passages, 3 seconds each, 4 seconds apart.
    void addPassages(const UUID& id, const AudioArtifact& part, const std::vector<std::string>& texts) {
        parts_.change(id, [&](Meeting& meeting) {
            meeting.transcribedArtifactIDs.push_back(part.id);
            double at = 0;
            for (const std::string& text : texts) {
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
    }

    MeetingDetailServices services() {
        return MeetingDetailServices{
            .loop = parts_.loop,
            .model = *parts_.model,
            .store = *parts_.store,
            .window = window_,
            .files = parts_.services.posix,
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
        };
    }

    PlayerLog playerLog;
    FakeAudioPlayer player{playerLog};
    SavedAudioPlayback playback{parts_.loop, player};
    NoClips clips;
    std::unique_ptr<SavedAudioActions> savedAudio;
    std::unique_ptr<EvidenceActions> evidence;
    std::unique_ptr<MeetingFiles> meetingFiles;
    std::unique_ptr<MeetingBriefActions> briefs;
    std::unique_ptr<RecordingTitleRequest> titles;
    std::unique_ptr<AttachmentMomentPlayback> moments;
    std::vector<std::filesystem::path> chosenFiles;
    std::vector<std::filesystem::path> opened;
    std::vector<std::string> copied;
    std::vector<UUID> recaps;
    std::vector<std::pair<PassageProblem, UUID>> issues;
    std::vector<std::string> alerts;
};

}  // namespace nolt::test
