// Deliveries over loopback TLS: the recorder's authenticate and send against the computer's
// admit, serve and refuse, both sides' tasks on one manual loop.
#include "handoff/LocalCaptureClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/base/Hex.h"
#include "core/process/ChildProcess.h"
#include "handoff/LocalPairing.h"

#include "HandoffFixtures.h"
#include "LoopbackConversation.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using MessageKind = LocalMessage::Kind;
using Result = std::expected<void, HandoffError>;

Task<std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError>> keyFor(std::optional<UUID> paired,
                                                                                   UUID asked) {
    if (paired != asked) co_return std::optional<std::vector<std::uint8_t>>();
    co_return std::optional<std::vector<std::uint8_t>>(test::kLoopbackKey);
}

LocalCaptureClient::KeyLookup pairedWith(std::optional<UUID> paired) {
    return [paired](UUID asked) { return keyFor(paired, asked); };
}

Task<void> note(std::vector<UUID>* delivered, UUID id) {
    delivered->push_back(id);
    co_return;
}

// The computer's side as its devices center runs it: admit, serve, and a refusal on failure.
Task<Result> computerSide(LocalChannel& channel, std::optional<UUID> presented, LocalCaptureReceiver& receiver,
                          LocalCaptureClient::KeyLookup lookup, std::vector<UUID>* delivered) {
    std::expected<LocalCaptureClient::Admission, HandoffError> admitted =
        co_await LocalCaptureClient::admit(channel, presented, std::nullopt, std::move(lookup));
    if (!admitted) {
        co_await LocalCaptureClient::refuse(channel, admitted.error());
        co_return std::unexpected(admitted.error());
    }
    LocalCaptureClient::DidReceive didReceive = [delivered](UUID id) { return note(delivered, id); };
    Result served = co_await LocalCaptureClient::serve(channel, receiver, std::move(didReceive));
    if (!served) {
        co_await LocalCaptureClient::refuse(channel, served.error());
    }
    channel.close();
    co_return served;
}

Task<std::expected<LocalCaptureReceipt, HandoffError>> recorderSide(LocalChannel& channel, CaptureBundle bundle,
                                                                    LocalCaptureManifest manifest,
                                                                    LocalCaptureClient::Progress progress) {
    Result in = co_await LocalCaptureClient::authenticate(channel, test::kLoopbackPair, test::kLoopbackKey);
    if (!in) co_return std::unexpected(in.error());
    auto receipt =
        co_await LocalCaptureClient::send(std::move(bundle), std::move(manifest), channel, std::move(progress));
    co_return receipt;
}

// A computer of another build: it authenticates the recorder, then answers with `replies`,
// one after each message it receives.
Task<Result> scriptedComputer(LocalChannel& channel, std::optional<UUID> presented, std::vector<LocalMessage> replies) {
    auto admitted =
        co_await LocalCaptureClient::admit(channel, presented, std::nullopt, pairedWith(test::kLoopbackPair));
    if (!admitted) co_return std::unexpected(admitted.error());
    for (LocalMessage& reply : replies) {
        auto received = co_await channel.receive();
        if (!received) co_return std::unexpected(received.error());
        Result sent = co_await channel.send(std::move(reply));
        if (!sent) co_return sent;
    }
    co_return Result();
}

// A recorder of another build: authenticated, it sends `messages` and reads each answer.
Task<Result> scriptedRecorder(LocalChannel& channel, std::vector<LocalMessage> messages) {
    Result in = co_await LocalCaptureClient::authenticate(channel, test::kLoopbackPair, test::kLoopbackKey);
    if (!in) co_return in;
    for (LocalMessage& message : messages) {
        Result sent = co_await channel.send(std::move(message));
        if (!sent) co_return sent;
        auto answer = co_await channel.receive();
        if (!answer) co_return std::unexpected(answer.error());
    }
    co_return Result();
}

