// The devices center over loopback TLS: a recorder played here with the recorder's own pairing
// steps pairs, is refused, runs out of attempts or time, authenticates and delivers; keys in a
// key store in memory, the device list on disk.
#include <gtest/gtest.h>

#include "handoff/CloudHandoffKeys.h"
#include "handoff/HandoffFixtures.h"
#include "handoff/RecorderPairKeys.h"
#include "support/app/FakeCloudHandoff.h"
#include "support/platform/MemoryKeyStore.h"
#include "RecorderDevicesFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>
#include <map>

namespace nolt {
namespace {

using test::bytesOf;
using test::kPhone;
using test::labelled;

// Drives a devices center through launches, pairings and deliveries while the test plays the
// recorder against the port the center really listens on. An action such as beginPairing only
// starts work, so a test settles on a value the center publishes (port, invitation, confirmation,
// status) before it looks further. Deadlines are reached by advancing the fixture's loop. Calling
// make again gives a new center over the same home folder and key store, as the next launch would,
// so a reference to the center must be taken after it.
struct MemoryKeys {
    test::MemoryKeyStore memory;
};
// The order of the bases matters: they are constructed as listed, so the key store exists before
// DevicesFixture takes it and is destroyed after it. As a member of this struct it would be
// constructed too late, after both bases.
struct Fixture : MemoryKeys, test::DevicesFixture {
    Fixture() : test::DevicesFixture(memory) {}
};

// Walks one center through its states in order: off, on with nothing to listen for, offering an
// invitation, and on again with nothing once the invitation is cancelled.
TEST(RecorderDevicesCenterTest, AFirstLaunchIsOffAndAPairingSwitchesHandoffOnWithOnlyTheInvitationsKey) {
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    center.start();
    fixture.runPending();
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusOff);
    EXPECT_FALSE(center.devices.get().enabled);
    EXPECT_FALSE(center.port.get());
    EXPECT_FALSE(center.pairingLink());
    EXPECT_FALSE(std::filesystem::exists(fixture.home.path() / "local/recorder-devices.json"));

    center.setEnabled(true);
    // With no paired recorder and no invitation there is no key a connection could be opened with,
    // so being switched on is not enough to open a port.
    ASSERT_TRUE(fixture.settle([&] { return center.status.get() == RecorderDevicesCenter::statusNoKeys; }));
    EXPECT_FALSE(center.port.get());

    center.beginPairing();
    // The invitation brings a bootstrap key of its own, and that one key is enough for the
    // listener to start.
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusReady);
    ASSERT_TRUE(center.invitation.get());
    const RecorderDevicesCenter::Invitation invitation = *center.invitation.get();
    EXPECT_EQ(invitation.code.size(), 6U);
    // The link is parsed back from its text, as a recorder would do after scanning it, so the
    // checks cover what the other side really learns.
    const std::optional<PairingLink> link = PairingLink::read(*center.pairingLink());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->computerID, center.devices.get().deviceID);
    EXPECT_EQ(link->pairID, invitation.pairID);
    EXPECT_EQ(link->code, invitation.code);
    // Read from disk and not from the center: the device ID in the link must be the one a later
    // launch will load.
    const auto written = RecorderDevices::load(test::diskFiles(), fixture.home.path() / "local/recorder-devices.json");
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->enabled);
    EXPECT_EQ(written->deviceID, center.devices.get().deviceID);

    ASSERT_TRUE(center.announcement.get());
    const RecorderDevicesCenter::Announcement& shown = *center.announcement.get();
    EXPECT_EQ(shown.name, "Nolt-" + center.devices.get().deviceID.text());
    EXPECT_EQ(shown.type, "_nolt-handoff._tcp");
    EXPECT_EQ(shown.port, *center.port.get());
    // The comparison keeps the order: "pair" comes last, and the test of the expired invitation
    // relies on that when it reads text.back().
    const std::vector<std::pair<std::string, std::string>> text{
        {"name", "Desk"}, {"version", "1"}, {"pair", invitation.pairID.text()}};
    EXPECT_EQ(shown.text, text);
    // Nothing was read from or written to the keyring for a pairing that is only offered.
    EXPECT_TRUE(fixture.memory.items.empty());

    // Cancelling takes away the only key, so the listener stops, but handoff itself stays on: the
    // status goes back to statusNoKeys and not to statusOff.
    center.cancelPairing();
    ASSERT_TRUE(fixture.settle([&] { return !center.port.get(); }));
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusNoKeys);
    EXPECT_FALSE(center.announcement.get());
}

