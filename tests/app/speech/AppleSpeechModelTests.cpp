// The speech analyzer's model on a system without the analyzer: every request ends in
// `unavailable` with its sentence, and the sentences of the other states read as the screens
// expect; the system languages the pickers offer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/speech/AppleSpeechLanguages.h"
#include "app/speech/AppleSpeechModel.h"

namespace nolt::test {
namespace {

// Pins what the speech model and its language list report on a system without the analyzer. The
// tests build each object directly, subscribe a counter to its observable value, and check both
// the value and how often it was announced. The wording test needs no model: it makes the states
// by hand and compares their sentences under a fixed locale.
TEST(AppleSpeechModel, EveryRequestReportsTheAnalyzerUnavailable) {
    AppleSpeechModel model;
    EXPECT_EQ(model.state.get(), AppleSpeechModelState::of(AppleSpeechModelState::Kind::unknown));
    int changes = 0;
    Subscription watching = model.state.observe([&] { ++changes; });
    model.refresh("auto");
    EXPECT_EQ(model.state.get().kind, AppleSpeechModelState::Kind::unavailable);
    model.prepare("en-US");
    EXPECT_EQ(model.state.get().kind, AppleSpeechModelState::Kind::unavailable);
    // The first request moves the state from unknown to unavailable; the second ends in the same
    // state and announces nothing.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(model.notice.get().has_value());
    EXPECT_FALSE(AppleSpeechModel::analyzerAvailable());
    EXPECT_EQ(model.state.get().message(),
              "The built-in speech analyzer isn't available on Linux, so Nolt transcribes with its on-device speech "
              "recognizer.");
}

TEST(AppleSpeechModelState, WordsEachState) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    struct Case {
        AppleSpeechModelState state;
        std::string message;
    };
    // Progress is cut down to a whole percent, not rounded, and held between 0 and 100: 0.999
    // reads 99%, 1.2 reads 100% and -0.1 reads 0%. A locale with no known name, such as xx, is
    // shown as it was given.
    const std::vector<Case> cases = {
        {AppleSpeechModelState::downloading(0.5), "Downloading Apple's speech model… 50%"},
        {AppleSpeechModelState::downloading(0.999), "Downloading Apple's speech model… 99%"},
        {AppleSpeechModelState::downloading(1.2), "Downloading Apple's speech model… 100%"},
        {AppleSpeechModelState::downloading(-0.1), "Downloading Apple's speech model… 0%"},
        {AppleSpeechModelState::unsupported("de_DE"),
         "Apple's built-in speech model doesn't support German (Germany). Choose Parakeet v3 (multilingual) instead."},
        {AppleSpeechModelState::unsupported("xx"),
         "Apple's built-in speech model doesn't support xx. Choose Parakeet v3 (multilingual) instead."},
        {AppleSpeechModelState::failed(true),
         "Couldn't download Apple's speech model. Check your internet connection and try again, or choose Parakeet in "
         "Settings."},
        {AppleSpeechModelState::failed(false),
         "Couldn't download Apple's speech model. Try again later, or choose Parakeet in Settings."},
        {AppleSpeechModelState::of(AppleSpeechModelState::Kind::checking), "Checking Apple's speech model…"},
    };
    // The sentences are made in this loop, so the locale set above must stay in place until it
    // ends.
    for (const Case& test : cases) EXPECT_EQ(test.state.message(), test.message);
    ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace nolt::test

namespace nolt::test {
namespace {

TEST(AppleSpeechLanguages, LoadsTheRecognizersLocalesOnceUnlessForced) {
    AppleSpeechLanguages languages({"en_US"});
    // Construction alone loads nothing, though the locales were already passed in.
    EXPECT_TRUE(languages.supported.get().empty());
    int changes = 0;
    Subscription watching = languages.supported.observe([&] { ++changes; });
    languages.refresh(false);
    EXPECT_TRUE(languages.loaded());
    EXPECT_EQ(languages.supported.get(), std::vector<std::string>{"en_US"});
    // No value here differs from an empty list: loading the supported locales says nothing about
    // installed ones.
    EXPECT_FALSE(languages.installed.get().has_value());
    // Emptying the list by hand makes a reload visible: the unforced refresh must leave it empty,
    // and the forced one must fill it again.
    languages.supported.set({});
    languages.refresh(false);
    EXPECT_TRUE(languages.supported.get().empty());
    languages.refresh(true);
    EXPECT_EQ(languages.supported.get(), std::vector<std::string>{"en_US"});
    // The three changes are the first load, the emptying by hand and the forced reload; the
    // unforced refresh in between adds none.
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace nolt::test