// The `segment` message that carries the file `name` of the bundle.
LocalMessage segmentMessage(const CaptureBundle& bundle, const std::vector<WatchTransferFile>& files, UUID id,
                            const std::string& name) {
    const auto file =
        std::find_if(files.begin(), files.end(), [&](const WatchTransferFile& f) { return f.name == name; });
    const fs::path folder =
        file->kind == WatchTransferFile::Kind::photo ? bundle.photosDirectory() : bundle.segmentsDirectory();
    const std::string bytes = test::readFile(folder / name);
    LocalMessage segment(MessageKind::segment);
    segment.captureID = id;
    segment.names = std::vector<std::string>{name};
    segment.data = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    return segment;
}

// A recorder of another build sending the files of `manifest` itself: each one waiting for its
// `saved`, as every recorder is meant to, or (`waits` false) all of them before reading any
// answer. `onSaved` is called with each name the computer says it saved, as it arrives.
Task<Result> ownSender(LocalChannel& channel, CaptureBundle bundle, LocalCaptureManifest manifest, bool waits,
                       std::function<void(const std::string&)> onSaved) {
    Result in = co_await LocalCaptureClient::authenticate(channel, test::kLoopbackPair, test::kLoopbackKey);
    if (!in) co_return in;
    const UUID id = manifest.captureID;
    const std::vector<WatchTransferFile> files = manifest.transferFiles();
    LocalMessage hello(MessageKind::hello);
    hello.manifest = std::move(manifest);
    Result offered = co_await channel.send(std::move(hello));
    if (!offered) co_return offered;
    auto missing = co_await channel.receive();
    if (!missing) co_return std::unexpected(missing.error());
    const std::vector<std::string> names = missing->names.value_or(std::vector<std::string>());
    auto answered = [&](const std::expected<LocalMessage, HandoffError>& saved) -> Result {
        if (!saved) return std::unexpected(saved.error());
        if (saved->kind != MessageKind::saved || saved->captureID != id || !saved->names || saved->names->size() != 1) {
            return handoffFailure(LocalHandoffError::invalidMessage);
        }
        onSaved(saved->names->front());
        return {};
    };
    for (const std::string& name : names) {
        Result sent = co_await channel.send(segmentMessage(bundle, files, id, name));
        if (!sent) co_return sent;
        if (waits) {
            auto saved = co_await channel.receive();
            if (Result checked = answered(saved); !checked) co_return checked;
        }
    }
    if (!waits) {
        for (std::size_t at = 0; at < names.size(); ++at) {
            auto saved = co_await channel.receive();
            if (Result checked = answered(saved); !checked) co_return checked;
        }
    }
    LocalMessage done(MessageKind::done);
    done.captureID = id;
    Result finished = co_await channel.send(std::move(done));
    if (!finished) co_return finished;
    auto ack = co_await channel.receive();
    if (!ack) co_return std::unexpected(ack.error());
    if (ack->kind != MessageKind::ack || !ack->receipt) co_return handoffFailure(LocalHandoffError::invalidMessage);
    co_return Result();
}

// A recorder whose TLS is OpenSSL's and offers only TLS 1.2 with the pre-shared-key suite
// 0x00A8, as recorders do: `openssl s_client` carries the frames written to it, and what it
// reads comes back through xxd, one byte in hexadecimal a line. Blocking, on its own thread.
class OpenSSLRecorder {
public:
    explicit OpenSSLRecorder(std::uint16_t port)
        : process_(
              ChildProcess::spawn({.program = "sh",
                                   .arguments = {"-c", "openssl s_client -connect 127.0.0.1:" + std::to_string(port) +
                                                           " -psk_identity " + test::kLoopbackPair.text() + " -psk " +
                                                           Hex::lowerCase(test::kLoopbackKey) +
                                                           " -tls1_2 -cipher PSK-AES128-GCM-SHA256"
                                                           " -alpn nolt-handoff-v1 -quiet | stdbuf -oL xxd -p -c1"},
                                   .ownProcessGroup = true})
                  .value()) {}