// Plays the same exchange twice, each time with a fresh fixture, and changes only the person's
// answer, so whatever differs at the end comes from that answer.
TEST(RecorderDevicesCenterTest, TheWordsAreTheRecordersAndThePersonsAnswerDecides) {
    for (const bool match : {true, false}) {
        SCOPED_TRACE(match ? "words match" : "rejected");
        Fixture fixture;
        RecorderDevicesCenter& center = *fixture.center;
        center.beginPairing();
        ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
        auto offered = fixture.await(fixture.offer(*center.pairingLink()));
        ASSERT_TRUE(offered) << handoffMessage(offered.error());
        ASSERT_TRUE(fixture.settle([&] { return center.confirmation.get().has_value(); }));
        // The recorder's side holds its own words in the offer, and they must equal the ones the
        // center shows, or the person would have nothing to compare.
        EXPECT_EQ(*center.confirmation.get(), offered->words);
        EXPECT_EQ(center.incomingName.get(), "Test recorder");

        // The optional tells whether an answer has come at all, the expected inside it whether it
        // was a message or an error. The confirmation is spawned and not awaited, because the
        // answer depends on answerWords further down and awaiting it here would never get that
        // far.
        std::optional<std::expected<LocalMessage, HandoffError>> answer;
        fixture.recorder.spawn(test::storeResult(fixture.confirm(*offered), answer));
        // Undecided: the exchange waits, looking every tenth of a second.
        fixture.loop.advance(1);
        fixture.runPending();
        EXPECT_FALSE(answer);
        center.answerWords(match);
        // The recorder may read the answer before the computer's side has gone on from sending it.
        ASSERT_TRUE(fixture.settle([&] {
            // The clock is moved inside the condition because the waiting exchange looks again
            // only after a tenth of a second has passed, and settle evaluates the condition over
            // and over until it holds.
            fixture.loop.advance(0.1);
            return answer.has_value() && !center.confirmation.get();
        }));
        EXPECT_FALSE(center.confirmation.get());
        EXPECT_FALSE(center.incomingName.get());
        if (match) {
            // The optional is known to be filled by now, so this tests the expected inside it: a
            // message and not an error.
            ASSERT_TRUE(*answer) << handoffMessage(answer->error());
            ASSERT_EQ((*answer)->kind, LocalMessage::Kind::paired);
            ASSERT_TRUE((*answer)->data);
            // A reply of kind "paired" is not enough on its own. Its data must also verify under
            // the offered key, over the recorder's challenge with the computer's label and the
            // pair ID, which shows that the computer holds the same key.
            EXPECT_TRUE(LocalPairing::verifies(*(*answer)->data, offered->key,
                                               labelled(offered->challenge, LocalPairing::kComputerConfirmationLabel),
                                               offered->link.pairID));
            // The recorder can have its reply before the center has finished its own side, so the
            // list is waited for and not read at once.
            ASSERT_TRUE(fixture.settle([&] { return center.devices.get().peers.size() == 1; }));
            const PairedRecorder& peer = center.devices.get().peers.front();
            EXPECT_EQ(peer.id, offered->link.pairID);
            EXPECT_EQ(peer.peerID, kPhone);
            EXPECT_EQ(peer.name, "Test recorder");
            // The key is stored under the pair ID, not under the recorder's own ID, and as raw
            // bytes. Later launches and forget have to find it by the same two parts.
            const auto stored = fixture.memory.items.find({RecorderPairKeys::service(), offered->link.pairID.text()});
            ASSERT_NE(stored, fixture.memory.items.end());
            EXPECT_EQ(stored->second, std::string(offered->key.begin(), offered->key.end()));
            EXPECT_FALSE(center.invitation.get());
            EXPECT_FALSE(center.error.get());
            // The device list on disk holds the recorder and never its key.
            std::ifstream file(fixture.home.path() / "local/recorder-devices.json");
            // The extra parentheses around the first iterator are needed: without them the line
            // would declare a function and not a string.
            const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_NE(json.find("Test recorder"), std::string::npos);
            EXPECT_EQ(json.find(std::string(offered->key.begin(), offered->key.end())), std::string::npos);
        } else {
            // The recorder hears the same sentence in the computer's error message.
            ASSERT_FALSE(*answer);
            EXPECT_EQ(answer->error(), HandoffError(LocalRemoteError{message(LocalHandoffError::notPaired)}));
            EXPECT_EQ(center.error.get(), message(LocalHandoffError::notPaired));
            // The invitation stays, so the person can try again.
            EXPECT_TRUE(center.invitation.get());
            // A rejection leaves nothing behind: no peer in the list and no key in the store.
            EXPECT_TRUE(center.devices.get().peers.empty());
            EXPECT_TRUE(fixture.memory.items.empty());
        }
    }
}

// Attempts 1 to 5 leave the invitation open and show no error. The sixth clears it and sets the
// attempt limit as the error.
TEST(RecorderDevicesCenterTest, FiveWrongCodesPassAndTheSixthEndsTheInvitation) {
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    PairingLink wrong = *PairingLink::read(*center.pairingLink());
    // The real code could itself be "000000", and then the wrong one becomes "000001", so the two
    // differ whatever code was drawn.
    wrong.code = wrong.code == "000000" ? "000001" : "000000";
    for (int attempt = 1; attempt <= 6; ++attempt) {
        SCOPED_TRACE(attempt);
        auto offered = fixture.await(fixture.offer(wrong.text()));
        ASSERT_FALSE(offered);
        EXPECT_EQ(offered.error(), HandoffError(LocalHandoffError::codeMismatch));
        // The recorder may hear the refusal before the center has counted it, so the count is
        // waited for. The second half of the condition is for the sixth attempt, where the
        // invitation ends and the count need not be seen at 6.
        ASSERT_TRUE(fixture.settle([&] { return center.pairAttempts() == attempt || !center.invitation.get(); }));
        if (attempt <= 5) {
            EXPECT_TRUE(center.invitation.get());
            EXPECT_FALSE(center.error.get());
        }
    }
    EXPECT_FALSE(center.invitation.get());
    EXPECT_EQ(center.error.get(), std::string(RecorderDevicesCenter::attemptLimit));
    // The bootstrap key is gone with the invitation: the listener stops, no key being left.
    ASSERT_TRUE(fixture.settle([&] { return !center.port.get(); }));
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusNoKeys);
}

