// The main window's rules over the real app model and meeting store in a scratch library, on
// virtual time: the window state, the store's search service, the pending passage focus and
// preparation event other windows post, and file panels that answer with `panelAnswer`.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/library/MainWindow.h"
#include "app/pipeline/AppModelFixture.h"
#include "support/MeetingFileWriter.h"
#include "support/app/FakeFileQuestions.h"
#include "support/app/FakeNoteAudio.h"

namespace nolt::test {

class LibraryFixture : public AppModelFixture {
public:
    void SetUp() override {
        AppModelFixture::SetUp();
        if (HasFatalFailure()) return;
        makeWindow();
    }
    void TearDown() override {
        window.reset();
        search.reset();
    }

    void makeWindow() {
        window.reset();
        search = std::make_unique<LibrarySearchService>(loop, root, services.files, store->meetings(),
                                                        [this] { return store->folders().get(); });
        window = std::make_unique<MainWindow>(MainWindow::Services{.loop = loop,
                                                                   .store = *store,
                                                                   .model = *model,
                                                                   .state = state,
                                                                   .search = *search,
                                                                   .recordingDefaults = recordingDefaults,
                                                                   .passageFocus = passageFocus,
                                                                   .preparationEvent = preparationEvent,
                                                                   .playback = playback,
                                                                   .evidence = evidence,
                                                                   .deletions = deletions,
                                                                   .panels = fileQuestions});
    }

    // A meeting made by the library's writer at `created` seconds, then loaded by the store.
    UUID add(const std::string& title, double created, const std::function<void(Meeting&)>& edit = {}) {
        Meeting meeting{Timestamp(created)};
        meeting.title = title;
        if (edit) edit(meeting);
        EXPECT_TRUE(store->insertImported(meeting, false));
        return meeting.id;
    }

    MainWindowState state;
    std::unique_ptr<LibrarySearchService> search;
    Published<std::optional<PassageFocus>> passageFocus;
    Published<std::optional<CalendarEvent>> preparationEvent;
    FakeFileQuestions fileQuestions;
    std::vector<FilePanelRequest>& panels = fileQuestions.asked;
    std::optional<std::filesystem::path>& panelAnswer = fileQuestions.chosen;
    // The recordings handed to the import center, with the meeting each is added to.
    std::vector<std::pair<std::filesystem::path, std::optional<UUID>>> imported() const {
        std::vector<std::pair<std::filesystem::path, std::optional<UUID>>> handed;
        for (const ImportCenter::Job& job : imports->jobs().get()) {
            if (job.plan) handed.emplace_back(job.plan->tracks.front().url, job.attachTo);
        }
        return handed;
    }
    FakeNotePlayback playback;
    FakeNoteEvidence evidence;
    RecordedDeletions deletions;
    std::unique_ptr<MainWindow> window;
};

}  // namespace nolt::test
