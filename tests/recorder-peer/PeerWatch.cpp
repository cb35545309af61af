// A watch capture taken over by this phone: the watch's sender and the phone's receiver, each
// over its own folders in the peer's HOME, joined by a pipe that loses a quarter of the
// packets and receipts, repeats some and takes them in any order. The watch's clock moves by
// the loop's hand, so a file is offered again after its minute without any wait. Once the
// capture is published among the phone's captures, it is sent to the computer as `send` does.
#include "RecorderPeer.h"

#include "core/base/SystemClock.h"
#include "handoff/WatchTransferReceiver.h"
#include "handoff/WatchTransferSender.h"

#include <fstream>
#include <iostream>
#include <random>

namespace nolt::peer {

namespace {

namespace fs = std::filesystem;

constexpr int kMaximumSteps = 100'000;

// The capture being taken over, kept so that a peer started again after a kill resumes it.
std::optional<UUID> currentCapture(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    if (!(in >> text)) return std::nullopt;
    return UUID::parse(text);
}

}  // namespace

void watchSend(Peer& peer, const std::vector<std::string>& words) {
    if (words.empty()) return fail("watch-send needs seconds.");
    const int seconds = std::stoi(words[0]);
    std::uint32_t seed = 1;
    int holdAfter = 0;
    for (std::size_t at = 1; at + 1 < words.size(); at += 2) {
        if (words[at] == "seed") seed = static_cast<std::uint32_t>(std::stoul(words[at + 1]));
        if (words[at] == "hold-after") holdAfter = std::stoi(words[at + 1]);
    }
    if (seconds < 1) return fail("watch-send needs at least one second.");
    const fs::path watchCaptures = peer.home / "watch" / "captures";
    const fs::path link = peer.home / "watch" / "link";
    const fs::path current = peer.home / "watch" / "current";
    fs::create_directories(link);

    auto sender = WatchTransferSender::open(peer.home / "watch" / "transfer", watchCaptures, peer.files);
    if (!sender) return fail(handoffMessage(sender.error()));
    auto receiver = WatchTransferReceiver::open(peer.home / "phone-transfer", peer.capturesFolder(), peer.files);
    if (!receiver) return fail(handoffMessage(receiver.error()));

    std::optional<UUID> id = currentCapture(current);
    if (!id) {
        auto made = recordCapture(peer, watchCaptures, CaptureSidecar::DeviceKind::watch, seconds, 0, {});
        if (!made) return fail(made.error());
        id = *made;
        std::ofstream(current) << id->text() << "\n";
    }
    // Registering again is harmless, and seals a capture whose first run was killed before.
    if (fs::exists(watchCaptures / CaptureBundle::directoryName(*id))) {
        if (auto registered =
                sender->registerCapture(CaptureBundle(watchCaptures / CaptureBundle::directoryName(*id), peer.files));
            !registered) {
            return fail(handoffMessage(registered.error()));
        }
    }
    // What was on the way when the last run ended is lost: offer it all again.
    if (auto retried = sender->retryPending(); !retried) return fail(handoffMessage(retried.error()));

    std::mt19937 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::vector<WatchTransferPacket> packets;
    std::vector<WatchTransferReceipt> receipts;
    SystemClock clock;
    Timestamp now = clock.now();
    int received = 0;
    int copies = 0;
    for (int step = 0;; ++step) {
        auto state = sender->load(*id);
        if (!state) return fail(handoffMessage(state.error()));
        if (state->completed) break;
        if (step == kMaximumSteps) return fail("The watch capture did not arrive.");
        now = now + static_cast<double>(random() % 20);
        switch (random() % 3) {
            case 0: {
                auto next = sender->nextPacket(now);
                if (!next) return fail(handoffMessage(next.error()));
                if (!*next) break;
                const fs::path copy = link / std::to_string(++copies);
                fs::copy_file((*next)->url, copy, fs::copy_options::overwrite_existing);
                if (auto marked = sender->markSent((*next)->file, now); !marked)
                    return fail(handoffMessage(marked.error()));
                if (chance(25)) break;
                packets.push_back({(*next)->file, copy});
                if (chance(15)) packets.push_back(packets.back());
                break;
            }
            case 1: {
                if (packets.empty()) break;
                const std::size_t at = random() % packets.size();
                const WatchTransferPacket packet = packets[at];
                packets.erase(packets.begin() + static_cast<std::ptrdiff_t>(at));
                auto receipt = receiver->receive(packet.url, packet.file);
                if (!receipt) return fail(handoffMessage(receipt.error()));
                answer("received " + std::to_string(++received));
                if (received == holdAfter) {
                    std::string line;
                    std::getline(std::cin, line);
                }
                if (chance(25)) break;
                receipts.push_back(*receipt);
                if (chance(15)) receipts.push_back(*receipt);
                break;
            }
            default: {
                if (receipts.empty()) break;
                const std::size_t at = random() % receipts.size();
                const WatchTransferReceipt receipt = receipts[at];
                receipts.erase(receipts.begin() + static_cast<std::ptrdiff_t>(at));
                if (auto applied = sender->acknowledge(receipt); !applied) return fail(handoffMessage(applied.error()));
                break;
            }
        }
    }
    fs::remove_all(link);
    answer("watched " + id->text());
    send(peer, {id->text()});
    fs::remove(current);
}

}  // namespace nolt::peer
