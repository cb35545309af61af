// The recorder test peer against a computer over loopback: the computer side (listener,
// admission, the pairing's computer half, serve into a receiver) runs on a thread of this
// process, or in a forked child when the test kills it. The peer is a real process with its own
// HOME, killed with SIGKILL where a test says so.
#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/Base64.h"
#include "core/base/SystemClock.h"
#include "core/files/PosixFileSystem.h"
#include "core/process/ChildProcess.h"
#include "handoff/LocalCaptureClient.h"
#include "handoff/LocalListener.h"
#include "handoff/PairingLink.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "../handoff/AwaitInto.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = LocalMessage::Kind;

const UUID kPaired = *UUID::parse("6A1B2C3D-1234-4ABC-8DEF-0123456789AB");
const std::vector<std::uint8_t> kPairedKey(32, 0x5A);

std::vector<std::uint8_t> labelled(std::vector<std::uint8_t> challenge, std::string_view label) {
    challenge.insert(challenge.end(), label.begin(), label.end());
    return challenge;
}

// The computer: one conversation at a time, each admitted, then served or paired.
class Computer {
public:
    explicit Computer(const fs::path& inbox) {
        receiver_ = LocalCaptureReceiver::make(files_, inbox, clock_).value();
        listener_ = LocalListener::listen(TLSContext::server(keys_), "127.0.0.1").value();
    }
    ~Computer() { stop(); }

    std::uint16_t port() const { return listener_->port(); }
    LocalCaptureReceiver& receiver() { return *receiver_; }

    void pairedWith(const UUID& id, const std::vector<std::uint8_t>& key) {
        pairKeys_[id] = key;
        ASSERT_TRUE(keys_->replace(pairKeys_));
    }
    // An open invitation: its bootstrap key joins the live keys; the link to give the peer.
    std::string invite() {
        invitation_.emplace(UUID::random(), "Test computer", UUID::random(), std::nullopt, clock_.now());
        std::map<UUID, std::vector<std::uint8_t>> live = pairKeys_;
        const LocalPairing::Key bootstrap = invitation_->bootstrapKey();
        live[invitation_->hello().pairID] = std::vector<std::uint8_t>(bootstrap.begin(), bootstrap.end());
        EXPECT_TRUE(keys_->replace(live));
        return PairingLink::of(*invitation_).text();
    }
    std::string words() const { return words_.load() ? *wordsShown_ : std::string(); }

    void start() {
        worker_ = std::thread([this] { run(); });
    }
    void stop() {
        stopping_.store(true);
        listener_->close();
        if (worker_.joinable()) worker_.join();
    }
    // Runs the conversations on this thread until the process is killed.
    [[noreturn]] void runForever() {
        run();
        _exit(0);
    }

private:
    void run() {
        ManualLoop loop;
        TaskScope scope(loop);
        for (;;) {
            auto connection = listener_->next(3);
            if (!connection) {
                if (stopping_.load()) return;
                continue;
            }
            const std::optional<UUID> presented = (*connection)->presentedIdentity();
            LocalChannel channel(std::move(*connection), 30);
            std::optional<std::expected<void, HandoffError>> done;
            scope.spawn(test::into(converse(channel, presented), done));
            loop.runUntil([&] { return done.has_value(); }, 600);
        }
    }

    static Task<std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError>> keyOf(
        std::map<UUID, std::vector<std::uint8_t>> keys, UUID id) {
        if (!keys.contains(id)) co_return std::optional<std::vector<std::uint8_t>>();
        co_return std::optional<std::vector<std::uint8_t>>(keys[id]);
    }

    Task<std::expected<void, HandoffError>> converse(LocalChannel& channel, std::optional<UUID> presented) {
        std::optional<UUID> bootstrap;
        if (invitation_) bootstrap = invitation_->hello().pairID;
        auto keys = pairKeys_;
        LocalCaptureClient::KeyLookup lookup = [keys](UUID id) { return keyOf(keys, id); };
        auto admitted = co_await LocalCaptureClient::admit(channel, presented, bootstrap, std::move(lookup));
        std::expected<void, HandoffError> result;
        if (!admitted) {
            result = std::unexpected(admitted.error());
        } else if (admitted->kind == LocalCaptureClient::Admission::Kind::pairing) {
            result = co_await pair(channel, *admitted);
        } else {
            result = co_await LocalCaptureClient::serve(channel, *receiver_);
        }
        if (!result) {
            co_await LocalCaptureClient::refuse(channel, result.error());
        }
        channel.close();
        co_return result;
    }