// Connects to the listener over plain TCP, writes `bytes`, ends its side and reads until the
// listener closes the connection, which it does after telling the center of the handshake.
void strayConnection(std::uint16_t port, std::string_view bytes) {
    // An assertion that fails in this helper returns from the helper only; the failure is
    // recorded, but the calling test goes on.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    // Bounds each read to 10 seconds, so a listener that did not close the connection would delay
    // the test and not hang it.
    const timeval wait{.tv_sec = 10, .tv_usec = 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // An empty case sends nothing and only connects and leaves. MSG_NOSIGNAL matters if the
    // listener has already closed its end: the send then fails with an error, where otherwise
    // SIGPIPE would end the whole test process.
    if (!bytes.empty()) ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(socket, SHUT_WR);
    char buffer[512];
    // What the listener sends back is thrown away. The loop ends on 0, an orderly close, and also
    // on a negative result, a reset or the timeout.
    while (::recv(socket, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(socket);
}

// Separates connections that merely reach the port from those that get as far as sending a code.
// If the first kind counted, anything that touches the port could use up the person's invitation.
TEST(RecorderDevicesCenterTest, OnlyConnectionsThatReachTheCodeStepUseUpAttempts) {
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    const std::uint16_t port = *center.port.get();
    // In order: no bytes at all, a request of another protocol, one byte repeated 64 times, and a
    // short TLS-like record with "hello" as its content. The last needs its length of 10 spelled
    // out because it holds a zero byte; without it the string would end after 3 characters.
    const std::vector<std::string> strays = {"", "GET / HTTP/1.0\r\n\r\n", std::string(64, '\x16'),
                                             std::string("\x16\x03\x01\x00\x05hello", 10)};
    // Three rounds of four strays and one TLS client make 15 connections, well over the 6 attempts
    // that would end the invitation if they counted.
    for (int round = 0; round < 3; ++round) {
        for (const std::string& bytes : strays) strayConnection(port, bytes);
        // A TLS client under a pair id that is not the invitation's.
        std::vector<std::uint8_t> key(32, static_cast<std::uint8_t>(round));
        const auto other = fixture.await(PairingBootstrap::connect({fixture.route()}, UUID::random(), key, 10, 10));
        EXPECT_FALSE(other);
    }
    // Lets the center handle whatever the listener has reported so far. A count of 0 read before
    // that would prove nothing.
    fixture.runPending();
    EXPECT_EQ(center.pairAttempts(), 0);
    ASSERT_TRUE(center.invitation.get());
    EXPECT_FALSE(center.error.get());

    // A wrong code names the invitation: that one counts.
    PairingLink wrong = *PairingLink::read(*center.pairingLink());
    wrong.code = wrong.code == "000000" ? "000001" : "000000";
    EXPECT_FALSE(fixture.await(fixture.offer(wrong.text())));
    ASSERT_TRUE(fixture.settle([&] { return center.pairAttempts() == 1; }));
    // Once more after the count has reached 1, to show that one wrong code is counted once and not
    // again by work still waiting.
    fixture.runPending();
    EXPECT_EQ(center.pairAttempts(), 1);
    EXPECT_TRUE(center.invitation.get());
}

// Expiry closes the invitation to the person but not at once to the network: the bootstrap key
// stays with the listener, so a late recorder gets a reason and not just a failed connection.
TEST(RecorderDevicesCenterTest, AnExpiredInvitationKeepsItsKeySoTheRecorderIsToldItExpired) {
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    // The link and the pair ID are copied before time moves on, because after expiry pairingLink()
    // gives nothing and the invitation is empty.
    const std::string link = *center.pairingLink();
    const UUID pairID = center.invitation.get()->pairID;
    fixture.loop.advance(LocalPairing::kLifetimeSeconds);
    ASSERT_TRUE(fixture.settle([&] { return !center.invitation.get(); }));
    fixture.runPending();
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusExpired);
    EXPECT_FALSE(center.pairingLink());
    ASSERT_TRUE(center.port.get());
    ASSERT_TRUE(center.announcement.get());
    EXPECT_EQ(center.announcement.get()->text.back(), std::make_pair(std::string("pair"), pairID.text()));

    // The pair ID and the code from the saved link give the bootstrap key the listener still
    // holds. So the connection below opens, and it is the pair request sent over it that is
    // refused.
    const LocalPairing self(kPhone, "Late recorder", pairID, PairingLink::read(link)->code, fixture.loop.clock().now());
    auto opened =
        fixture.await(PairingBootstrap::connect({fixture.route()}, pairID, bytesOf(self.bootstrapKey()), 10, 10));
    ASSERT_TRUE(opened) << handoffMessage(opened.error());
    LocalMessage request(LocalMessage::Kind::pair);
    request.pairing = self.hello();
    ASSERT_TRUE(fixture.await(opened->channel->send(std::move(request))));
    const auto reply = fixture.await(opened->channel->receive());
    // An error message from the other side comes out of receive as an error holding its text, not
    // as a message, so the refusal is checked in error().
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error(), HandoffError(LocalRemoteError{message(LocalHandoffError::invitationExpired)}));
    // The late request carried the right code and still counts as an attempt, but it must not
    // bring up words for the person to confirm.
    EXPECT_EQ(center.pairAttempts(), 1);
    EXPECT_FALSE(center.confirmation.get());

    // A new pairing starts over.
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.status.get() == RecorderDevicesCenter::statusReady; }));
    // The count belongs to one invitation: the attempt made on the expired one is not charged to
    // the new one.
    EXPECT_EQ(center.pairAttempts(), 0);
}

