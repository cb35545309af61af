// Asking for a recording's subject: when a request may start, which writers count as local,
// and when the person is told that no subject came.
#include "app/importcenter/ImportProcessingPolicy.h"
#include "app/pipeline/RecordingTitleRequest.h"

#include "PipelineStore.h"

namespace nolt {
namespace {

TEST(RecordingTitleWriters, OnlyWritersOnThisMachineCount) {
    // The provider alone does not settle it: an Ollama model whose name ends in "-cloud", in
    // whatever letter case, runs elsewhere and is refused.
    const std::pair<ModelChoice, bool> cases[] = {
        {ModelChoice(AIProvider::embeddedLlama, "tiny"), true},
        {ModelChoice(AIProvider::ollama, "llama3"), true},
        {ModelChoice(AIProvider::ollama, "gpt-oss:120b-CLOUD"), false},
        {ModelChoice(AIProvider::openAI, "gpt"), false},
        {ModelChoice(AIProvider::claudeSubscription, "sonnet"), false},
    };
    for (const auto& [choice, local] : cases) {
        EXPECT_EQ(ImportProcessingPolicy::allowsWriting(choice), local) << choice.model;
    }
}

class RecordingTitleRequestTest : public test::PipelineStore {
protected:
    void SetUp() override {
        PipelineStore::SetUp();
        title = std::make_unique<RecordingTitleRequest>(RecordingTitleRequest::Services{
            .store = *store,
            .occupied = [this] { return recording || busy.has_value(); },
            .setBusy = [this](std::optional<UUID> id) { busy = id; },
            .suggest = [this](UUID, ModelChoice) -> Task<bool> {
                ++asked;
                co_return suggested;
            },
            .hasDefaultTitle = [](const Meeting& m) { return m.title == "Recording 3"; },
            .alert = alert()});
        Meeting meeting(Timestamp(0));
        meeting.title = "Recording 3";
        id = add(std::move(meeting));
        chooseWriter(ModelChoice(AIProvider::embeddedLlama, "tiny"));
    }
    void chooseWriter(ModelChoice choice) {
        // The settings are replaced as a whole, so the current ones are copied first and only the
        // writer changes.
        AppSettings settings = store->settings().get();
        settings.device.writing = std::move(choice);
        store->setSettings(settings);
    }
    void run() {
        TaskScope scope(loop);
        scope.spawn(title->request(id));
        loop.runUntilIdle();
    }

    std::unique_ptr<RecordingTitleRequest> title;
    bool recording = false;
    std::optional<UUID> busy;
    bool suggested = false;
    int asked = 0;
    UUID id;
};

TEST_F(RecordingTitleRequestTest, ALocalWritersFailureIsToldOnceAndTheMeetingIsFreedAgain) {
    run();
    EXPECT_EQ(alerts, std::vector<std::string>{std::string(RecordingTitleRequest::notSuggested)});
    // The meeting must be released after a failure too, or the next request would find the app
    // occupied.
    EXPECT_FALSE(busy);
    suggested = true;
    alerts.clear();
    run();
    EXPECT_TRUE(alerts.empty());
}

TEST_F(RecordingTitleRequestTest, NoMessageForACloudWriterOrATitleThePersonChanged) {
    // `suggested` is still false, so the suggestion would fail here as well; only the kind of
    // writer explains the silence.
    chooseWriter(ModelChoice(AIProvider::openAI, "gpt"));
    run();
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(busy);
    chooseWriter(ModelChoice(AIProvider::ollama, "llama3"));
    store->modify(
        id, [](Meeting& m) { m.title = "Budget review"; }, MeetingStore::SaveTiming::immediate);
    run();
    EXPECT_TRUE(alerts.empty());
}

TEST_F(RecordingTitleRequestTest, ARequestDuringRecordingOrOtherWorkDoesNothing) {
    recording = true;
    run();
    const UUID other = UUID::random();
    // Switched off so that the second run is stopped by `busy` alone.
    recording = false;
    busy = other;
    run();
    EXPECT_EQ(asked, 0);
    // A request that did not start must not clear the mark that belongs to other work.
    EXPECT_EQ(busy, other);
    EXPECT_TRUE(alerts.empty());
}

}  // namespace
}  // namespace nolt