    // The computer's half of the exchange, the person accepting the words at once.
    Task<std::expected<void, HandoffError>> pair(LocalChannel& channel, LocalCaptureClient::Admission admitted) {
        if (!admitted.request->pairing) co_return handoffFailure(LocalHandoffError::notPaired);
        const PairingHello hello = *admitted.request->pairing;
        auto key = invitation_->agreement(hello, clock_.now());
        if (!key) co_return std::unexpected(key.error());
        // Shown before the reply goes, as the recorder shows its words once it has the reply.
        wordsShown_ = std::make_shared<std::string>(LocalPairing::confirmationWords(*key));
        words_.store(true);
        LocalMessage reply(Kind::pair);
        reply.pairing = invitation_->hello();
        auto sent = co_await channel.send(std::move(reply));
        if (!sent) co_return sent;
        auto confirmation = co_await channel.receive();
        if (!confirmation) co_return std::unexpected(confirmation.error());
        if (confirmation->kind != Kind::confirm || !confirmation->data ||
            !LocalPairing::verifies(*confirmation->data, *key,
                                    labelled(admitted.challenge, LocalPairing::kRecorderConfirmationLabel), hello.pairID)) {
            co_return handoffFailure(LocalHandoffError::notPaired);
        }
        invitation_.reset();
        pairedWith(hello.pairID, std::vector<std::uint8_t>(key->begin(), key->end()));
        LocalMessage paired(Kind::paired);
        const HMACSHA256::Code proof =
            LocalPairing::proof(*key, labelled(admitted.challenge, LocalPairing::kComputerConfirmationLabel), hello.pairID);
        paired.data = std::vector<std::uint8_t>(proof.begin(), proof.end());
        auto done = co_await channel.send(std::move(paired));
        co_return done;
    }

    PosixFileSystem files_;
    SystemClock clock_;
    std::unique_ptr<LocalCaptureReceiver> receiver_;
    std::shared_ptr<ListenerKeys> keys_ = std::make_shared<ListenerKeys>();
    std::unique_ptr<LocalListener> listener_;
    std::map<UUID, std::vector<std::uint8_t>> pairKeys_;
    std::optional<LocalPairing> invitation_;
    std::shared_ptr<std::string> wordsShown_;
    std::atomic<bool> words_ = false;
    std::atomic<bool> stopping_ = false;
    std::thread worker_;
};

// The peer process, talked to line by line.
class Peer {
public:
    explicit Peer(const fs::path& home) {
        ChildProcess::Options options;
        options.program = (test::programsDirectory() / "nolt-recorder-peer").string();
        options.environment = std::vector<std::string>{"HOME=" + home.string(), "PATH=/usr/bin:/bin"};
        auto spawned = ChildProcess::spawn(std::move(options));
        EXPECT_TRUE(spawned) << spawned.error().message();
        process_.emplace(std::move(*spawned));
    }
    ~Peer() {
        if (process_) {
            (void)process_->writeInput("quit\n", 5s);
            (void)process_->wait(10s);
        }
    }
    void say(const std::string& line) { EXPECT_TRUE(process_->writeInput(line + "\n", 10s)); }
    std::string answer(ChildProcess::Duration timeout = 120s) {
        auto line = process_->readOutputLine(timeout);
        EXPECT_TRUE(line && *line) << (line ? "end of output" : line.error().message());
        return line && *line ? **line : std::string();
    }
    std::string ask(const std::string& line) {
        say(line);
        return answer();
    }
    void kill() {
        ::kill(process_->processID(), SIGKILL);
        (void)process_->wait(10s);
        process_.reset();
    }

private:
    std::optional<ChildProcess> process_;
};

void prePair(const fs::path& home) {
    fs::create_directories(home);
    std::ofstream(home / "pair-key") << kPaired.text() << " " << Base64::encode(kPairedKey) << "\n";
}

// The answers of a whole send: the saved lines, then the sent line.
std::vector<std::string> sendAll(Peer& peer, const std::string& id) {
    std::vector<std::string> lines;
    peer.say("send " + id);
    for (;;) {
        lines.push_back(peer.answer());
        if (lines.back().rfind("saved ", 0) != 0) return lines;
    }
}

std::size_t storedFiles(const fs::path& inbox, const UUID& id) {
    const fs::path bundle = inbox / "partial" / id.text() / CaptureBundle::directoryName(id);
    std::size_t count = 0;
    for (const char* sub : {"segments", "photos"}) {
        if (fs::exists(bundle / sub)) count += test::entryNames(bundle / sub).size();
    }
    return count;
}

class RecorderPeerTest : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    fs::path inbox = root / "inbox";
    fs::path home = root / "recorder";
};