    // Authenticates, offers the manifest, sends each file asked for, and returns the receipt.
    std::expected<LocalCaptureReceipt, std::string> deliver(const CaptureBundle& bundle,
                                                            const LocalCaptureManifest& manifest) {
        auto challenge = receive(MessageKind::challenge);
        if (!challenge || !challenge->data) return std::unexpected("no challenge");
        LocalMessage answer(MessageKind::authenticate);
        answer.pairID = test::kLoopbackPair;
        const HMACSHA256::Code proof = LocalPairing::proof(test::kLoopbackKey, *challenge->data, test::kLoopbackPair);
        answer.data = std::vector<std::uint8_t>(proof.begin(), proof.end());
        if (!send(answer) || !receive(MessageKind::authenticated)) return std::unexpected("not authenticated");
        LocalMessage hello(MessageKind::hello);
        hello.manifest = manifest;
        auto missing = send(hello) ? receive(MessageKind::missing) : std::nullopt;
        if (!missing) return std::unexpected("no missing");
        for (const std::string& name : missing->names.value_or(std::vector<std::string>())) {
            if (!send(segmentMessage(bundle, manifest.transferFiles(), manifest.captureID, name)) ||
                !receive(MessageKind::saved)) {
                return std::unexpected("not saved: " + name);
            }
        }
        LocalMessage done(MessageKind::done);
        done.captureID = manifest.captureID;
        auto ack = send(done) ? receive(MessageKind::ack) : std::nullopt;
        if (!ack || !ack->receipt) return std::unexpected("no ack");
        return *ack->receipt;
    }

private:
    bool send(const LocalMessage& message) {
        const std::string body = message.encoded().value();
        std::string frame;
        for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((body.size() >> shift) & 0xFF));
        return bool(process_.writeInput(frame + body, std::chrono::seconds(10)));
    }

    std::optional<std::string> bytes(std::size_t count) {
        std::string read;
        while (read.size() < count) {
            auto line = process_.readOutputLine(std::chrono::seconds(10));
            if (!line || !*line) return std::nullopt;
            read.push_back(static_cast<char>(std::stoi(**line, nullptr, 16)));
        }
        return read;
    }

    // The next message, when it is of `kind`.
    std::optional<LocalMessage> receive(MessageKind kind) {
        const std::optional<std::string> header = bytes(4);
        if (!header) return std::nullopt;
        std::size_t length = 0;
        for (const char byte : *header) length = length << 8 | static_cast<unsigned char>(byte);
        const std::optional<std::string> body = bytes(length);
        if (!body) return std::nullopt;
        auto message = LocalMessage::decode(*body);
        if (!message || message->kind != kind) return std::nullopt;
        return std::move(*message);
    }

    ChildProcess process_;
};

class LocalDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = LocalCaptureReceiver::make(files, inbox.path(), clock);
        ASSERT_TRUE(made);
        receiver = std::move(*made);
    }

    // One connection: the computer's side spawned (in `computerTasks` when given), the
    // recorder's awaited.
    std::expected<LocalCaptureReceipt, HandoffError> deliver(test::LoopbackConversation& talk,
                                                             LocalCaptureClient::Progress progress = {},
                                                             std::optional<UUID> paired = test::kLoopbackPair,
                                                             TaskScope* computerTasks = nullptr) {
        EXPECT_TRUE(talk.connect());
        computerResult.reset();
        (computerTasks ? *computerTasks : talk.scope)
            .spawn(test::storeResult(
                computerSide(*talk.computer, talk.presented, *receiver, pairedWith(paired), &delivered),
                computerResult));
        auto receipt = talk.await(recorderSide(*talk.recorder, bundle, manifest, std::move(progress)));
        EXPECT_TRUE(talk.loop.runUntil([&] { return computerResult.has_value(); }, 30.0));
        return receipt;
    }

    test::TemporaryDirectory inbox;
    test::TemporaryDirectory recorder;
    PosixFileSystem files;
    test::FixedClock clock{test::kStart + 4000};
    std::unique_ptr<LocalCaptureReceiver> receiver;
    CaptureBundle bundle = test::recordBundle(files, recorder.path(), 4, 1);
    LocalCaptureManifest manifest = LocalCaptureManifest::make(bundle).value();
    std::vector<UUID> delivered;
    std::optional<Result> computerResult;
};