// Checks both sides of the limit: one second before expiredGraceSeconds have passed the port is
// still open, and at the full time it closes.
TEST(RecorderDevicesCenterTest, AnExpiredInvitationIsListenedForOnlyAWhile) {
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    fixture.loop.advance(LocalPairing::kLifetimeSeconds);
    ASSERT_TRUE(fixture.settle([&] { return center.status.get() == RecorderDevicesCenter::statusExpired; }));
    // Stops one second short of the limit. The pending work is run before the check, so a timer
    // that fired too early would show.
    fixture.loop.advance(RecorderDevicesCenter::expiredGraceSeconds - 1);
    fixture.runPending();
    EXPECT_TRUE(center.port.get()) << "a late recorder is still told the invitation expired";

    // Nothing paired needs the listener any more: it stops and nothing is announced.
    fixture.loop.advance(1);
    ASSERT_TRUE(fixture.settle([&] { return !center.port.get(); }));
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusNoKeys);
    EXPECT_FALSE(center.announcement.get());
    // The announcement must leave the network as well as the center's own value; the last call
    // recorded by the advertiser shows that it did.
    EXPECT_EQ(fixture.advertised->calls.back(), "withdraw");
}

// Follows a capture from the recorder to the inbox, through an import that makes no meeting and a
// second that does, and ends with the recorder being forgotten.
TEST(RecorderDevicesCenterTest, APairedRecorderDeliversIntoTheInboxAndEachCaptureIsImportedOnce) {
    Fixture fixture;
    const auto [pairID, key] = fixture.pairRecorder();
    // The next launch reads the list and the key afresh.
    fixture.make();
    RecorderDevicesCenter& center = *fixture.center;
    std::vector<std::filesystem::path> imported;
    std::vector<ImportStart> starts;
    std::map<UUID, UUID> meetings;
    bool importsMakeMeetings = false;
    // A local struct cannot use the variables of the function around it, so it is given references
    // to them. The test can then read what was imported and change importsMakeMeetings between two
    // imports.
    struct Library final : CaptureLibrary {
        std::vector<std::filesystem::path>& imported;
        std::vector<ImportStart>& starts;
        std::map<UUID, UUID>& meetings;
        bool& importsMakeMeetings;
        Library(std::vector<std::filesystem::path>& i, std::vector<ImportStart>& s, std::map<UUID, UUID>& m, bool& make)
            : imported(i), starts(s), meetings(m), importsMakeMeetings(make) {}
        bool busy() const override { return false; }
        // The center learns from this whether an import succeeded: import itself returns nothing,
        // so a capture is done once its ID has a meeting here.
        std::optional<UUID> meetingFor(const UUID& id) const override {
            const auto found = meetings.find(id);
            return found == meetings.end() ? std::nullopt : std::optional<UUID>(found->second);
        }
        std::optional<UUID> meetingWith(const UUID&, const std::string&) const override { return std::nullopt; }
        Task<void> import(std::filesystem::path bundle, ImportStart start) override {
            imported.push_back(bundle);
            starts.push_back(start);
            // The capture ID is read from the bundle in the inbox, so the meeting is filed under
            // the ID that meetingFor will be asked for. While the flag is off the import is
            // recorded but leaves no meeting.
            if (importsMakeMeetings) meetings[*CaptureBundle(bundle, test::diskFiles()).captureId()] = UUID::random();
            co_return;
        }
        std::vector<std::filesystem::path> durableFiles(const UUID&) override { return {}; }
    } library(imported, starts, meetings, importsMakeMeetings);
    // Set before start, so the center has a library to hand captures to from its first import run.
    center.library.set(library);
    center.start();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusReady);
    ASSERT_EQ(center.devices.get().peers.size(), 1U);

    const std::filesystem::path inbox = RecorderDevicesCenter::inboxFolder(fixture.home.path());
    // The inbox is a sibling of the home folder, not inside it. Its name is the 19 characters of
    // the prefix and 24 more that tell libraries apart, 43 in all.
    EXPECT_EQ(inbox.parent_path(), fixture.home.path().parent_path());
    EXPECT_EQ(inbox.filename().string().size(), std::string(".nolt-device-inbox-").size() + 24);
    EXPECT_TRUE(std::filesystem::is_directory(inbox));

    test::TemporaryDirectory phone;
    const CaptureBundle bundle = test::recordBundle(test::diskFiles(), phone.path(), 3, 1);
    const UUID captureID = *bundle.captureId();
    const auto receipt = fixture.await(fixture.deliver(pairID, key, bundle));
    ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
    EXPECT_EQ(receipt->captureID, captureID);
    // The import after the delivery found no meeting: the capture waits with the notice.
    ASSERT_TRUE(fixture.settle([&] { return imported.size() == 1 && center.error.get().has_value(); }));
    EXPECT_EQ(imported.front().filename(), CaptureBundle::directoryName(captureID));
    EXPECT_TRUE(imported.front().string().starts_with(inbox.string()));
    EXPECT_EQ(center.error.get(), std::string(RecorderDevicesCenter::attentionNotice));
    // The ten-second runs leave it alone for this launch.
    fixture.loop.advance(RecorderDevicesCenter::importSeconds * 3);
    fixture.runPending();
    EXPECT_EQ(imported.size(), 1U);

    // Tried again, it becomes a meeting: recorded in the inbox, the notice gone, never again.
    importsMakeMeetings = true;
    // Asking by hand lifts the hold that keeps the timed runs off this capture. The import now
    // makes a meeting, and that clears the notice.
    center.importAgain();
    ASSERT_TRUE(fixture.settle([&] { return imported.size() == 2 && !center.error.get(); }));
    // Neither a timed run nor another request by hand may import the capture again once it has a
    // meeting, so the count stays at 2.
    fixture.loop.advance(RecorderDevicesCenter::importSeconds);
    fixture.runPending();
    center.importAgain();
    fixture.runPending();
    EXPECT_EQ(imported.size(), 2U);
    // The delivery's import arrived on its own and leaves the open meeting open; the one asked
    // for again is the person's.
    EXPECT_EQ(starts, (std::vector{ImportStart::arrival, ImportStart::person}));

    // Forgetting the only recorder removes it from the list in memory and on disk, and its key
    // from the store. With no key left the listener stops too, while handoff stays on.
    center.forget(center.devices.get().peers.front());
    ASSERT_TRUE(fixture.settle([&] { return center.devices.get().peers.empty() && !center.port.get(); }));
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusNoKeys);
    EXPECT_TRUE(fixture.memory.items.empty());
    const auto written = RecorderDevices::load(test::diskFiles(), fixture.home.path() / "local/recorder-devices.json");
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->peers.empty());
}

