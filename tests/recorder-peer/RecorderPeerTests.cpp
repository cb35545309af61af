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

#include "TestComputer.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Computer;

const UUID kPaired = *UUID::parse("6A1B2C3D-1234-4ABC-8DEF-0123456789AB");
const std::vector<std::uint8_t> kPairedKey(32, 0x5A);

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

// The files of capture `id` the computer holds, still arriving or ready.
std::size_t storedFiles(const fs::path& inbox, const UUID& id) {
    const fs::path ready = inbox / "ready" / CaptureBundle::directoryName(id);
    const fs::path bundle =
        fs::exists(ready) ? ready : inbox / "partial" / id.text() / CaptureBundle::directoryName(id);
    std::size_t count = 0;
    // A write the kill cut short may leave its hidden temporary file: not a stored file.
    for (const char* sub : {"segments", "photos"}) {
        if (!fs::exists(bundle / sub)) continue;
        for (const std::string& name : test::entryNames(bundle / sub)) count += name.front() != '.';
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
    EXPECT_EQ(peer.ask("route 127.0.0.1 " + std::to_string(computer.port())),
              "route 127.0.0.1 " + std::to_string(computer.port()));
    const std::string words = peer.ask("pair " + link);
    ASSERT_EQ(words.rfind("words ", 0), 0u) << words;
    EXPECT_EQ(words, "words " + computer.words());
    const std::string paired = peer.ask("confirm");
    ASSERT_EQ(paired.rfind("paired ", 0), 0u) << paired;

    const std::string made = peer.ask("make-capture 25 1 4=Decision");
    ASSERT_EQ(made.rfind("capture ", 0), 0u) << made;
    const std::string id = made.substr(8);
    const auto lines = sendAll(peer, id);
    EXPECT_EQ(lines, (std::vector<std::string>{"saved 1 4", "saved 2 4", "saved 3 4", "saved 4 4", lines.back()}));
    ASSERT_EQ(lines.back().rfind("sent " + id + " ", 0), 0u) << lines.back();
    computer.stop();
    EXPECT_EQ(computer.receiver().readyCaptureIDs(), std::vector<UUID>{*UUID::parse(id)});
    const fs::path ready = inbox / "ready" / (id + ".noltcapture");
    EXPECT_EQ(test::readFile(ready / "segments" / "0003.aac"),
              test::readFile(home / "captures" / (id + ".noltcapture") / "segments" / "0003.aac"));
    // A segment the computer holds decodes as 10 s of AAC by an independent reader.
    const std::string probe =
        "ffprobe -v error -count_packets -show_entries stream=codec_name,nb_read_packets -of csv=p=0 '" +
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
    // Between its line and the kill the recorder may have sent more, which the computer then
    // holds: the rest is what the computer holds once that conversation is over.
    ASSERT_TRUE(computer.waitForConversations(1));
    const std::size_t stored = storedFiles(inbox, *UUID::parse(id));
    ASSERT_GE(stored, 3u);
    ASSERT_LE(stored, 6u);
    const std::size_t rest = 6 - stored;
    Peer again(home);
    again.ask(route);
    const auto lines = sendAll(again, id);
    std::vector<std::string> expected;
    for (std::size_t at = 1; at <= rest; ++at)
        expected.push_back("saved " + std::to_string(at) + " " + std::to_string(rest));
    expected.push_back(lines.back());
    EXPECT_EQ(lines, expected);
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

TEST_F(RecorderPeerTest, AWatchCaptureTakenOverThroughALossyPipeIsDeliveredAfterBothEndsAreKilled) {
    prePair(home);
    Computer computer(inbox);
    computer.pairedWith(kPaired, kPairedKey);
    computer.start();
    const std::string route = "route 127.0.0.1 " + std::to_string(computer.port());
    {
        // The watch and the phone die together, in the middle of the take-over.
        Peer peer(home);
        peer.ask(route);
        // Held after the second packet, so the kill lands there however loaded the machine is.
        peer.say("watch-send 45 seed 7 hold-after 2");
        for (std::string line = peer.answer(); line != "received 2"; line = peer.answer()) {
            ASSERT_EQ(line.rfind("received ", 0), 0u) << line;
        }
        peer.kill();
    }
    std::vector<std::string> watchCaptures = test::entryNames(home / "watch" / "captures");
    ASSERT_EQ(watchCaptures.size(), 1u) << "the watch still holds its capture";
    const std::string id = watchCaptures.front().substr(0, 36);

    Peer again(home);
    again.ask(route);
    again.say("watch-send 45 seed 8");
    std::string line = again.answer();
    while (line.rfind("received ", 0) == 0) line = again.answer();
    ASSERT_EQ(line, "watched " + id);
    std::vector<std::string> sent;
    for (line = again.answer(); line.rfind("saved ", 0) == 0; line = again.answer()) sent.push_back(line);
    EXPECT_EQ(sent, (std::vector<std::string>{"saved 1 5", "saved 2 5", "saved 3 5", "saved 4 5", "saved 5 5"}));
    ASSERT_EQ(line.rfind("sent " + id + " ", 0), 0u) << line;
    computer.stop();

    EXPECT_TRUE(test::entryNames(home / "watch" / "captures").empty()) << "the watch let go once the phone held it";
    EXPECT_EQ(computer.receiver().readyCaptureIDs(), std::vector<UUID>{*UUID::parse(id)});
    const fs::path ready = inbox / "ready" / (id + ".noltcapture");
    for (const char* segment : {"0001.aac", "0005.aac"}) {
        EXPECT_EQ(test::readFile(ready / "segments" / segment),
                  test::readFile(home / "captures" / (id + ".noltcapture") / "segments" / segment));
    }
}

}  // namespace
}  // namespace nolt
