// The speech analyzer's model on a system without the analyzer: every request ends in
// `unavailable` with its sentence, and the sentences of the other states read as the screens
// expect; the system languages the pickers offer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/speech/SystemSpeechLanguages.h"
#include "app/speech/SystemSpeechModel.h"

namespace nolt::test {
namespace {

// The model starts as unknown and finds out only when asked, whether by a refresh or by a request
// to prepare a language.
TEST(SystemSpeechModel, EveryRequestReportsTheAnalyzerUnavailable) {
    SystemSpeechModel model;
    EXPECT_EQ(model.state.get(), SystemSpeechModelState::of(SystemSpeechModelState::Kind::unknown));
    int changes = 0;
    // Watching starts after the first state was read, so the counter holds only the changes made
    // by the requests below.
    Subscription watching = model.state.observe([&] { ++changes; });
    model.refresh("auto");
    EXPECT_EQ(model.state.get().kind, SystemSpeechModelState::Kind::unavailable);
    model.prepare("en-US");
    EXPECT_EQ(model.state.get().kind, SystemSpeechModelState::Kind::unavailable);
    // Two requests but one change: the second sets the same unavailable state again, and an equal
    // value does not notify the observers.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(model.notice.get().has_value());
    EXPECT_FALSE(SystemSpeechModel::analyzerAvailable());
    EXPECT_EQ(model.state.get().message(),
              "The built-in speech analyzer isn't available on Linux, so Nolt transcribes with its on-device speech "
              "recognizer.");
}

// Language names in these sentences follow the environment's locale, so it is fixed to English
// before the first message is made. Otherwise "German (Germany)" would depend on the computer.
TEST(SystemSpeechModelState, WordsEachState) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    struct Case {
        SystemSpeechModelState state;
        std::string message;
    };
    // Percentages are cut, not rounded, so 0.999 reads 99% and 100% appears only when all is
    // there. Shares outside 0 to 1 are clamped: 1.2 reads 100% and -0.1 reads 0%. A code without a
    // known name, such as "xx", is shown as it is. The flag of a failure decides whether the
    // advice mentions the internet connection.
    const std::vector<Case> cases = {
        {SystemSpeechModelState::downloading(0.5), "Downloading the system speech model… 50%"},
        {SystemSpeechModelState::downloading(0.999), "Downloading the system speech model… 99%"},
        {SystemSpeechModelState::downloading(1.2), "Downloading the system speech model… 100%"},
        {SystemSpeechModelState::downloading(-0.1), "Downloading the system speech model… 0%"},
        {SystemSpeechModelState::unsupported("de_DE"),
         "The system speech model doesn't support German (Germany). Choose Whisper v3 (multilingual) instead."},
        {SystemSpeechModelState::unsupported("xx"),
         "The system speech model doesn't support xx. Choose Whisper v3 (multilingual) instead."},
        {SystemSpeechModelState::failed(true),
         "Couldn't download the system speech model. Check your internet connection and try again, or choose whisper.cpp in "
         "Settings."},
        {SystemSpeechModelState::failed(false),
         "Couldn't download the system speech model. Try again later, or choose whisper.cpp in Settings."},
        {SystemSpeechModelState::of(SystemSpeechModelState::Kind::checking), "Checking the system speech model…"},
    };
    for (const Case& test : cases) EXPECT_EQ(test.state.message(), test.message);
    ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace nolt::test

namespace nolt::test {
namespace {

TEST(SystemSpeechLanguages, LoadsTheRecognizersLocalesOnceUnlessForced) {
    SystemSpeechLanguages languages({"en_US"});
    // The locales given to the constructor are not offered until the first refresh.
    EXPECT_TRUE(languages.supported.get().empty());
    int changes = 0;
    Subscription watching = languages.supported.observe([&] { ++changes; });
    languages.refresh(false);
    EXPECT_TRUE(languages.loaded());
    EXPECT_EQ(languages.supported.get(), std::vector<std::string>{"en_US"});
    // No value is different from an empty set: nothing is known about which languages are
    // installed.
    EXPECT_FALSE(languages.installed.get().has_value());
    // Emptying the list by hand makes a reload visible: the plain refresh leaves it empty, and the
    // forced one fills it again.
    languages.supported.set({});
    languages.refresh(false);
    EXPECT_TRUE(languages.supported.get().empty());
    languages.refresh(true);
    EXPECT_EQ(languages.supported.get(), std::vector<std::string>{"en_US"});
    // The first refresh, the emptying by hand and the forced refresh make three changes. The plain
    // refresh in between adds none.
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace nolt::test