// The cloud keys reach a paired recorder right after `authenticated`, and only while cloud
// handoff is on: never on the pairing connection, never to a proof that fails, and not when the
// keyring will not give them (the delivery still goes on).
TEST(RecorderDevicesCenterTest, APairedRecorderGetsTheCloudKeysAfterAuthenticationOnlyWhileCloudHandoffIsOn) {
    // One row is one situation: whether cloud handoff is on, how many cloud keys the store holds,
    // how reading them fails if it does, whether the recorder's proof is spoilt, and whether the
    // keys should reach the recorder.
    struct Case {
        const char* what;
        bool on;
        int keys;
        std::optional<KeyStoreError::Kind> cloudRefused;
        bool wrongProof;
        bool given;
    };
    const Case cases[] = {
        {"on, one key", true, 1, std::nullopt, false, true},
        {"on, two keys made on two devices", true, 2, std::nullopt, false, true},
        {"off, with a key", false, 1, std::nullopt, false, false},
        {"on, no key yet", true, 0, std::nullopt, false, false},
        {"on, no Secret Service for the cloud keys", true, 1, KeyStoreError::Kind::unavailable, false, false},
        {"on, a proof that fails", true, 1, std::nullopt, true, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Declared before the fixture, so it is destroyed after the center it is handed to.
        FakeCloudHandoff cloudHandoff;
        cloudHandoff.on = row.on;
        Fixture fixture;
        RecorderDevicesCenter& center = *fixture.center;
        center.cloudHandoff.set(cloudHandoff);
        // Paired while cloud handoff is on: the pairing's answers are the pairing's alone.
        const auto [pairID, key] = fixture.pairRecorder();
        // The keys are put straight into the store under the cloud service, each with an ID of its
        // own, so a row with 2 looks like a store holding keys from two devices.
        for (int made = 0; made < row.keys; ++made) {
            const HandoffKey cloud = HandoffKey::generate();
            fixture.memory.items[{CloudHandoffKeys::service(), UUID::random().text()}] =
                std::string(cloud.data.begin(), cloud.data.end());
        }
        // Read while the store still works: this list, in this order, is what the recorder must be
        // given further down.
        const auto held = fixture.await(CloudHandoffKeys::readAll(fixture.memory));
        ASSERT_TRUE(held);
        ASSERT_EQ(held->size(), std::size_t(row.keys));
        // Only now, because pairing and reading the list above needed a working store. The failure
        // covers the cloud service alone, so the recorder's own key can still be read and its
        // delivery goes on.
        if (row.cloudRefused)
            fixture.memory.failingServices[CloudHandoffKeys::service()] = KeyStoreError::of(*row.cloudRefused);
        test::TemporaryDirectory phone;
        const CaptureBundle bundle = test::recordBundle(test::diskFiles(), phone.path(), 1, 0);

        if (row.wrongProof) {
            // The connection is opened with the right key, so it comes up. Only the proof sent
            // over it is made with another key, and the refusal therefore belongs to the
            // authentication step.
            auto channel = LocalChannel::outgoing(fixture.route(), pairID, key, 10);
            ASSERT_TRUE(channel);
            ASSERT_TRUE(fixture.await((*channel)->open()));
            std::vector<std::uint8_t> other = key;
            // Flipping one bit gives a key of the same length that is sure to differ from the real
            // one.
            other.front() ^= 1;
            const auto in = fixture.await(LocalCaptureClient::authenticate(**channel, pairID, other));
            ASSERT_FALSE(in);
            // The answer was the refusal, not a key.
            EXPECT_EQ(in.error(), HandoffError(LocalRemoteError{message(LocalHandoffError::notPaired)}));
            // The refusal is all this row has to show, so the delivery below is skipped.
            continue;
        }
        std::vector<CloudHandoffKey> given;
        const auto receipt = fixture.await(fixture.deliver(pairID, key, bundle, &given));
        ASSERT_TRUE(receipt) << handoffMessage(receipt.error());
        // The whole list is compared, so a missing key, an extra one or another order fails. In
        // the rows that give nothing the list must stay empty although the delivery itself
        // succeeded.
        EXPECT_EQ(given, row.given ? *held : std::vector<CloudHandoffKey>{});
        // A keyring that refused the cloud keys is the cloud section's to say, not this one's.
        EXPECT_EQ(center.error.get(), std::nullopt);
    }
}

// A missing inbox does not stop the listener. The recorder can still connect and authenticate, and
// is refused with a reason when it tries to deliver.
TEST(RecorderDevicesCenterTest, WithoutAnInboxARecorderIsToldThereIsNoRoom) {
    Fixture fixture;
    const auto [pairID, key] = fixture.pairRecorder();
    // A file where the inbox folder goes.
    const std::filesystem::path inbox = RecorderDevicesCenter::inboxFolder(fixture.home.path());
    // Whatever lies at that path has to go first, since a file cannot be written where a folder
    // stands.
    std::filesystem::remove_all(inbox);
    std::ofstream(inbox) << "not a folder";
    fixture.make();
    RecorderDevicesCenter& center = *fixture.center;
    // The error is there as soon as the center is made, before start is called.
    ASSERT_TRUE(center.error.get());
    center.start();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    test::TemporaryDirectory phone;
    const auto refused =
        fixture.await(fixture.deliver(pairID, key, test::recordBundle(test::diskFiles(), phone.path(), 1, 0)));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), HandoffError(LocalRemoteError{message(LocalHandoffError::storageFull)}));
    // The inbox path lies beside the home folder, so removing the temporary home would leave this
    // file behind.
    std::filesystem::remove(inbox);
}