TEST_F(LocalDeliveryTest, AWholeDeliveryAndARepeatEndWithTheSameReceipt) {
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    test::LoopbackConversation first;
    const auto receipt = deliver(first, [&](std::size_t sent, std::size_t total) { steps.emplace_back(sent, total); });
    ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
    ASSERT_TRUE(*computerResult) << handoffMessage(computerResult->error());
    EXPECT_TRUE(receipt->belongsTo(manifest));
    EXPECT_EQ(steps, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    EXPECT_EQ(delivered, std::vector<UUID>{manifest.captureID});
    EXPECT_EQ(receiver->readyCaptureIDs(), std::vector<UUID>{manifest.captureID});

    // The recorder never saw the ack, say, and offers the capture again.
    steps.clear();
    clock.time = clock.time + 30;
    test::LoopbackConversation again;
    const auto repeat = deliver(again, [&](std::size_t sent, std::size_t total) { steps.emplace_back(sent, total); });
    ASSERT_TRUE(repeat) << handoffMessage(repeat.error());
    EXPECT_EQ(*repeat, *receipt);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(delivered.size(), 2u);
}

// Every `saved` names the file just sent, in the order sent, and comes only once that file is
// stored whole in its place, whether the recorder waits for each answer or sends every file
// first.
TEST_F(LocalDeliveryTest, EachSavedFollowsItsFileStoredWholeInTheOrderSent) {
    const fs::path stored =
        inbox.path() / "partial" / manifest.captureID.text() / CaptureBundle::directoryName(manifest.captureID);
    std::vector<std::string> order;
    for (const WatchTransferFile& file : manifest.transferFiles()) order.push_back(file.name);
    for (const bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "waiting for each answer" : "sending every file first");
        SetUp();
        test::LoopbackConversation talk;
        ASSERT_TRUE(talk.connect());
        computerResult.reset();
        talk.scope.spawn(test::storeResult(
            computerSide(*talk.computer, talk.presented, *receiver, pairedWith(test::kLoopbackPair), &delivered),
            computerResult));
        std::vector<std::string> saved;
        auto check = [&](const std::string& name) {
            saved.push_back(name);
            const bool photo = manifest.photos && name == manifest.photos->front().name;
            const fs::path folder = photo ? bundle.photosDirectory() : bundle.segmentsDirectory();
            const fs::path kept = stored / folder.filename() / name;
            ASSERT_TRUE(fs::exists(kept)) << name;
            EXPECT_EQ(test::readFile(kept), test::readFile(folder / name)) << name;
            // With no file after it in flight, nothing is left half written beside it.
            if (!waits) return;
            for (const std::string& entry : test::entryNames(kept.parent_path()))
                EXPECT_NE(entry.front(), '.') << entry;
        };
        const Result sent = talk.await(ownSender(*talk.recorder, bundle, manifest, waits, check));
        ASSERT_TRUE(sent) << handoffMessage(sent.error());
        ASSERT_TRUE(talk.loop.runUntil([&] { return computerResult.has_value(); }, 30.0));
        ASSERT_TRUE(*computerResult) << handoffMessage(computerResult->error());
        EXPECT_EQ(saved, order);
        EXPECT_EQ(receiver->readyCaptureIDs(), std::vector<UUID>{manifest.captureID});
        receiver.reset();
        fs::remove_all(inbox.path());
    }
}

TEST_F(LocalDeliveryTest, ARecorderOfferingOnlyTLS12WithThePreSharedKeySuiteDelivers) {
    test::LoopbackConversation talk;
    auto accepted = talk.listen();
    auto recorded = std::async(std::launch::async,
                               [&] { return OpenSSLRecorder(talk.listener->port()).deliver(bundle, manifest); });
    talk.adopt(accepted.get());
    ASSERT_TRUE(talk.computer);
    EXPECT_EQ(talk.presented, test::kLoopbackPair);
    talk.scope.spawn(test::storeResult(
        computerSide(*talk.computer, talk.presented, *receiver, pairedWith(test::kLoopbackPair), &delivered),
        computerResult));
    ASSERT_TRUE(talk.loop.runUntil([&] { return computerResult.has_value(); }, 30.0));
    ASSERT_TRUE(*computerResult) << handoffMessage(computerResult->error());
    const auto receipt = recorded.get();
    ASSERT_TRUE(receipt) << receipt.error();
    EXPECT_TRUE(receipt->belongsTo(manifest));
    EXPECT_EQ(delivered, std::vector<UUID>{manifest.captureID});
    EXPECT_EQ(receiver->readyCaptureIDs(), std::vector<UUID>{manifest.captureID});
}

