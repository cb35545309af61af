// The receipt card after a recording and the live track status line: which details show and in
// what order, how the details button toggles, the status colours, and the meter's scale.
#include <gtest/gtest.h>

#include "app/capture/CaptureReceiptCard.h"

namespace nolt {
namespace {

using Status = CaptureReceipt::Status;
using Detail = CaptureReceiptCard::Detail;
using Style = CaptureReceiptCard::Style;

// Clears everything that could add a detail row, so a test counts just what it sets itself. The
// track summary stays, and it is not a detail: a complete receipt holding only this lists none.
CaptureReceipt receipt(Status status) {
    CaptureReceipt made{CaptureRunSummary{}};
    made.gaps.clear();
    made.pauses.clear();
    made.warnings.clear();
    made.nextStep.reset();
    made.engineNote.reset();
    made.contextNote.reset();
    made.status = status;
    made.trackSummary = "Mic 12 min · System 12 min";
    return made;
}

TEST(CaptureReceiptCard, DetailsOpenForEveryStatusButCompleteAndToggle) {
    struct Case {
        const char* what;
        CaptureReceipt receipt;
        // The choice made by a press, if there was one. With nullopt the status decides, so review
        // opens and complete stays closed; a stored value overrides that in both directions.
        std::optional<bool> stored;
        // nullopt when the receipt has no details, since there is nothing to open.
        std::optional<std::string_view> button;
        // Rows shown now, not rows available: the collapsed review still has its warning but
        // counts 0.
        std::size_t details;
    };
    CaptureReceipt review = receipt(Status::review);
    review.warnings = {"System audio went quiet."};
    CaptureReceipt nextStep = receipt(Status::complete);
    nextStep.nextStep = "Play the system track.";
    const Case cases[] = {
        {"complete with a summary only", receipt(Status::complete), std::nullopt, std::nullopt, 0},
        {"review with a warning", review, std::nullopt, "Hide details", 1},
        {"review, collapsed by a press", review, false, "Details", 0},
        {"complete with a next step", nextStep, std::nullopt, "Details", 0},
        {"complete with a next step, opened by a press", nextStep, true, "Hide details", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CaptureReceiptCard card(c.receipt, c.stored);
        EXPECT_EQ(card.detailsButton(), c.button);
        EXPECT_EQ(card.details().size(), c.details);
        // The card is const, so toggled() changes nothing; it returns the state that a press leads
        // to.
        EXPECT_EQ(card.toggled(), !card.expanded());
    }
}

TEST(CaptureReceiptCard, DetailsComeInTheirOrderWithTheirSymbols) {
    CaptureReceipt full = receipt(Status::failed);
    full.contextNote = "Recorded on another device.";
    full.gaps = {"Gap at 0:10", "Gap at 0:20"};
    full.pauses = {"Paused 1 min"};
    full.warnings = {"Dropped audio."};
    full.engineNote = "Standard engine.";
    full.nextStep = "Retry.";
    // No stored choice is needed here: a failed receipt opens by itself, and a collapsed card
    // would return no rows to compare.
    const CaptureReceiptCard card(full, std::nullopt);
    // The comparison depends on order. Each gap gets a row of its own, gaps carry no style, and
    // warnings carry no symbol.
    const std::vector<Detail> expected = {
        {"info.circle", "Recorded on another device.", Style::secondary, true},
        {"waveform.slash", "Gap at 0:10", std::nullopt, false},
        {"waveform.slash", "Gap at 0:20", std::nullopt, false},
        {"pause.circle", "Paused 1 min", Style::secondary, false},
        {std::nullopt, "Dropped audio.", Style::secondary, true},
        {"info.circle", "Standard engine.", Style::secondary, true},
        {"arrow.right.circle", "Retry.", Style::emphasised, true},
    };
    EXPECT_EQ(card.details(), expected);
    EXPECT_EQ(card.headline(), "Part of the recording was not saved");
}

TEST(CaptureReceiptCard, StatusesHaveTheirSymbolColourAndTint) {
    struct Case {
        Status status;
        std::string_view symbol;
        StatusTone tone;
        double tint;
    };
    for (const Case& c : {Case{Status::complete, "checkmark.circle", StatusTone::green, 0.06},
                          Case{Status::review, "exclamationmark.triangle", StatusTone::orange, 0.1},
                          Case{Status::failed, "xmark.octagon", StatusTone::red, 0.1},
                          Case{Status::interrupted, "bolt.horizontal.circle", StatusTone::orange, 0.1}}) {
        const CaptureReceiptCard card(receipt(c.status), std::nullopt);
        EXPECT_EQ(card.symbol(), c.symbol);
        EXPECT_EQ(card.tone(), c.tone);
        // Compared exactly, so a tint that is merely close to the listed value fails.
        EXPECT_EQ(card.tintOpacity(), c.tint);
    }
}

TEST(CaptureTrackStatus, TheMeterSpansSixtyDecibels) {
    struct Case {
        double level;
        double meter;
    };
    // The level is an amplitude, so decibels are 20 × log10(level), and the meter maps -60 to 0 dB
    // onto 0 to 1. For 0.01 that is -40 dB, giving (60 - 40) / 60 = 1/3. The level 0.00001 is -100
    // dB and is held at 0; 3.0 lies above 0 dB and is held at 1.
    for (const Case c : {Case{0.00001, 0}, Case{0.001, 0}, Case{0.01, 1.0 / 3}, Case{1.0, 1}, Case{3.0, 1}}) {
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(CaptureTrackStatus::meterValue(c.level), c.meter, 1e-12);
    }
}

TEST(CaptureTrackStatus, StateTextColourMeterAndHelp) {
    // Times are fixed offsets from this instant and "now" is passed in as start + 10, so the
    // result doesn't depend on when the test runs.
    const Timestamp start(800'000'000);
    CaptureHealth health;
    health.startedAt = start;
    health.microphoneBuffers = 100;
    health.lastMicrophoneAt = start + 9;
    health.microphoneLevel = 0.01;
    health.lastMicrophoneAudibleAt = start + 9;
    health.systemBuffers = 100;
    // Nine seconds old at start + 10, against one second for the microphone. The 100 buffers and
    // the louder level don't make up for that age.
    health.lastSystemAt = start + 1;
    health.systemLevel = 0.5;

    const CaptureTrackStatus microphone(AudioArtifact::Source::microphone, health, start + 10);
    EXPECT_EQ(microphone.text(), "Mic arriving");
    EXPECT_EQ(microphone.tone(), StatusTone::green);
    // A missing meter becomes -1, which fails the comparison instead of dereferencing an empty
    // optional.
    EXPECT_NEAR(microphone.meter().value_or(-1), 1.0 / 3, 1e-12);
    EXPECT_EQ(microphone.help(), "Microphone arriving: based on audio buffers reaching Nolt, not transcription or AI.");

    // Known level, but nothing arrived for 9 s: no meter.
    const CaptureTrackStatus system(AudioArtifact::Source::system, health, start + 10);
    EXPECT_EQ(system.text(), "System not arriving");
    EXPECT_EQ(system.tone(), StatusTone::red);
    EXPECT_EQ(system.meter(), std::nullopt);

    // The only change since the microphone check above, at the same "now". A pause therefore
    // outranks audio that arrived a second ago: green gives way to secondary and the meter
    // disappears.
    health.pausedAt = start + 9.5;
    const CaptureTrackStatus paused(AudioArtifact::Source::microphone, health, start + 10);
    EXPECT_EQ(paused.text(), "Mic paused");
    EXPECT_EQ(paused.tone(), StatusTone::secondary);
    EXPECT_EQ(paused.meter(), std::nullopt);

    // An imported track is named in the text, but its help opens with the system wording. The
    // health passed here is still paused.
    const CaptureTrackStatus imported(AudioArtifact::Source::imported, health, start + 10);
    EXPECT_TRUE(imported.text().starts_with("Imported "));
    EXPECT_TRUE(imported.help().starts_with("System audio "));
}

}  // namespace
}  // namespace nolt
