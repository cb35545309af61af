// The private setup panel's rules: the estimate, when the picker and the step list show, and
// the actions offered in each phase of the runner.
#include <gtest/gtest.h>

#include <cctype>

#include "app/aisetup/PrivateSetupPanel.h"

namespace nolt {
namespace {

using namespace PrivateSetupPanel;
using Phase = PrivateAISetupRunner::Phase;

PrivateSetupStep step(PrivateSetupStep::Kind::Case kind, PrivateSetupStep::State::Case state) {
    PrivateSetupStep made;
    made.kind.kind = kind;
    made.state.kind = state;
    return made;
}

std::vector<std::string> titles(const Actions& actions) {
    std::vector<std::string> list;
    for (const Button& button : actions.buttons) list.push_back(button.title);
    return list;
}

TEST(PrivateSetupPanel, TheEstimateAddsTheSpeechModelAndTheChosenWriter) {
    LocalAIPlan plan{.transcriptionDownloadGB = 0.47};
    LocalWriterOption writer{.id = "gemma", .downloadGB = 4.3};
    EXPECT_EQ(estimate(plan, writer), "Downloads about 5 GB. Use Wi-Fi.");
    EXPECT_EQ(estimate(plan, std::nullopt), "Downloads about 0.5 GB. Use Wi-Fi.");
    EXPECT_EQ(estimate(LocalAIPlan{}, std::nullopt), "Nothing large to download.");
    EXPECT_FALSE(selectable({.alreadyInstalled = false, .fitsOnDisk = false}));
    EXPECT_TRUE(selectable({.alreadyInstalled = true, .fitsOnDisk = false}));
}

// Counts the sizes a text gives ("5 GB", "0.5 GB").
std::size_t sizes(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(" GB"); at != std::string::npos; at = text.find(" GB", at + 1)) {
        if (at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]))) ++count;
    }
    return count;
}

TEST(PrivateSetupPanel, TheCardGivesOneSizeTheEstimate) {
    // Each memory tier's card, with nothing downloaded yet: the recommendation, the plan's
    // message and the estimate beside "Set up private AI".
    for (const double memory : {8.0, 16.0, 24.0, 32.0, 64.0}) {
        SCOPED_TRACE(memory);
        HardwareProfile profile;
        profile.architecture = HardwareProfile::Architecture::intel;
        profile.memoryGB = memory;
        profile.chipName = "Ryzen 7";
        profile.freeDiskGB = 500;
        LocalAIEnvironment environment;
        environment.embeddedRuntimeAvailable = true;
        const LocalAIPlan plan = LocalAIPlan::make(profile, environment, ModelRecommendations::compiledIn());
        std::optional<LocalWriterOption> writer;
        for (const LocalWriterOption& option : plan.writerOptions) {
            if (option.id == plan.defaultWriterID) writer = option;
        }
        ASSERT_TRUE(writer);
        // The computer's memory ("Ryzen 7, 16 GB") comes before what is recommended.
        const std::string line = plan.recommendationLine();
        EXPECT_EQ(sizes(line.substr(line.find("we recommend:"))), 0u) << line;
        EXPECT_EQ(sizes(plan.userMessage), 0u) << plan.userMessage;
        EXPECT_EQ(sizes(estimate(plan, writer)), 1u) << estimate(plan, writer);
    }
}

TEST(PrivateSetupPanel, EachPhaseOffersItsActions) {
    using Kind = PrivateSetupStep::Kind::Case;
    using State = PrivateSetupStep::State::Case;
    const std::vector<PrivateSetupStep> downloading{step(Kind::transcription, State::done),
                                                    step(Kind::embeddedModel, State::running)};
    const std::vector<PrivateSetupStep> testing{step(Kind::embeddedModel, State::done),
                                                step(Kind::verify, State::running)};
    const std::vector<PrivateSetupStep> paused{step(Kind::embeddedModel, State::pending)};
    EXPECT_EQ(titles(actions(downloading, {Phase::Case::running}, true)), std::vector<std::string>{"Pause download"});
    EXPECT_EQ(titles(actions(testing, {Phase::Case::running}, true)), std::vector<std::string>{"Cancel"});
    EXPECT_EQ(titles(actions(paused, {Phase::Case::cancelled}, true)),
              (std::vector<std::string>{"Resume download", "Choose again"}));
    EXPECT_EQ(actions(paused, {Phase::Case::cancelled}, true).note,
              "Paused. It picks up where it stopped, even after quitting Nolt.");
    EXPECT_EQ(titles(actions(testing, {Phase::Case::cancelled}, true)),
              (std::vector<std::string>{"Try again", "Choose again"}));
    EXPECT_EQ(titles(actions(testing, {Phase::Case::failed, "x"}, true)),
              (std::vector<std::string>{"Try again", "Choose again"}));
    EXPECT_EQ(titles(actions(testing, {Phase::Case::needsAction, "x"}, false)),
              (std::vector<std::string>{"Get Ollama (free)", "Continue setup", "Choose again"}));
    EXPECT_EQ(titles(actions(testing, {Phase::Case::needsAction, "x"}, true)),
              (std::vector<std::string>{"Continue setup", "Choose again"}));
    const Actions ready = actions(testing, {Phase::Case::ready}, true);
    EXPECT_EQ(titles(ready), std::vector<std::string>{"Set up again"});
    EXPECT_EQ(ready.ready, "Ready. Nolt will transcribe and write notes on this computer.");
    EXPECT_TRUE(actions(testing, {}, true).buttons.empty());
    EXPECT_FALSE(progressShown(testing, {}));
    EXPECT_TRUE(progressShown(testing, {Phase::Case::failed}));
}

TEST(PrivateSetupPanel, ThePickerIsForMoreThanOneWriterWhileNothingRuns) {
    LocalAIPlan plan{.writerOptions = {{.id = "a"}, {.id = "b"}}};
    EXPECT_TRUE(pickerShown(plan, {}));
    EXPECT_FALSE(pickerShown(plan, {Phase::Case::running}));
    plan.writerOptions.pop_back();
    EXPECT_FALSE(pickerShown(plan, {}));
}

}  // namespace
}  // namespace nolt