TEST_F(RecorderPeerTest, PairsAndDeliversARealCapture) {
    Computer computer(inbox);
    const std::string link = computer.invite();
    computer.start();
    fs::create_directories(home);
    Peer peer(home);
    EXPECT_EQ(peer.ask("route 127.0.0.1 " + std::to_string(computer.port())), "route 127.0.0.1 " + std::to_string(computer.port()));
    const std::string words = peer.ask("pair " + link);
    ASSERT_EQ(words.rfind("words ", 0), 0u) << words;
    EXPECT_EQ(words, "words " + computer.words());
    const std::string paired = peer.ask("confirm");
    ASSERT_EQ(paired.rfind("paired ", 0), 0u) << paired;

    const std::string made = peer.ask("make-capture 25 1 4=Decision");
    ASSERT_EQ(made.rfind("capture ", 0), 0u) << made;
    const std::string id = made.substr(8);
    const auto lines = sendAll(peer, id);
    EXPECT_EQ(lines, (std::vector<std::string>{"saved 1 4", "saved 2 4", "saved 3 4", "saved 4 4",
                                               lines.back()}));
    ASSERT_EQ(lines.back().rfind("sent " + id + " ", 0), 0u) << lines.back();
    computer.stop();
    EXPECT_EQ(computer.receiver().readyCaptureIDs(), std::vector<UUID>{*UUID::parse(id)});
    const fs::path ready = inbox / "ready" / (id + ".noltcapture");
    EXPECT_EQ(test::readFile(ready / "segments" / "0003.aac"),
              test::readFile(home / "captures" / (id + ".noltcapture") / "segments" / "0003.aac"));
    // A segment the computer holds decodes as 10 s of AAC by an independent reader.
    const std::string probe = "ffprobe -v error -count_packets -show_entries stream=codec_name,nb_read_packets -of csv=p=0 '" +
                              (ready / "segments" / "0001.aac").string() + "'";
    FILE* out = popen(probe.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[128] = {};
    ASSERT_NE(fgets(line, sizeof line, out), nullptr);
    pclose(out);
    EXPECT_EQ(std::string(line), "aac,469\n");
}

TEST_F(RecorderPeerTest, ARecorderKilledMidDeliveryIsAskedForExactlyTheRest) {
    prePair(home);
    Computer computer(inbox);
    computer.pairedWith(kPaired, kPairedKey);
    computer.start();
    const std::string route = "route 127.0.0.1 " + std::to_string(computer.port());
    std::string id;
    {
        Peer peer(home);
        peer.ask(route);
        id = peer.ask("make-capture 35 2 3=Start").substr(8);
        peer.say("send " + id);
        EXPECT_EQ(peer.answer(), "saved 1 6");
        EXPECT_EQ(peer.answer(), "saved 2 6");
        EXPECT_EQ(peer.answer(), "saved 3 6");
        peer.kill();
    }
    Peer again(home);
    again.ask(route);
    const auto lines = sendAll(again, id);
    EXPECT_EQ(lines, (std::vector<std::string>{"saved 1 3", "saved 2 3", "saved 3 3", lines.back()}));
    EXPECT_EQ(lines.back().rfind("sent " + id, 0), 0u) << lines.back();
}

TEST_F(RecorderPeerTest, AComputerKilledWhileFilesArriveAsksForExactlyTheRestWhenStartedAgain) {
    prePair(home);
    // The computer in a child process of its own, so it can be killed; its port comes back
    // through a pipe.
    auto startComputer = [&]() -> std::pair<pid_t, std::uint16_t> {
        int ports[2];
        EXPECT_EQ(pipe(ports), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ports[0]);
            Computer computer(inbox);
            computer.pairedWith(kPaired, kPairedKey);
            const std::uint16_t port = computer.port();
            (void)!write(ports[1], &port, sizeof port);
            close(ports[1]);
            computer.runForever();
        }
        close(ports[1]);
        std::uint16_t port = 0;
        EXPECT_EQ(read(ports[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
        close(ports[0]);
        return {child, port};
    };
    Peer peer(home);
    const std::string id = peer.ask("make-capture 35 2").substr(8);
    auto [first, firstPort] = startComputer();
    peer.ask("route 127.0.0.1 " + std::to_string(firstPort));
    peer.say("send " + id);
    EXPECT_EQ(peer.answer(), "saved 1 6");
    EXPECT_EQ(peer.answer(), "saved 2 6");
    ::kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    for (std::string line = peer.answer(); line.rfind("saved ", 0) == 0; line = peer.answer()) {
    }
    const std::size_t stored = storedFiles(inbox, *UUID::parse(id));
    EXPECT_GE(stored, 2u);

    auto [second, secondPort] = startComputer();
    peer.ask("route 127.0.0.1 " + std::to_string(secondPort));
    const auto lines = sendAll(peer, id);
    const std::size_t rest = 6 - stored;
    ASSERT_EQ(lines.size(), rest + 1);
    EXPECT_EQ(lines.front(), "saved 1 " + std::to_string(rest));
    EXPECT_EQ(lines.back().rfind("sent " + id, 0), 0u) << lines.back();
    ::kill(second, SIGKILL);
    waitpid(second, &status, 0);
    EXPECT_TRUE(fs::is_directory(inbox / "ready" / (id + ".noltcapture")));
}

}  // namespace
}  // namespace nolt