TEST_F(LocalDeliveryTest, ACutConnectionIsResumedAskingOnlyForTheRest) {
    test::LoopbackConversation first;
    const auto broken = deliver(first, [&](std::size_t sent, std::size_t) {
        if (sent == 3) first.recorder->close();
    });
    EXPECT_FALSE(broken);
    EXPECT_FALSE(*computerResult);
    EXPECT_TRUE(delivered.empty());

    test::LoopbackConversation second;
    std::vector<std::size_t> totals;
    const auto receipt = deliver(second, [&](std::size_t, std::size_t total) { totals.push_back(total); });
    ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
    EXPECT_EQ(totals, (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(delivered, std::vector<UUID>{manifest.captureID});
}

TEST_F(LocalDeliveryTest, RefusalsReachTheRecorderAsTheComputersSentence) {
    // Not paired: the proof is never accepted.
    test::LoopbackConversation unpaired;
    const auto refused = deliver(unpaired, {}, UUID::random());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), HandoffError(LocalRemoteError{handoffMessage(LocalHandoffError::notPaired)}));
    EXPECT_EQ(computerResult->error(), HandoffError(LocalHandoffError::notPaired));

    // Another manifest under a capture id the computer holds.
    LocalCaptureManifest other = manifest;
    other.markers = "[]";
    ASSERT_TRUE(receiver->begin(other));
    test::LoopbackConversation conflicting;
    const auto conflict = deliver(conflicting);
    ASSERT_FALSE(conflict);
    EXPECT_EQ(conflict.error(), HandoffError(LocalRemoteError{handoffMessage(LocalHandoffError::conflict)}));
    EXPECT_TRUE(delivered.empty());
}

TEST_F(LocalDeliveryTest, TheRecorderRefusesBadAnswers) {
    const UUID id = manifest.captureID;
    auto missing = [](std::vector<std::string> names) {
        LocalMessage reply(MessageKind::missing);
        reply.names = std::move(names);
        return reply;
    };
    auto saved = [](UUID capture, std::string name) {
        LocalMessage reply(MessageKind::saved);
        reply.captureID = capture;
        reply.names = std::vector<std::string>{std::move(name)};
        return reply;
    };
    auto ack = [&](std::string digest, UUID capture) {
        LocalMessage reply(MessageKind::ack);
        reply.receipt = LocalCaptureReceipt::make(capture, std::move(digest), clock.time);
        return reply;
    };
    std::string upper = manifest.digest().value();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    LocalMessage shortCloudKey(MessageKind::cloudKey);
    shortCloudKey.data = std::vector<std::uint8_t>(47, 7);
    struct Case {
        const char* what;
        std::vector<LocalMessage> replies;
        HandoffError failure = LocalHandoffError::invalidMessage;
    };
    const std::vector<Case> cases = {
        {"a name asked twice", {missing({"0001.aac", "0001.aac"})}},
        {"a name outside the manifest", {missing({"0009.aac"})}},
        {"no names", {LocalMessage(MessageKind::missing)}},
        {"another capture saved", {missing({"0001.aac"}), saved(UUID::random(), "0001.aac")}},
        {"another file saved", {missing({"0001.aac"}), saved(id, "0002.aac")}},
        {"a receipt in upper case", {missing({}), ack(upper, id)}},
        {"a receipt for another capture", {missing({}), ack(manifest.digest().value(), UUID::random())}},
        {"no receipt", {missing({}), LocalMessage(MessageKind::ack)}},
        {"a cloud key one byte short", {shortCloudKey}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LoopbackConversation talk;
        ASSERT_TRUE(talk.connect());
        std::optional<Result> computer;
        talk.scope.spawn(test::storeResult(scriptedComputer(*talk.computer, talk.presented, c.replies), computer));
        const auto sent = talk.await(recorderSide(*talk.recorder, bundle, manifest, {}));
        ASSERT_FALSE(sent);
        EXPECT_EQ(sent.error(), c.failure);
        talk.computer->close();
        EXPECT_TRUE(talk.loop.runUntil([&] { return computer.has_value(); }, 30.0));
    }

    // A local file that no longer matches its descriptor is never sent.
    test::writeFile(bundle.segmentsDirectory() / "0002.aac", "cut short");
    test::LoopbackConversation talk;
    const auto cut = deliver(talk);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error(), HandoffError(LocalHandoffError::segmentUnverified));
    EXPECT_EQ(receiver->begin(manifest),
              (std::vector<std::string>{"0002.aac", "0003.aac", "0004.aac", manifest.photos->front().name}));
}

