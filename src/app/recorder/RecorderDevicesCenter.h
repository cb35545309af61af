// This computer's side of the local handoff from paired recorders: the list of paired recorders
// ("local/recorder-devices.json"), the switch for local handoff, the TLS listener it runs while
// handoff is on and some key exists (a paired recorder's, an invitation's bootstrap key, or an
// expired invitation's for expiredGraceSeconds), the pairing invitation (six-digit code, pairing
// link, 120 seconds, at most five counted attempts, an attempt being a connection that named the
// invitation and so reached the code step) with the four words the person compares on both
// devices, unpairing, and one status and one error line for the Devices settings tab.
//
// Every connection the listener accepts is served by an exchange task: the computer's challenge,
// then either a paired recorder's proof and its delivery into the hidden inbox beside the
// library (".nolt-device-inbox-<24 hex>", a LocalCaptureReceiver), or a pairing through the
// recorder's hello, the shown words, the person's answer in `answerWords`, the pair key kept in
// the keyring and this computer's proof. While the listener runs, its announcement is on DNS-SD
// through the advertiser: the TXT record changes in place as invitations start and end, and the
// service is withdrawn when the listener stops; a refused announcement is the error line. While
// the announcement cannot reach the network (no Avahi service, or a refusal) the status says
// handoff is not ready, and why when the error line does not. Pair keys live only in the
// keyring; nothing reads the keyring while handoff is off.
//
// While cloud handoff is on (`cloudHandoff`), each recorder that proves its pair key on a
// connection is given the cloud keys of the keyring right after `authenticated`, one cloudKey
// message each, before its delivery: the recorder keeps them to seal what it puts into the
// synced folder. Connections are short, one per delivery, so a key made later reaches the
// recorder on its next connection. Nothing is sent while cloud handoff is off, to a pairing
// connection, or when the keyring cannot be read (the cloud section says why).
//
// Received captures are imported through `library` when the center starts, every 10 seconds and
// after each delivery, each once per launch; one whose import made no meeting waits, with a
// notice, for the next launch or importAgain(). Those imports arrived on their own and leave the
// open meeting open; importAgain()'s are the person's and open theirs.
//
// A key change (pairing opened, closed or expired, a recorder paired or forgotten) replaces the
// listener's live key set in place and ends only the pairing connections, so a delivery that is
// under way goes on; the listener itself stops only when handoff is switched off or no key is
// left.
//
// Threads: the main loop's; the listener waits for connections on a thread of its own and hands
// each accepted connection to the loop. The services must outlive the center.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Link.h"
#include "app/base/Published.h"
#include "app/recorder/CaptureLibrary.h"
#include "app/recorder/CloudHandoffSwitch.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/LocalCaptureReceiver.h"
#include "handoff/LocalChannel.h"
#include "handoff/LocalPairing.h"
#include "handoff/RecorderDevices.h"
#include "platform/dnssd/ServiceAdvertiser.h"
#include "platform/keychain/KeyStore.h"

namespace nolt {

class RecorderListenerThread;
class ListenerKeys;

class RecorderDevicesCenter {
public:
    static constexpr std::string_view statusOff = "Local handoff is off";
    static constexpr std::string_view statusNoKeys = "Pair a recorder to receive recordings";
    static constexpr std::string_view statusReady = "Ready for local handoff";
    // Recorders find this computer only through its DNS-SD announcement: while it is not on
    // the network the listener waits in vain.
    static constexpr std::string_view statusNotReady = "Not ready for local handoff";
    static constexpr std::string_view statusExpired = "Pairing expired. Choose Pair a recorder to try again.";
    static constexpr std::string_view attemptLimit = "Pairing reached its attempt limit. Start a new pairing.";
    static constexpr std::string_view fallbackName = "Nolt computer";
    static constexpr std::string_view attentionNotice =
        "A received recording needs attention. Open File → Import Recordings to try it again.";
    // An expired invitation's key is kept this long, so a recorder that read the code just
    // before the end is told it expired; then the listener no longer waits for it.
    static constexpr double expiredGraceSeconds = 120;
    static constexpr double importSeconds = 10;
    static constexpr int maximumAttempts = 5;
    static constexpr std::size_t maximumChannels = 4;
    static constexpr double idleTimeout = 30;
    static constexpr double pairingTimeout = 125;
    // A connection that has not finished its TLS handshake by then holds no slot.
    static constexpr double handshakeTimeout = 3;

    struct Services {
        MainLoop& loop;
        FileSystem& files;
        KeyStore& keys;
        // The library folder: the device list is in its "local/" folder.
        std::filesystem::path libraryRoot;
        // This computer's name, shown on the recorder and announced; empty: fallbackName.
        std::string hostName;
        // Where the listener listens; empty: every interface.
        std::string listenAddress;
        // Puts the announcement on the local network (never null); the center owns it.
        std::unique_ptr<ServiceAdvertiser> advertiser;
    };

    // The pending invitation as the views show it.
    struct Invitation {
        UUID pairID;
        std::string code;
        std::string link;
        Timestamp expiresAt;
        bool operator==(const Invitation&) const = default;
    };

