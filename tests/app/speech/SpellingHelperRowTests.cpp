// The spelling helper row's status line and download button through a preparation.
#include <gtest/gtest.h>

#include "app/speech/SpellingHelperRow.h"

namespace nolt::test {
namespace {

using State = SpellingHelperPreparationState;
using Row = SpellingHelperRow;
using Downloading = WhisperPreparationStep::Downloading;

WhisperPreparationStep downloadingStep(double fraction) { return {Downloading{fraction}}; }

// Each case gives the preparation's state and the three switches around it, and compares the whole
// row, so a changed symbol, text or button flag fails just as clearly.
TEST(SpellingHelperRow, ShowsEachStateOfThePreparation) {
    struct Case {
        std::string name;
        // An empty state means no preparation has run yet. Only then do the other inputs decide
        // the text: files already present give the check mark, otherwise the row says the helper
        // is missing.
        State state;
        bool downloaded;
        // Changes the sentence for a missing helper: switched off, it says to turn this on;
        // switched on, it says what happens until the download is done.
        bool enabled;
        bool recording;
        // The last two flags belong to the download button. The first is false once the helper is
        // there, by files or by a ready state. The second is also false while recording or while a
        // preparation runs, and true again after a failure, so the user can retry.
        Row row;
    };
    // The common end of the download sentences, starting with the percent sign, so each case adds
    // only its number in front.
    const std::string downloading = "%. If it stops, try again later; it continues where it left off.";
    // The text rounds the share to a whole percent while the row keeps it exact: 0.125 is 12.5
    // percent and reads 13, and 0.004 reads 0 but is still a progress bar. A preparing state
    // without a share, or one past the download, shows a spinner instead.
    const std::vector<Case> cases = {
        {"first show, switch off",
         {},
         false,
         false,
         false,
         {Row::Symbol::none, std::nullopt, "Not downloaded. Turn this on and download it to use your vocabulary.", true,
          true}},
        {"first show, switch on",
         {},
         false,
         true,
         false,
         {Row::Symbol::none, std::nullopt,
          "Not downloaded yet. Until then whisper.cpp transcribes without your vocabulary.", true, true}},
        {"files present",
         {},
         true,
         false,
         false,
         {Row::Symbol::check, std::nullopt, "Spelling helper downloaded.", false, false}},
        {"while recording",
         {},
         false,
         true,
         true,
         {Row::Symbol::none, std::nullopt,
          "Not downloaded yet. Until then whisper.cpp transcribes without your vocabulary.", true, false}},
        {"preparing",
         {State::Kind::preparing},
         false,
         true,
         false,
         {Row::Symbol::spinner, std::nullopt, "Preparing the spelling helper…", true, false}},
        {"downloading",
         {State::Kind::preparing, downloadingStep(0.125)},
         false,
         true,
         false,
         {Row::Symbol::progressBar, 0.125, "Downloading the spelling helper… 13" + downloading, true, false}},
        {"downloaded in full",
         {State::Kind::preparing, downloadingStep(1.0)},
         false,
         true,
         false,
         {Row::Symbol::progressBar, 1.0, "Downloading the spelling helper… 100" + downloading, true, false}},
        {"a tiny share",
         {State::Kind::preparing, downloadingStep(0.004)},
         false,
         true,
         false,
         {Row::Symbol::progressBar, 0.004, "Downloading the spelling helper… 0" + downloading, true, false}},
        {"preparing here",
         {State::Kind::preparing, WhisperPreparationStep{WhisperPreparationStep::PreparingForThisComputer{}}},
         false,
         true,
         false,
         {Row::Symbol::spinner, std::nullopt, "Preparing the spelling helper for this computer…", true, false}},
        {"ready",
         {State::Kind::ready},
         false,
         true,
         false,
         {Row::Symbol::check, std::nullopt,
          "Spelling helper downloaded. whisper.cpp uses your vocabulary from the next transcription.", false, false}},
        {"failed",
         {State::Kind::failed, std::nullopt, "The download failed."},
         false,
         true,
         false,
         {Row::Symbol::warning, std::nullopt, "The download failed.", true, true}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Row::make(test.state, test.downloaded, test.enabled, test.recording), test.row);
    }
    // A ready state makes the helper count as downloaded. A failure leaves an earlier download
    // standing, and a preparation under way does not count as one yet.
    EXPECT_TRUE(Row::downloadedAfter({State::Kind::ready}, false));
    EXPECT_TRUE(Row::downloadedAfter({State::Kind::failed}, true));
    EXPECT_FALSE(Row::downloadedAfter({State::Kind::preparing}, false));
}

}  // namespace
}  // namespace nolt::test