TEST_F(LocalDeliveryTest, TheComputerRefusesMessagesOutOfTurn) {
    auto about = [](MessageKind kind, std::optional<UUID> capture, std::vector<std::string> names = {}) {
        LocalMessage message(kind);
        message.captureID = capture;
        if (!names.empty()) message.names = std::move(names);
        return message;
    };
    LocalMessage hello(MessageKind::hello);
    hello.manifest = manifest;
    LocalMessage segment = about(MessageKind::segment, manifest.captureID, {"0001.aac"});
    segment.data = std::vector<std::uint8_t>{1, 2, 3};
    LocalMessage noData = about(MessageKind::segment, manifest.captureID, {"0001.aac"});
    LocalMessage twoNames = about(MessageKind::segment, manifest.captureID, {"0001.aac", "0002.aac"});
    twoNames.data = segment.data;
    struct Case {
        const char* what;
        std::vector<LocalMessage> messages;
    };
    const std::vector<Case> cases = {
        {"a segment before any hello", {segment}},
        {"done before any hello", {about(MessageKind::done, manifest.captureID)}},
        {"a hello without a manifest", {LocalMessage(MessageKind::hello)}},
        {"done for another capture", {hello, about(MessageKind::done, UUID::random())}},
        {"a segment without data", {hello, noData}},
        {"a segment with two names", {hello, twoNames}},
        {"an unpair", {LocalMessage(MessageKind::unpair)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LoopbackConversation talk;
        ASSERT_TRUE(talk.connect());
        computerResult.reset();
        talk.scope.spawn(test::storeResult(
            computerSide(*talk.computer, talk.presented, *receiver, pairedWith(test::kLoopbackPair), &delivered),
            computerResult));
        const auto sent = talk.await(scriptedRecorder(*talk.recorder, c.messages));
        ASSERT_FALSE(sent);
        EXPECT_EQ(sent.error(), HandoffError(LocalRemoteError{handoffMessage(LocalHandoffError::invalidMessage)}));
        EXPECT_TRUE(talk.loop.runUntil([&] { return computerResult.has_value(); }, 30.0));
        EXPECT_EQ(computerResult->error(), HandoffError(LocalHandoffError::invalidMessage));
    }
}

// The stop comes from the recorder's side once the first file is saved, so it always falls
// where serve waits for the next message or between messages.
TEST_F(LocalDeliveryTest, AStoppedServeEndsQuietlyKeepingWhatItStored) {
    test::LoopbackConversation talk;
    TaskScope computerTasks(talk.loop);
    const auto stopped = deliver(
        talk,
        [&](std::size_t sent, std::size_t) {
            if (sent == 1) computerTasks.stopAll();
        },
        test::kLoopbackPair, &computerTasks);
    EXPECT_FALSE(stopped);
    ASSERT_TRUE(computerResult);
    EXPECT_TRUE(*computerResult) << handoffMessage(computerResult->error());
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(receiver->begin(manifest)->size(), 4u);
}

}  // namespace
}  // namespace nolt
