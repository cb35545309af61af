// The pure state machine of one live source, as a table of phase, event and retries before
// against phase, retries and action after; and the pause reasons' sentences.
#include <gtest/gtest.h>

#include "app/live/LiveTranscriptStateMachine.h"

namespace nolt::test {
namespace {

using Phase = LiveTranscriptPhase;
using K = LiveTranscriptPhase::Kind;
using E = LiveTranscriptStateMachine::Event;
using A = LiveTranscriptStateMachine::Action;
using R = LivePauseReason;

TEST(LiveTranscriptStateMachine, FollowsItsTable) {
    // The three reasons stand for two kinds of failure: a stall earns one restart, while a missing
    // model or an unsupported language pauses at once, with no retry used.
    const R stalled = R::of(R::Kind::stalled);
    const R missing = R::of(R::Kind::modelMissing);
    const R language{R::Kind::unsupportedLanguage, "de"};
    struct Case {
        Phase before;
        // Retries already used when the event arrives. Setting it with the phase lets a row begin
        // in mid-run without replaying the events that lead there.
        int retries;
        E event;
        Phase after;
        int retriesAfter;
        A action;
    };
    // With a stall in starting, 0 retries become 1 with a restart, and the next stall pauses with
    // the count still at 1. Starting from stopped or resuming from a pause sets 1 back to 0;
    // stopping while paused keeps it. A failure while stopping ends in stopped, not in a restart,
    // and a second failure while paused keeps the first reason.
    const Case cases[] = {
        {Phase::of(K::off), 0, E::of(E::Kind::start), Phase::of(K::starting), 0, A::start},
        {Phase::of(K::starting), 0, E::of(E::Kind::start), Phase::of(K::starting), 0, A::none},
        {Phase::of(K::off), 0, E::of(E::Kind::stop), Phase::of(K::stopped), 0, A::none},
        {Phase::of(K::stopped), 1, E::of(E::Kind::start), Phase::of(K::starting), 0, A::start},
        {Phase::paused(stalled), 1, E::of(E::Kind::resume), Phase::of(K::starting), 0, A::start},
        {Phase::paused(stalled), 1, E::of(E::Kind::stop), Phase::of(K::stopped), 1, A::none},
        {Phase::of(K::starting), 0, E::of(E::Kind::ready), Phase::of(K::live), 0, A::none},
        {Phase::of(K::live), 0, E::of(E::Kind::stop), Phase::of(K::stopping), 0, A::finish},
        {Phase::of(K::starting), 0, E::failed(stalled), Phase::of(K::starting), 1, A::restart},
        {Phase::of(K::starting), 1, E::failed(stalled), Phase::paused(stalled), 1, A::pause},
        {Phase::of(K::live), 0, E::failed(missing), Phase::paused(missing), 0, A::pause},
        {Phase::of(K::live), 0, E::failed(language), Phase::paused(language), 0, A::pause},
        {Phase::of(K::stopping), 0, E::failed(stalled), Phase::of(K::stopped), 0, A::pause},
        {Phase::of(K::stopping), 0, E::of(E::Kind::ready), Phase::of(K::stopping), 0, A::none},
        {Phase::of(K::stopping), 0, E::of(E::Kind::finished), Phase::of(K::stopped), 0, A::none},
        {Phase::of(K::live), 0, E::of(E::Kind::finished), Phase::of(K::live), 0, A::none},
        {Phase::of(K::off), 0, E::failed(stalled), Phase::of(K::off), 0, A::none},
        {Phase::paused(stalled), 1, E::failed(missing), Phase::paused(stalled), 1, A::none},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each row gets a fresh machine, so no row depends on the order of the table.
        LiveTranscriptStateMachine machine{c.before, c.retries};
        // handle() has to run first, because it changes the phase and the count that the next two
        // lines read.
        EXPECT_EQ(machine.handle(c.event), c.action) << "case " << i;
        EXPECT_EQ(machine.phase, c.after) << "case " << i;
        EXPECT_EQ(machine.retriesUsed, c.retriesAfter) << "case " << i;
    }
}

TEST(LivePauseReason, SaysWhatHappenedInOneSentence) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((R{R::Kind::unsupportedLanguage, "zz_ZZ"}.message()),
              "The speech engine on this computer doesn't support zz_ZZ.");
    EXPECT_EQ((R{R::Kind::recognizerFailed, "no decoder"}.message()), "The speech recognizer failed: no decoder");
    EXPECT_EQ(R::of(R::Kind::fellBehind).message(), "The live transcript fell behind.");
    EXPECT_EQ(R::of(R::Kind::noResults).message(),
              "Sound is arriving, but the speech recognizer isn't producing words.");
}

}  // namespace
}  // namespace nolt::test