// Crosses the two kinds of key in both directions: a bootstrap connection that tries to
// authenticate, and a paired recorder's connection that tries to pair. Each is genuine for its own
// purpose and must fail for the other.
TEST(RecorderDevicesCenterTest, OnlyTheKeyOfTheNamedPairIdLetsARecorderIn) {
    Fixture fixture;
    const auto [pairID, key] = fixture.pairRecorder();
    RecorderDevicesCenter& center = *fixture.center;
    // An open invitation's bootstrap key opens a connection, but never as the paired recorder.
    center.beginPairing();
    // The paired recorder already keeps the listener open, so an open port alone does not show
    // that the invitation's key has been taken in. The pending work is run as well before
    // connecting with it.
    ASSERT_TRUE(fixture.settle([&] { return center.invitation.get().has_value() && center.port.get(); }));
    fixture.runPending();
    const RecorderDevicesCenter::Invitation invitation = *center.invitation.get();
    const LocalPairing::Key bootstrap = LocalPairing::bootstrapKey(invitation.code, invitation.pairID);
    auto channel = LocalChannel::outgoing(fixture.route(), invitation.pairID, bootstrap, 10);
    ASSERT_TRUE(channel);
    ASSERT_TRUE(fixture.await((*channel)->open()));
    // The pair ID and the key given here are the real ones of the paired recorder. They are
    // refused all the same, because the connection was opened under the invitation's pair ID.
    const auto in = fixture.await(LocalCaptureClient::authenticate(**channel, pairID, key));
    ASSERT_FALSE(in);
    EXPECT_EQ(in.error(), HandoffError(LocalRemoteError{message(LocalHandoffError::notPaired)}));

    // A paired recorder's key does not start a pairing either.
    auto own = LocalChannel::outgoing(fixture.route(), pairID, key, 10);
    ASSERT_TRUE(own);
    ASSERT_TRUE(fixture.await((*own)->open()));
    // The challenge is still answered on this connection, so the refusal further down comes from
    // the pair request and not from this first step.
    const auto challenge = fixture.await(PairingBootstrap::open(**own));
    ASSERT_TRUE(challenge);
    // The pair ID and the code are those of the open invitation, so the key the connection was
    // opened with is all that is wrong with this request.
    const LocalPairing self(kPhone, "Test recorder", invitation.pairID, invitation.code, fixture.loop.clock().now());
    LocalMessage request(LocalMessage::Kind::pair);
    request.pairing = self.hello();
    ASSERT_TRUE(fixture.await((*own)->send(std::move(request))));
    const auto reply = fixture.await((*own)->receive());
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error(), HandoffError(LocalRemoteError{message(LocalHandoffError::notPaired)}));
    EXPECT_FALSE(center.confirmation.get());
}

