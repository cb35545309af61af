// The ask model over the app model's fixture: a real meeting store in a scratch library, the
// real ask engine and library index over its files, the app model's written answer through an
// instant fake AI, virtual time. The library holds a launch meeting with a decision and a
// pricing meeting; the writer is a local Ollama model unless a test picks another.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "app/ask/LibraryAskModel.h"
#include "app/ask/WrittenLibraryAnswer.h"
#include "app/pipeline/AppModelFixture.h"
#include "support/app/FakeAnswerPlayback.h"

namespace nolt::test {

class LibraryAskModelFixture : public AppModelFixture {
protected:
    void SetUp() override {
        AppModelFixture::SetUp();
        launch = newMeeting();
        change(launch, [](Meeting& m) {
            m.title = "Launch review";
            m.enhancedNotes = "## Decisions\n- The launch moves to Friday.\n";
            m.roughNotes = "Launch on Friday, pricing later.";
        });
        pricing = newMeeting();
        change(pricing, [](Meeting& m) {
            m.title = "Pricing call";
            m.enhancedNotes = "## Action Items\n- Maya drafts the launch pricing page.\n";
        });
        writeWith(ModelChoice(AIProvider::ollama, "llama3.2"));
        make();
    }

    // A search still on the store's one worker reads the library's files: let it end first.
    void TearDown() override {
        ask.reset();
        drainWorkers();
    }
    // Waits until what the store's one worker was given (a search, the index kept in step in
    // "local") has ended.
    void drainWorkers() {
        std::atomic<bool> drained = false;
        services.workers.submit([&drained] { drained = true; });
        while (!drained) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Without a writer, the app model's written answer.
    void make(LibraryAnswerWriter* writer = nullptr) {
        ask.reset();
        written = std::make_unique<WrittenLibraryAnswer>(*model);
        ask = std::make_unique<LibraryAskModel>(LibraryAskModel::Services{.loop = loop,
                                                                          .workers = services.workers,
                                                                          .store = *store,
                                                                          .files = services.files,
                                                                          .passageFocus = focus,
                                                                          .writer = writer ? *writer : *written,
                                                                          .audio = audio,
                                                                          .engine = nullptr});
    }
    void writeWith(ModelChoice choice) {
        settings([&](AppSettings& s) { s.device.writing = choice; });
    }
    using Kind = LibraryAskModel::WrittenState::Kind;
    Kind kind() const { return ask->written.get().kind; }
    // Runs the written request, and what it starts, until it has published an end state.
    void request() {
        run(ask->requestWrittenAnswer());
        loop.runUntilIdle();
    }
    void settleSearch() {
        settle([&] { return !ask->searching.get() && (ask->instant.get() || ask->instantError.get()); });
    }

    UUID launch;
    UUID pricing;
    Published<std::optional<PassageFocus>> focus;
    FakeAnswerPlayback audio;
    std::unique_ptr<WrittenLibraryAnswer> written;
    std::unique_ptr<LibraryAskModel> ask;
};

}  // namespace nolt::test
