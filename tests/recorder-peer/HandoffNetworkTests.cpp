// Pairing across two network namespaces (tests/support/services/network-pair.sh): this
// program is the computer in side a (the real listener and pairing, its service announced over
// side a's avahi-daemon), the recorder peer runs in side b and finds the computer over DNS-SD by
// the pairing's id, as a recorder does.
#include "core/process/ChildProcess.h"
#include "handoff/LocalTransport.h"
#include "platform/dnssd/AvahiAdvertiser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>

#include "TestComputer.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::Computer;

const std::string kSideA = "169.254.31.1";

// The peer process in side b, talked to line by line.
class PeerInSideB {
public:
    explicit PeerInSideB(const fs::path& home) {
        fs::create_directories(home);
        ChildProcess::Options options;
        options.program = std::string(std::getenv("NETWORK_PAIR")) + "/in";
        options.arguments = {"b", (test::programsDirectory() / "nolt-recorder-peer").string()};
        options.environment = std::vector<std::string>{"HOME=" + home.string(), "PATH=/usr/bin:/bin"};
        process_.emplace(ChildProcess::spawn(std::move(options)).value());
    }
    ~PeerInSideB() {
        (void)process_->writeInput("quit\n", 5s);
        (void)process_->wait(10s);
    }
    std::string ask(const std::string& line) {
        EXPECT_TRUE(process_->writeInput(line + "\n", 10s));
        auto answer = process_->readOutputLine(120s);
        EXPECT_TRUE(answer && *answer) << (answer ? "end of output" : answer.error().message());
        return answer && *answer ? **answer : std::string();
    }

private:
    std::optional<ChildProcess> process_;
};

class HandoffNetwork : public ::testing::Test {
protected:
    test::TemporaryDirectory root;
    Computer computer{root / "inbox", kSideA};
    PeerInSideB peer{root / "recorder"};
    AvahiAdvertiser advertiser;

    // Announces the computer as the devices center does, with the invitation's pair id.
    void announce() {
        std::mutex mutex;
        std::condition_variable changed;
        bool announced = false;
        advertiser.statusChanged = [&](const ServiceAdvertiser::Status& status) {
            std::lock_guard lock(mutex);
            announced = status.state == ServiceAdvertiser::Status::State::announced;
            changed.notify_all();
        };
        ASSERT_TRUE(advertiser.advertise(
            {LocalTransport::serviceName(UUID::random()),
             std::string(LocalTransport::serviceType),
             computer.port(),
             {{"name", "Test computer"}, {"version", "1"}, {"pair", computer.invitationID().text()}}}));
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 20s, [&] { return announced; }));
        lock.unlock();
        advertiser.statusChanged = {};
    }

    void findComputer() {
        EXPECT_EQ(peer.ask("browse " + computer.invitationID().text()),
                  "found " + kSideA + " " + std::to_string(computer.port()) + " veth-b");
    }
};

TEST_F(HandoffNetwork, TheRightCodeGivesTheSameWordsOnBothSidesAndBothProofsHold) {
    const std::string link = computer.invite();
    announce();
    computer.start();
    findComputer();

    const std::string words = peer.ask("pair " + link);
    EXPECT_EQ(words, "words " + computer.words());
    EXPECT_EQ(std::count(words.begin(), words.end(), ' '), 4) << words;
    const UUID pairID = computer.invitationID();
    // The peer answers "paired" only once the computer's proof holds; the computer keeps the
    // key only once the recorder's does.
    EXPECT_EQ(peer.ask("confirm"), "paired " + pairID.text());
    EXPECT_TRUE(computer.isPaired(pairID));
    EXPECT_EQ(computer.failedHandshakes(), 0);
}

TEST_F(HandoffNetwork, AWrongCodeIsACodeMismatchWithOneFailedHandshakeCounted) {
    std::string link = computer.invite();
    announce();
    computer.start();
    findComputer();

    std::smatch code;
    ASSERT_TRUE(std::regex_search(link, code, std::regex("code=([0-9]{6})")));
    std::string wrong = code[1].str();
    wrong.back() = wrong.back() == '9' ? '0' : static_cast<char>(wrong.back() + 1);
    link.replace(static_cast<std::size_t>(code.position(1)), 6, wrong);

    EXPECT_EQ(peer.ask("pair " + link), "error " + handoffMessage(LocalHandoffError::codeMismatch));
    for (int i = 0; i < 50 && computer.failedHandshakes() == 0; ++i) std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(computer.failedHandshakes(), 1);
    EXPECT_TRUE(computer.words().empty());
}

TEST_F(HandoffNetwork, AnExpiredInvitationIsToldBeforeAnyWords) {
    const std::string link = computer.invite(121);
    announce();
    computer.start();
    findComputer();

    EXPECT_EQ(peer.ask("pair " + link), "error Pairing expired on the computer. Start a new pairing there.");
    EXPECT_TRUE(computer.words().empty());
}

}  // namespace
}  // namespace nolt