    // What the listener announces on the network while it runs.
    struct Announcement {
        std::string name;  // "Nolt-<device id>"
        std::string type;  // "_nolt-handoff._tcp"
        std::uint16_t port = 0;
        std::vector<std::pair<std::string, std::string>> text;  // "name", "version", "pair"
        bool operator==(const Announcement&) const = default;
    };

    explicit RecorderDevicesCenter(Services services);
    ~RecorderDevicesCenter();
    RecorderDevicesCenter(const RecorderDevicesCenter&) = delete;
    RecorderDevicesCenter& operator=(const RecorderDevicesCenter&) = delete;

    // What the imports of received captures ask of the library; the app's services set it,
    // and until then nothing is imported.
    Link<CaptureLibrary> library{CaptureLibrary::standIn()};
    // Whether cloud handoff is on; the app's services set it, and until then it is off.
    Link<CloudHandoffSwitch> cloudHandoff{CloudHandoffSwitch::off()};

    // Starts local handoff once; a second call does nothing.
    void start();
    void setEnabled(bool enabled);
    void beginPairing();
    void cancelPairing();
    void forget(const PairedRecorder& recorder);
    // The person's answer to the shown words: true for "Words match — pair".
    void answerWords(bool match);
    // Imports every received capture not yet in the library, once per launch.
    Task<void> importReady(ImportStart start);
    // "Import received recordings again": every received capture is tried once more.
    void importAgain();
    // The inbox folder of the library at `libraryRoot`.
    static std::filesystem::path inboxFolder(const std::filesystem::path& libraryRoot);

    Published<RecorderDevices> devices;
    Published<std::optional<Invitation>> invitation;
    Published<std::optional<std::string>> confirmation;
    Published<std::optional<std::string>> incomingName;
    Published<std::string> status{std::string(statusOff)};
    Published<std::optional<std::string>> error;
    Published<std::optional<std::uint16_t>> port;
    // What the listener announces on the network through the advertiser; none while it does not run.
    Published<std::optional<Announcement>> announcement;

    // The invitation's link, none without an invitation.
    std::optional<std::string> pairingLink() const;
    int pairAttempts() const { return pairAttempts_; }
    std::size_t openChannels() const { return channels_.size(); }

private:
    struct Channel {
        LocalChannel* channel = nullptr;
        // A pairing's connection ends whenever the keys change; a delivery goes on.
        bool pairing = false;
    };

    std::string name() const;
    void setError(const HandoffError& failure);
    bool save(const RecorderDevices& list);
    void restartListener();
    Task<void> applyListener(std::uint64_t generation);
    void stopListener();
    void closePairingChannels();
    void publishAnnouncement();
    void announce(std::optional<Announcement> next);
    void advertiserChanged(const ServiceAdvertiser::Status& news);
    // The status while the listener runs.
    std::string listeningStatus() const;
    void expirePairing(const UUID& pairID);
    void forgetExpired(const UUID& pairID);
    void failedHandshake(std::optional<UUID> identity);
    std::expected<void, HandoffError> countPairingAttempt();
    const LocalPairing* currentPairing() const;

    Task<void> handle(std::unique_ptr<TLSConnection> connection);
    Task<std::expected<void, HandoffError>> exchange(LocalChannel& channel, const UUID& channelID,
                                                     std::optional<UUID> identity);
    // The cloudKey messages of an authenticated connection, while cloud handoff is on.
    Task<std::expected<void, HandoffError>> sendCloudKeys(LocalChannel& channel);
    // A listed recorder's key from the keyring, none for a recorder not on the list.
    Task<std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError>> pairKey(UUID pairID);
    Task<std::expected<void, HandoffError>> pair(LocalChannel& channel, const UUID& channelID,
                                                 const LocalMessage& reply, const std::vector<std::uint8_t>& challenge,
                                                 std::optional<UUID> identity);
    Task<std::expected<void, HandoffError>> record(const LocalPairing& pairing, const PairingHello& hello,
                                                   const LocalPairing::Key& key);
    void closePairing(const UUID& pairID);
    void imported(const UUID& captureID);
    Task<void> importLoop();

    Services services_;
    std::filesystem::path metadata_;
    std::optional<LocalPairing> pending_;
    std::optional<LocalPairing> expired_;
    std::optional<bool> accepted_;
    std::optional<UUID> pairingChannelID_;
    MainLoop::TimerID expiry_ = 0;
    int pairAttempts_ = 0;
    bool started_ = false;
    std::uint64_t listenerGeneration_ = 0;
    std::map<UUID, Channel> channels_;
    std::unique_ptr<LocalCaptureReceiver> receiver_;
    std::set<UUID> importedThisLaunch_;
    std::set<UUID> failedImports_;
    std::shared_ptr<ListenerKeys> keys_;
    std::unique_ptr<RecorderListenerThread> listener_;
    // What the advertiser holds: none until an announcement was accepted.
    std::optional<Announcement> advertised_;
    // Why the announcement is not on the network, as the advertiser last said; none while it is.
    std::optional<ServiceAdvertiser::Status> unannounced_;
    // Tells the listener's thread whether the center is still there.
    std::shared_ptr<RecorderDevicesCenter*> self_;
    // Last: its tasks end before anything they use.
    TaskScope tasks_;
};

}  // namespace nolt
