// What the meeting detail pane works through in tests, over AppModelParts and a main window
// state: the app's MeetingDetailParts over a player that plays nothing, a clip exporter that
// writes nothing and brief actions without a writer. File panels answer with `chosenFiles` (and
// nothing for one file or folder); the clipboard, the copied recap, opened files, alerts and
// the feedback window's openings are recorded. Shared by the detail pane's GoogleTest fixture and by the
// views' TestApp.
//
// Header-only; one thread (the caller's), which owns the loop.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/detail/MeetingDetailParts.h"
#include "app/pipeline/ClipExporter.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "support/app/AppModelParts.h"
#include "support/app/FakeFileQuestions.h"
#include "support/app/FixedSavedAudio.h"
#include "support/app/LibraryEdits.h"
#include "support/app/RecordedAlerts.h"

namespace nolt::test {

class DetailParts final : public MaterialReader,
                          public FileOpener,
                          public Clipboard,
                          public FeedbackOpener,
                          public MeetingExports,
                          public RecapCopier {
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
        briefs = std::make_unique<MeetingBriefActions>(MeetingBriefActions::Services{
            .store = *parts.store,
            .savedAudio = everySavedAudio,
            .nudgedEvent = [](std::string_view, const std::optional<CalendarEvent>& event) { return event; },
            .window = parts.raiser,
            .ai = parts.ai,
            .alert = recordedAlerts});
        retention = std::make_unique<AudioRetention>(AudioRetention::Services{.loop = parts.loop,
                                                                              .workers = parts.services.workers,
                                                                              .store = *parts.store,
                                                                              .files = parts.services.posix,
                                                                              .model = *parts.model,
                                                                              .prompts = parts.prompts,
                                                                              .alert = recordedAlerts});
        detail =
            std::make_unique<MeetingDetailParts>(MeetingDetailParts::Services{.loop = parts.loop,
                                                                              .workers = parts.services.workers,
                                                                              .store = *parts.store,
                                                                              .model = *parts.model,
                                                                              .window = window_,
                                                                              .files = parts.services.files,
                                                                              .playback = playback,
                                                                              .clips = clips,
                                                                              .briefs = *briefs,
                                                                              .retention = *retention,
                                                                              .fileWatch = *parts.fileWatch,
                                                                              .consentPreferences = consentPreferences,
                                                                              .deviceDefaults = parts.defaults,
                                                                              .panels = fileQuestions,
                                                                              .reader = *this,
                                                                              .opener = *this,
                                                                              .clipboard = *this,
                                                                              .feedback = *this,
                                                                              .alert = &recordedAlerts,
                                                                              .exports = this});
    }

    // Reads no text; opens every file; records the rest.
    Task<MaterialText> extract(std::filesystem::path) override { co_return {}; }
    bool openFile(const std::filesystem::path& file) override {
        opened.push_back(file);
        return true;
    }
    void copyText(const std::string& text) override { copied.push_back(text); }
    void openFeedback() override { ++feedbackOpened; }
    void exportMarkdown(const Meeting& meeting) override { markdownExports.push_back(meeting.id); }
    void exportFile(const Meeting& meeting, MeetingExportFormat format) override {
        fileExports.emplace_back(meeting.id, std::string(MeetingExportFormats::extension(format)));
    }
    void exportConfirmedNotes(const Meeting& meeting) override { fileExports.emplace_back(meeting.id, "package"); }
    void copyConfirmed(const Meeting& meeting) override { recaps.push_back(meeting.id); }

    // Transcribes `part` of meeting `id` as these passages, 3 seconds each, 4 seconds apart.
    void addPassages(const UUID& id, const AudioArtifact& part, const std::vector<std::string>& texts) {
        LibraryEdits::addPassages(*parts_.store, id, part, texts);
    }

    // The app's services, with the recap copy recorded.
    MeetingDetailServices services() {
        MeetingDetailServices services = detail->services();
        services.recap = this;
        return services;
    }

    // Longer than every passage the tests play.
    PlayerLog playerLog{.length = 600};
    FakeAudioPlayer player{playerLog};
    SavedAudioPlayback playback{parts_.loop, player};
    NoClips clips;
    FakeFileQuestions fileQuestions;
    std::vector<std::filesystem::path>& chosenFiles = fileQuestions.chosenFiles;
    std::vector<std::filesystem::path> opened;
    std::vector<std::string> copied;
    std::vector<UUID> recaps;
    std::vector<UUID> markdownExports;
    // The meeting and "pdf", "docx", "srt", "vtt" or "package".
    std::vector<std::pair<UUID, std::string>> fileExports;
    RecordedAlerts recordedAlerts;
    FixedSavedAudio everySavedAudio{true};
    std::vector<std::string>& alerts = recordedAlerts.shown;
    int feedbackOpened = 0;
    std::unique_ptr<MeetingBriefActions> briefs;
    std::unique_ptr<AudioRetention> retention;
    ConsentPreferencesStore consentPreferences{parts_.services.posix, parts_.root};
    std::unique_ptr<MeetingDetailParts> detail;
};

}  // namespace nolt::test
