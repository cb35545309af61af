// What the recorder test peer's commands share: its home folder, the computer's route, the
// pair key it keeps in a file, and a loop to run the handoff's tasks on. One thread.
#pragma once

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "handoff/CaptureMarker.h"
#include "handoff/CaptureSidecar.h"
#include "handoff/CloudHandoffReceipt.h"
#include "handoff/LocalChannel.h"
#include "handoff/LocalPairing.h"
#include "handoff/PairingLink.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nolt::peer {

struct PairKey {
    UUID pairID;
    std::vector<std::uint8_t> key;
};

// A pairing between `pair` and `confirm`: the open bootstrap channel, its challenge, the
// agreed key.
struct PendingPairing {
    std::unique_ptr<LocalChannel> channel;
    std::vector<std::uint8_t> challenge;
    UUID pairID;
    LocalPairing::Key key;
};

struct Peer {
    std::filesystem::path home;
    PosixFileSystem files;
    std::optional<TLSConnection::Endpoint> route;
    std::optional<PendingPairing> pending;
    ManualLoop loop;
    TaskScope scope{loop};

    std::filesystem::path keyFile() const { return home / "pair-key"; }
    std::filesystem::path capturesFolder() const { return home / "captures"; }
    UUID deviceID();
    std::optional<PairKey> pairKey() const;
    void savePairKey(const PairKey& key) const;
    // The cloud keys the computer gave, in the order given.
    std::filesystem::path cloudKeyFile() const { return home / "cloud-keys"; }
    std::vector<CloudHandoffKey> cloudKeys() const;
    void keepCloudKey(const CloudHandoffKey& key) const;

    // Runs a task on the loop to its end.
    template <class T>
    T await(Task<T> task) {
        std::optional<T> result;
        scope.spawn(keep(std::move(task), result));
        loop.runUntil([&] { return result.has_value(); }, 600.0);
        return std::move(*result);
    }

private:
    template <class T>
    static Task<void> keep(Task<T> task, std::optional<T>& result) {
        result = co_await std::move(task);
    }
};

// Each prints one answer line on standard output.
void route(Peer& peer, const std::vector<std::string>& words);
void browse(Peer& peer, const std::vector<std::string>& words);
void pair(Peer& peer, const std::vector<std::string>& words);
void confirm(Peer& peer);
void makeCapture(Peer& peer, const std::vector<std::string>& words);
void send(Peer& peer, const std::vector<std::string>& words);
void watchSend(Peer& peer, const std::vector<std::string>& words);
void cloudKey(Peer& peer);
void cloudSeal(Peer& peer, const std::vector<std::string>& words);
void cloudReceipts(Peer& peer, const std::vector<std::string>& words);

// A finished capture recorded into `folder` (spoken audio in segments of at most 10 s, photos,
// markers): its id, or the sentence saying why it could not be made.
std::expected<UUID, std::string> recordCapture(Peer& peer, const std::filesystem::path& folder,
                                               CaptureSidecar::DeviceKind device, int seconds, int photos,
                                               const std::vector<CaptureMarker>& markers);

void answer(const std::string& line);
void fail(const std::string& why);

}  // namespace nolt::peer
