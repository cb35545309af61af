// Channels over loopback: the recorder's outgoing channel against a listener's accepted one,
// awaited from tasks on a manual loop.
#include "handoff/LocalCaptureClient.h"
#include "handoff/LocalChannel.h"
#include "handoff/LocalPairing.h"
#include "handoff/LocalListener.h"

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"

#include <gtest/gtest.h>

#include "LoopbackConversation.h"

#include <future>

namespace nolt {
namespace {

const UUID kChannelTestPair = test::kLoopbackPair;
const std::vector<std::uint8_t> kChannelTestKey = test::kLoopbackKey;
using Conversation = test::LoopbackConversation;

TEST(LocalChannel, CarriesMessagesBothWays) {
    Conversation talk;
    ASSERT_TRUE(talk.connect());
    LocalMessage challenge(LocalMessage::Kind::challenge);
    challenge.data = std::vector<std::uint8_t>(32, 7);
    // The send is awaited to its end before the other side asks for the message, so neither call
    // depends on the other being under way.
    ASSERT_TRUE(talk.await(talk.computer->send(challenge)));
    EXPECT_EQ(talk.await(talk.recorder->receive()), challenge);
    LocalMessage authenticate(LocalMessage::Kind::authenticate);
    authenticate.pairID = kChannelTestPair;
    ASSERT_TRUE(talk.await(talk.recorder->send(authenticate)));
    EXPECT_EQ(talk.await(talk.computer->receive()), authenticate);
}

TEST(LocalChannel, RefusesOtherVersionsAndTurnsErrorMessagesIntoThePeersText) {
    Conversation talk;
    ASSERT_TRUE(talk.connect());
    LocalMessage future(LocalMessage::Kind::done);
    // The kind is a valid one, so the version alone causes the refusal.
    future.version = 2;
    talk.sendRaw(future);
    EXPECT_EQ(talk.await(talk.recorder->receive()).error(), HandoffError(LocalHandoffError::invalidMessage));

    // An error message without text still has to give the person something to read, so the text
    // for invalidMessage stands in.
    talk.sendRaw(LocalMessage(LocalMessage::Kind::error));
    EXPECT_EQ(talk.await(talk.recorder->receive()).error(),
              HandoffError(LocalRemoteError{message(LocalHandoffError::invalidMessage)}));
    LocalMessage said(LocalMessage::Kind::error);
    said.message = "There is not enough space to safely save this recording.";
    talk.sendRaw(said);
    const auto refused = talk.await(talk.recorder->receive());
    // The peer's sentence comes through word for word, with nothing added around it.
    EXPECT_EQ(handoffMessage(refused.error()), "There is not enough space to safely save this recording.");

    // The channel stays open after each of them.
    talk.sendRaw(LocalMessage(LocalMessage::Kind::authenticated));
    EXPECT_EQ(talk.await(talk.recorder->receive()), LocalMessage(LocalMessage::Kind::authenticated));
}

// The computer's answer and its wait for the next message share one turn of the channel.
TEST(LocalChannel, AnAnswerGoesOutBeforeTheWaitForTheNextMessage) {
    Conversation talk;
    ASSERT_TRUE(talk.connect());
    LocalMessage saved(LocalMessage::Kind::saved);
    saved.captureID = UUID::random();
    saved.names = std::vector<std::string>{"0001.aac"};
    LocalMessage done(LocalMessage::Kind::done);
    done.captureID = saved.captureID;
    // Empty for as long as the task is still waiting, which lets the test tell a pending receive
    // from a failed one.
    std::optional<std::expected<LocalMessage, HandoffError>> next;
    talk.scope.spawn(test::storeResult(talk.computer->answer(saved), next));
    EXPECT_EQ(talk.await(talk.recorder->receive()), saved);
    // The recorder already holds the answer while the computer's task is unfinished: sending is
    // over and the wait has no message yet.
    EXPECT_FALSE(next.has_value());
    ASSERT_TRUE(talk.await(talk.recorder->send(done)));
    ASSERT_TRUE(talk.loop.runUntil([&] { return next.has_value(); }, 10.0));
    EXPECT_EQ(*next, done);

    // An answer that cannot go out fails as the send does and waits for nothing.
    talk.computer->close();
    // The error is the closed channel's, not a time-out, so the call did not go on to wait for a
    // message.
    EXPECT_EQ(talk.await(talk.computer->answer(saved)).error(), HandoffError(LocalHandoffError::disconnected));
}

// The recorder's exchange sends its frame, runs its meanwhile while the computer handles the
// message, and only then takes the answer.
TEST(LocalChannel, AnExchangeRunsItsMeanwhileBetweenTheSendAndTheAnswer) {
    Conversation talk;
    ASSERT_TRUE(talk.connect());
    LocalMessage segment(LocalMessage::Kind::segment);
    segment.captureID = UUID::random();
    segment.names = std::vector<std::string>{"0001.aac"};
    segment.data = std::vector<std::uint8_t>(100, 1);
    LocalMessage saved(LocalMessage::Kind::saved);
    saved.captureID = segment.captureID;
    saved.names = segment.names;
    // A promise can be set just once, so a meanwhile that ran twice would throw.
    std::promise<void> ran;
    std::future<void> meanwhile = ran.get_future();
    std::optional<std::expected<LocalMessage, HandoffError>> answer;
    talk.scope.spawn(
        test::storeResult(talk.recorder->exchange(*segment.encoded(), [&ran] { ran.set_value(); }), answer));
    EXPECT_EQ(talk.await(talk.computer->receive()), segment);
    // This blocks the test's thread without turning the loop, so the meanwhile must have run
    // already or be running on another thread. One that needed the loop at this point would time
    // out.
    ASSERT_EQ(meanwhile.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The computer has the segment but has not replied, so the exchange must still be open.
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(talk.await(talk.computer->send(saved)));
    ASSERT_TRUE(talk.loop.runUntil([&] { return answer.has_value(); }, 10.0));
    EXPECT_EQ(*answer, saved);

    // A frame that cannot go out fails as a send does, and its meanwhile does not run.
    talk.recorder->close();
    // Set by reference from the meanwhile, so it would turn true if the callback ran despite the
    // failed send.
    bool late = false;
    EXPECT_EQ(talk.await(talk.recorder->exchange(*segment.encoded(), [&late] { late = true; })).error(),
              HandoffError(LocalHandoffError::disconnected));
    EXPECT_FALSE(late);
}

TEST(LocalChannel, AnOutgoingChannelNeedsAKeyTheListenerHolds) {
    // A key of 31 bytes is turned down when the channel is made, before open(), so nothing has to
    // listen on port 1.
    EXPECT_EQ(
        LocalChannel::outgoing({"127.0.0.1", 1, std::nullopt}, kChannelTestPair, std::vector<std::uint8_t>(31, 1), 5)
            .error(),
        HandoffError(LocalHandoffError::notPaired));
    Conversation talk;
    // This key has the right length, so it passes that first check and fails while connecting.
    // Both cases give notPaired.
    EXPECT_EQ(talk.connect(std::vector<std::uint8_t>(32, 0x22)).error(), HandoffError(LocalHandoffError::notPaired));
}

TEST(LocalChannel, AMessageTooLargeForAFrameIsRefusedAndTheNextOneStillGoes) {
    Conversation talk;
    ASSERT_TRUE(talk.connect());
    LocalMessage segment(LocalMessage::Kind::segment);
    // 8,388,608 bytes of data before encoding adds anything to them.
    segment.data = std::vector<std::uint8_t>(8 * 1024 * 1024, 0xFF);
    EXPECT_EQ(talk.await(talk.recorder->send(segment)).error(), HandoffError(LocalHandoffError::invalidMessage));
    // The refusal has to come before any part of the frame is sent. Stray bytes on the connection
    // would keep the computer from reading this message correctly.
    ASSERT_TRUE(talk.await(talk.recorder->send(LocalMessage(LocalMessage::Kind::done))));
    EXPECT_EQ(talk.await(talk.computer->receive()), LocalMessage(LocalMessage::Kind::done));
}

// A stopped task must not sit in a wait until the time-out: the stop closes the channel.
TEST(LocalChannel, StoppingTheWaitingTaskClosesTheChannel) {
    Conversation talk;
    ASSERT_TRUE(talk.connect());
    // Far longer than the 5 seconds allowed below, so a receive that ends in time was ended by the
    // stop and not by its own time-out.
    talk.recorder->setTimeout(60);
    std::optional<std::expected<LocalMessage, HandoffError>> received;
    talk.scope.spawn(test::storeResult(talk.recorder->receive(), received));
    // The condition is never true, so this just turns the loop for 0.2 seconds and lets the task
    // reach its wait before it is stopped.
    talk.loop.runUntil([] { return false; }, 0.2);
    talk.scope.stopAll();
    ASSERT_TRUE(talk.loop.runUntil([&] { return received.has_value(); }, 5.0));
    EXPECT_FALSE(*received);
    // Stopping one wait ends the channel as a whole, so later sends fail too.
    EXPECT_FALSE(talk.await(talk.recorder->send(LocalMessage(LocalMessage::Kind::done))));
    // The computer sees the connection end.
    EXPECT_FALSE(talk.await(talk.computer->receive()));

    // The same for a connect whose handshake the listener never answers.
    auto keys = std::make_shared<ListenerKeys>();
    ASSERT_TRUE(keys->replace({{kChannelTestPair, kChannelTestKey}}));
    // Nothing calls next() on this listener, so the connection is never taken up and open() stays
    // in its handshake.
    auto silent = LocalListener::listen(TLSContext::server(keys), "127.0.0.1").value();
    auto opening =
        LocalChannel::outgoing({"127.0.0.1", silent->port(), std::nullopt}, kChannelTestPair, kChannelTestKey, 60)
            .value();
    std::optional<std::expected<void, HandoffError>> opened;
    // The scope has already been stopped once and is used again here: stopAll() ends the tasks it
    // holds and does not bar new ones.
    talk.scope.spawn(test::storeResult(opening->open(), opened));
    talk.loop.runUntil([] { return false; }, 0.2);
    talk.scope.stopAll();
    ASSERT_TRUE(talk.loop.runUntil([&] { return opened.has_value(); }, 5.0));
    EXPECT_FALSE(*opened);
}

TEST(LocalChannel, NoReplyWithinTheTimeOutEndsTheChannel) {
    Conversation talk;
    ASSERT_TRUE(talk.connect());
    talk.recorder->setTimeout(0.3);
    EXPECT_EQ(talk.await(talk.recorder->receive()).error(), HandoffError(LocalHandoffError::timeout));
    // After a time-out the channel cannot be used again, so a reply that comes late is not taken
    // for the answer to a newer message.
    EXPECT_FALSE(talk.await(talk.recorder->send(LocalMessage(LocalMessage::Kind::done))));
}

// The computer's half of authentication, as its recorder devices subsystem runs it.
std::expected<LocalMessage, HandoffError> challengeAndCheck(TLSConnection& connection,
                                                            std::vector<std::uint8_t> challenge,
                                                            const std::vector<std::uint8_t>& storedKey, bool letIn) {
    LocalMessage first(LocalMessage::Kind::challenge);
    first.data = challenge;
    if (auto sent = connection.sendFrame(*first.encoded(), 5); !sent) return std::unexpected(sent.error());
    // The recorder is expected to drop a challenge of another length without answering, so waiting
    // would just run into the time-out. The message returned is a filler that marks this side as
    // done.
    if (challenge.size() != 32) return LocalMessage(LocalMessage::Kind::challenge);
    auto frame = connection.receiveFrame(5);
    if (!frame) return std::unexpected(frame.error());
    auto answer = LocalMessage::decode(*frame);
    if (!answer) return answer;
    // All parts must hold: the expected pair, a proof that is present, and a proof that fits this
    // challenge, this pair and the stored key. data is tested first because it may be absent.
    const bool proven = answer->pairID == kChannelTestPair && answer->data &&
                        LocalPairing::verifies(*answer->data, storedKey, challenge, kChannelTestPair);
    // A good proof is not enough by itself: with letIn false the reply is unpair, which the
    // recorder reports as notPaired.
    LocalMessage reply(letIn && proven ? LocalMessage::Kind::authenticated : LocalMessage::Kind::unpair);
    if (auto sent = connection.sendFrame(*reply.encoded(), 5); !sent) return std::unexpected(sent.error());
    // The recorder's message goes back to the test, which checks its kind.
    return answer;
}

TEST(LocalCaptureClient, AuthenticatesWithAProofOverTheChallengeAndNeedsTheComputersYes) {
    struct Case {
        std::vector<std::uint8_t> challenge;
        bool letIn;
        std::optional<HandoffError> failure;
    };
    // In order: accepted, refused by the computer in spite of a good proof, and a challenge of 16
    // bytes where 32 are needed, which the client rejects as invalid.
    const Case cases[] = {
        {std::vector<std::uint8_t>(32, 3), true, std::nullopt},
        {std::vector<std::uint8_t>(32, 3), false, HandoffError(LocalHandoffError::notPaired)},
        {std::vector<std::uint8_t>(16, 3), true, HandoffError(LocalHandoffError::invalidMessage)},
    };
    for (const Case& c : cases) {
        auto keys = std::make_shared<ListenerKeys>();
        ASSERT_TRUE(keys->replace({{kChannelTestPair, kChannelTestKey}}));
        auto listener = LocalListener::listen(TLSContext::server(keys), "127.0.0.1").value();
        // The connection's calls block, so the computer runs on its own thread while the test's
        // thread turns the loop. The lambda refers to listener and c, which is safe on an early
        // exit: the future is destroyed before them, and one from std::async waits for its thread.
        auto computer = std::async(std::launch::async, [&] {
            auto connection = listener->next(5);
            if (!connection) return std::expected<LocalMessage, HandoffError>(std::unexpected(connection.error()));
            return challengeAndCheck(**connection, c.challenge, kChannelTestKey, c.letIn);
        });
        Conversation talk;
        // connect() is not called here. The recorder's channel is put in by hand, so it reaches
        // this listener and the computer's side stays with the thread above.
        talk.recorder =
            LocalChannel::outgoing({"127.0.0.1", listener->port(), std::nullopt}, kChannelTestPair, kChannelTestKey, 5)
                .value();
        ASSERT_TRUE(talk.await(talk.recorder->open()));
        const auto result =
            talk.await(LocalCaptureClient::authenticate(*talk.recorder, kChannelTestPair, kChannelTestKey));
        // Taken after the client has finished, so the wait is short. It also brings out a failure
        // on the computer's side before the client's result is judged.
        const auto seen = computer.get();
        ASSERT_TRUE(seen) << handoffMessage(seen.error());
        if (c.failure) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), *c.failure);
        } else {
            EXPECT_TRUE(result) << handoffMessage(result.error());
            EXPECT_EQ(seen->kind, LocalMessage::Kind::authenticate);
        }
    }
}

}  // namespace
}  // namespace nolt