TEST(RecorderDevicesCenterTest, TheAnnouncementGoesOnTheNetworkChangesInPlaceAndIsWithdrawnWhenSwitchedOff) {
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    // Each call to the advertiser is recorded as one line of text, in order, so the test can check
    // which calls were made and also how many.
    std::vector<std::string>& calls = fixture.advertised->calls;
    center.start();
    fixture.runPending();
    EXPECT_TRUE(calls.empty());

    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    // The recorded line has the name, type and port first and then the TXT entries sorted by key.
    // That is why "pair" stands before "version" here, although the announcement itself lists it
    // last.
    const std::string service = "Nolt-" + center.devices.get().deviceID.text() + " _nolt-handoff._tcp " +
                                std::to_string(*center.port.get()) + " ";
    const std::string pairID = center.invitation.get()->pairID.text();
    ASSERT_EQ(calls, std::vector<std::string>{"advertise " + service + "name=Desk;pair=" + pairID + ";version=1"});

    // Pairing ends the invitation; the listener stays for the paired recorder, so only the
    // TXT record loses its "pair" key.
    auto offered = fixture.await(fixture.offer(*center.pairingLink()));
    ASSERT_TRUE(offered) << handoffMessage(offered.error());
    ASSERT_TRUE(fixture.settle([&] { return center.confirmation.get().has_value(); }));
    std::optional<std::expected<LocalMessage, HandoffError>> answer;
    fixture.recorder.spawn(test::storeResult(fixture.confirm(*offered), answer));
    center.answerWords(true);
    // Waits for the recorder's answer, the end of the invitation and the second advertiser call
    // together, since they need not happen in the same turn of the loop.
    ASSERT_TRUE(fixture.settle([&] {
        fixture.loop.advance(0.1);
        return answer.has_value() && !center.invitation.get() && calls.size() == 2;
    }));
    EXPECT_EQ(calls.back(), "txt name=Desk;version=1");
    EXPECT_TRUE(center.port.get());

    // A new invitation puts its pair id back in place.
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls.back(), "txt name=Desk;pair=" + center.invitation.get()->pairID.text() + ";version=1");

    center.setEnabled(false);
    ASSERT_TRUE(fixture.settle([&] { return !center.port.get(); }));
    EXPECT_EQ(calls.back(), "withdraw");
    // Four calls in all: one advertise, two changes of the TXT record and one withdraw.
    // Advertising anew for each change would have shown up here as more calls.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_FALSE(center.error.get());
}

TEST(RecorderDevicesCenterTest, ARefusedAnnouncementIsTheErrorLine) {
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    const DNSSDError refused{DNSSDError::Kind::failed, "collision"};
    // Set before pairing begins, because the advertiser is called as soon as the listener has its
    // port.
    fixture.advertised->refuse = refused;
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.error.get().has_value(); }));
    EXPECT_EQ(center.error.get(), refused.message());
    ASSERT_EQ(fixture.advertised->calls.size(), 1u);
    EXPECT_TRUE(fixture.advertised->calls.front().starts_with("advertise Nolt-"));
}

// The advertiser's news decides the wording. While it waits for its service the reason is part of
// the status and there is no error; after a refusal the status stays short and the reason becomes
// the error.
TEST(RecorderDevicesCenterTest, WhileTheAnnouncementIsOffTheNetworkTheStatusSaysNotReadyAndWhy) {
    using State = ServiceAdvertiser::Status::State;
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    // A copy, because the announcement it comes from is gone once handoff is switched off at the
    // end.
    const std::string name = center.announcement.get()->name;
    const DNSSDError absent{DNSSDError::Kind::unavailable, "no system bus"};
    const DNSSDError refused{DNSSDError::Kind::failed, "collision"};
    struct Case {
        const char* name;
        ServiceAdvertiser::Status news;
        std::string status;
        std::optional<std::string> error;
    };
    // The rows run in order on one center, so each must also clear what the one before left:
    // "announced" has to remove the waiting reason from the status before the refusal arrives.
    const std::vector<Case> cases = {
        {"no Avahi service",
         {State::waiting, name, absent},
         "Not ready for local handoff. " + absent.message(),
         std::nullopt},
        {"the service came",
         {State::announced, name, std::nullopt},
         std::string(RecorderDevicesCenter::statusReady),
         std::nullopt},
        {"the service refused", {State::failed, name, refused}, "Not ready for local handoff", refused.message()},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Calls the advertiser's callback directly, as it would be called when news comes in. The
        // news carries the announced name, so it concerns the announcement now in place.
        fixture.advertiser->statusChanged(testCase.news);
        ASSERT_TRUE(fixture.settle([&] { return center.status.get() == testCase.status; })) << center.status.get();
        EXPECT_EQ(center.error.get(), testCase.error);
    }
    // Switched off, the status is that and no longer the announcement's.
    center.setEnabled(false);
    ASSERT_TRUE(fixture.settle([&] { return !center.port.get(); }));
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusOff);
}

