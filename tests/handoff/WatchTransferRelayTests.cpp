#include "handoff/WatchTransferReceiver.h"
#include "handoff/WatchTransferSender.h"

#include "core/files/FaultInjectingFileSystem.h"
#include "handoff/LocalCaptureManifest.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "HandoffFixtures.h"
#include "WatchTransferFixtures.h"
#include "support/TestSupport.h"

namespace nolt {
namespace {

namespace fs = std::filesystem;

// One end of the relay: its disk, and whether a crash has been armed on it.
struct RelayEnd {
    explicit RelayEnd(FileSystem& disk) : files(disk) {}
    FaultInjectingFileSystem files;
    bool armed = false;
    int kills = 0;

    // A failed operation is the armed crash: what had not reached stable storage is lost.
    void kill(const HandoffError& error) {
        ASSERT_TRUE(armed) << "an operation failed with no crash armed: " << handoffMessage(error);
        ASSERT_TRUE(files.dropUnsyncedData());
        files.clearFaults();
        armed = false;
        ++kills;
    }
};

// A watch hands one capture to a phone over a link that loses, repeats and reorders packets
// and receipts, while the watch is still recording; one of the two ends crashes mid-write once
// and is started again from its disk. Clocks move by the test's hand.
struct RelayKills {
    int watch = 0;
    int phone = 0;
};

void relayOneCapture(std::uint32_t seed, RelayKills& kills) {
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    test::TemporaryDirectory root;
    PosixFileSystem disk;
    RelayEnd watch(disk);
    RelayEnd phone(disk);
    const fs::path captures = root / "watch" / "captures";
    test::WatchRecording recording(disk, captures, chance(50));
    const int segmentCount = 2 + static_cast<int>(random() % 5);

    auto sender = WatchTransferSender::open(root / "watch" / "transfer", captures, watch.files);
    auto receiver = WatchTransferReceiver::open(root / "phone" / "transfer", root / "phone" / "captures", phone.files);
    ASSERT_TRUE(sender && receiver);
    const CaptureBundle watchBundle(recording.bundle().directory(), watch.files);
    fs::create_directories(root / "link");

    std::vector<WatchTransferPacket> packets;  // on the link, copied out of the watch
    std::vector<WatchTransferReceipt> receipts;
    Timestamp now = test::kStart;
    bool finished = false;
    bool sealed = false;
    int copies = 0;
    const int crashAt = 3 + static_cast<int>(random() % 25);
    const bool watchCrashes = chance(50);
    RelayEnd& victim = watchCrashes ? watch : phone;
    // The phone never removes anything.
    const FileOperation crashOperations[] = {FileOperation::open,   FileOperation::write,      FileOperation::sync,
                                             FileOperation::rename, FileOperation::syncFolder, FileOperation::remove};
    const std::size_t operationCount = std::size(crashOperations) - (watchCrashes ? 0 : 1);

    auto restartWatch = [&](const HandoffError& error) {
        watch.kill(error);
        sender = WatchTransferSender::open(root / "watch" / "transfer", captures, watch.files);
        ASSERT_TRUE(sender) << handoffMessage(sender.error());
    };
    auto restartPhone = [&](const HandoffError& error) {
        phone.kill(error);
        receiver = WatchTransferReceiver::open(root / "phone" / "transfer", root / "phone" / "captures", phone.files);
        ASSERT_TRUE(receiver) << handoffMessage(receiver.error());
    };

    int step = 0;
    for (; step < 20'000; ++step) {
        if (sealed && *sender->pendingCaptureCount() == 0) {
            // A crash armed on a step the end did not take again before the end of the transfer.
            victim.files.clearFaults();
            break;
        }
        now = now + static_cast<double>(random() % 20);
        if (step == crashAt) {
            victim.files.failFrom(crashOperations[random() % operationCount], 1 + static_cast<int>(random() % 4));
            victim.armed = true;
        }
        // The recorder writes a segment now and then and registers its bundle.
        if (!sealed && (finished || chance(30))) {
            if (!finished && static_cast<int>(recording.segments().size()) < segmentCount) {
                recording.addSegment(1 + random() % 5000, random());
            } else if (!finished) {
                recording.finish();
                finished = true;
            }
            if (auto registered = sender->registerCapture(watchBundle); !registered) {
                restartWatch(registered.error());
                continue;
            }
            sealed = finished;
        }
        switch (random() % 3) {
            case 0: {  // the watch offers its next due file
                auto next = sender->nextPacket(now);
                if (!next) {
                    restartWatch(next.error());
                    break;
                }
                if (!*next) break;
                const fs::path copy = root / "link" / std::to_string(++copies);
                test::writeFile(copy, test::readFile((*next)->url));
                if (auto marked = sender->markSent((*next)->file, now); !marked) {
                    restartWatch(marked.error());
                    break;
                }
                if (chance(25)) break;  // lost on the way
                packets.push_back({(*next)->file, copy});
                if (chance(15)) packets.push_back(packets.back());
                break;
            }
            case 1: {  // the phone takes any packet that has arrived
                if (packets.empty()) break;
                const std::size_t at = random() % packets.size();
                const WatchTransferPacket packet = packets[at];
                packets.erase(packets.begin() + static_cast<std::ptrdiff_t>(at));
                auto receipt = receiver->receive(packet.url, packet.file);
                if (!receipt) {
                    restartPhone(receipt.error());
                    break;
                }
                if (chance(25)) break;
                receipts.push_back(*receipt);
                if (chance(15)) receipts.push_back(*receipt);
                break;
            }
            default: {  // the watch applies any receipt that has come back
                if (receipts.empty()) break;
                const std::size_t at = random() % receipts.size();
                const WatchTransferReceipt receipt = receipts[at];
                receipts.erase(receipts.begin() + static_cast<std::ptrdiff_t>(at));
                if (auto applied = sender->acknowledge(receipt); !applied) restartWatch(applied.error());
                break;
            }
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_LT(step, 20'000) << "the capture never completed; the watch holds "
                            << *sender->load(recording.id())->encoded() << "; the phone holds "
                            << test::readFile(root / "phone" / "transfer" / recording.id().text() / "state.json")
                            << "; sealed " << sealed << ", kills " << watch.kills << "+" << phone.kills;
    EXPECT_LE(watch.kills + phone.kills, 1);
    kills.watch += watch.kills;
    kills.phone += phone.kills;

    // The watch has let go of everything; the phone holds the whole capture, deliverable onwards.
    EXPECT_FALSE(fs::exists(recording.bundle().directory()));
    EXPECT_FALSE(fs::exists(root / "watch" / "transfer" / recording.id().text() / "manifest.json"));
    const CaptureBundle published(root / "phone" / "captures" / CaptureBundle::directoryName(recording.id()), disk);
    ASSERT_TRUE(published.validate());
    auto segmentURLs = published.segmentURLs();
    ASSERT_EQ(segmentURLs->size(), recording.segments().size());
    for (const fs::path& url : *segmentURLs) {
        EXPECT_EQ(test::readFile(url), recording.segments().at(url.filename().string())) << url;
    }
    EXPECT_TRUE(published.readSidecar()->endedAt);
    auto onwards = LocalCaptureManifest::make(published);
    EXPECT_TRUE(onwards) << handoffMessage(onwards.error());
}

TEST(WatchTransferRelayTest, ALossyLinkAndACrashAtEitherEndStillMoveEveryCaptureWhole) {
    RelayKills kills;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        relayOneCapture(seed, kills);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GE(kills.watch, 5);
    EXPECT_GE(kills.phone, 5);
    std::cout << "crashes: watch " << kills.watch << ", phone " << kills.phone << "\n";
}

}  // namespace
}  // namespace nolt