// Switches off at the most delicate moment, with a recorder connected and an exchange waiting for
// the person's answer.
TEST(RecorderDevicesCenterTest, SwitchingOffDuringTheWordsEndsEverything) {
    Fixture fixture;
    RecorderDevicesCenter& center = *fixture.center;
    center.beginPairing();
    ASSERT_TRUE(fixture.settle([&] { return center.port.get().has_value(); }));
    auto offered = fixture.await(fixture.offer(*center.pairingLink()));
    ASSERT_TRUE(offered);
    ASSERT_TRUE(fixture.settle([&] { return center.confirmation.get().has_value(); }));
    center.setEnabled(false);
    // A closed port only keeps new connections out. The channel that was waiting for the words has
    // to end too, so both are waited for.
    ASSERT_TRUE(fixture.settle([&] { return !center.port.get() && center.openChannels() == 0; }));
    EXPECT_EQ(center.status.get(), RecorderDevicesCenter::statusOff);
    EXPECT_FALSE(center.invitation.get());
    EXPECT_FALSE(center.confirmation.get());
    EXPECT_FALSE(center.devices.get().enabled);
    const auto answer = fixture.await(fixture.confirm(*offered));
    // The recorder may get an error or some other message, depending on how far the closing got.
    // What it must not get is "paired".
    EXPECT_FALSE(answer && (*answer).kind == LocalMessage::Kind::paired);
}

// Two separate launches, each in a block with its own fixture, so that the failure set in the
// first cannot reach the second.
TEST(RecorderDevicesCenterTest, ALockedKeyringOrADamagedListIsSaidAndNothingListens) {
    {
        Fixture fixture;
        fixture.pairRecorder();
        // Set after the pairing, which needed a working store. This one makes the whole store
        // fail, not a single service.
        fixture.memory.failure = KeyStoreError::of(KeyStoreError::Kind::locked);
        fixture.make();
        fixture.center->start();
        ASSERT_TRUE(fixture.settle([&] { return fixture.center->error.get().has_value(); }));
        EXPECT_EQ(fixture.center->error.get(), message(LocalHandoffError::keychain(0)));
        EXPECT_FALSE(fixture.center->port.get());
    }
    {
        Fixture fixture;
        std::filesystem::create_directories(fixture.home.path() / "local");
        // A schema version the center does not read, so the file counts as damaged although it is
        // well-formed JSON.
        std::ofstream(fixture.home.path() / "local/recorder-devices.json") << "{\"schemaVersion\": 7}";
        fixture.make();
        ASSERT_TRUE(fixture.center->error.get());
        // A list that cannot be read leaves handoff off, so start has no reason to open a port.
        EXPECT_FALSE(fixture.center->devices.get().enabled);
        // While handoff is off the keyring is never asked.
        fixture.memory.failure = KeyStoreError::of(KeyStoreError::Kind::locked);
        fixture.center->start();
        fixture.runPending();
        EXPECT_EQ(fixture.center->status.get(), RecorderDevicesCenter::statusOff);
    }
}

// A damaged device list is said, but what recorders already handed over still becomes meetings:
// the inbox does not hang on the list.
TEST(RecorderDevicesCenterTest, ADamagedListStillImportsTheCapturesAlreadyReceived) {
    Fixture fixture;
    const auto [pairID, key] = fixture.pairRecorder();
    fixture.make();
    fixture.center->start();
    ASSERT_TRUE(fixture.settle([&] { return fixture.center->port.get().has_value(); }));
    test::TemporaryDirectory phone;
    const CaptureBundle bundle = test::recordBundle(test::diskFiles(), phone.path(), 2, 1);
    // This center has no library set, so the capture is received and acknowledged but stays in the
    // inbox for the launch after it.
    const auto receipt = fixture.await(fixture.deliver(pairID, key, bundle));
    ASSERT_TRUE(receipt) << handoffMessage(receipt.error());

    // Opening the stream empties the file first, so the whole list, the paired recorder included,
    // is replaced.
    std::ofstream(fixture.home.path() / "local/recorder-devices.json") << "{\"schemaVersion\": 7}";
    fixture.make();
    ASSERT_TRUE(fixture.center->error.get());
    struct Library final : CaptureLibrary {
        std::vector<std::filesystem::path> imported;
        bool busy() const override { return false; }
        // No capture has a meeting here, so the one in the inbox counts as not yet imported and is
        // offered to import.
        std::optional<UUID> meetingFor(const UUID&) const override { return std::nullopt; }
        std::optional<UUID> meetingWith(const UUID&, const std::string&) const override { return std::nullopt; }
        Task<void> import(std::filesystem::path bundle, ImportStart) override {
            imported.push_back(std::move(bundle));
            co_return;
        }
        std::vector<std::filesystem::path> durableFiles(const UUID&) override { return {}; }
    } library;
    fixture.center->library.set(library);
    // The damaged list leaves handoff off, and still start must go through the inbox and import
    // what lies there.
    fixture.center->start();
    ASSERT_TRUE(fixture.settle([&] { return library.imported.size() == 1; }));
    EXPECT_EQ(library.imported.front().filename(), CaptureBundle::directoryName(receipt->captureID));
    // The library was declared after the fixture and so is destroyed before it. The center has to
    // go first, or it would be left referring to a library that no longer exists.
    fixture.center.reset();
}

}  // namespace
}  // namespace nolt
