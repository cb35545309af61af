// This computer's side of the cloud handoff from paired recorders: the synced folder the person
// chose and the switch, both kept in "local/recorder-cloud.json"; while it is on, a receiving
// cycle at start and then 15 seconds after each cycle ended (and one on "Check cloud
// recordings"). A cycle confirms that the folder's identity is the one confirmed when handoff
// was switched on, reads the cloud keys from the keyring, completes or repeats earlier receipts,
// removes stale receipt files, opens each complete envelope into the hidden inbox beside the
// library (".nolt-cloud-inbox-<24 hex>", a CloudCaptureReceiver), imports each ready capture
// once through `library`, makes its meeting's files durable and only then writes its receipt.
// One status line, one error line and a busy flag are published for the Devices settings tab.
//
// At most one cycle or switching-on runs at a time (`busy`); a second caller returns at once.
// Nothing is received while a library backup or restore runs.
//
// Threads: the main loop's. The disk work runs on the center's own utility queue and on the
// receiver's queue; the keyring is awaited through the key store. The services must outlive
// the center.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/FileQuestions.h"
#include "app/base/Link.h"
#include "app/base/Published.h"
#include "app/recorder/CaptureLibrary.h"
#include "app/recorder/CloudHandoffSwitch.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/base/SerialQueue.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "handoff/CloudCaptureReceiver.h"
#include "handoff/CloudHandoffPreferences.h"
#include "platform/keychain/KeyStore.h"

namespace nolt {

class RecorderCloudCenter final : public CloudHandoffSwitch {
public:
    static constexpr std::string_view statusOff = "Cloud handoff is off";
    static constexpr std::string_view statusReady = "Ready for encrypted handoff through the synced folder";
    static constexpr std::string_view statusWaiting = "Waiting for the synced folder to finish downloading…";
    static constexpr std::string_view attentionNotice =
        "A cloud recording needs attention in Import Center. Choose Check cloud recordings to retry.";
    static constexpr std::string_view panelMessage = "Choose the folder your sync tool shares with the recorder.";
    static constexpr std::string_view panelButton = "Choose";
    static constexpr double checkSeconds = 15;

    struct Services {
        MainLoop& loop;
        FileSystem& files;
        KeyStore& keys;
        // The library folder: the preferences are in its "local/" folder, the inbox beside it.
        std::filesystem::path libraryRoot;
        // Shows the folder panel; nothing when the person cancels.
        FileQuestions& panels;
    };

    explicit RecorderCloudCenter(Services services);
    ~RecorderCloudCenter();
    RecorderCloudCenter(const RecorderCloudCenter&) = delete;
    RecorderCloudCenter& operator=(const RecorderCloudCenter&) = delete;

    // What the imports of received captures ask of the library; the app's services set it.
    Link<CaptureLibrary> library{CaptureLibrary::standIn()};

    // Starts the receiving loop when cloud handoff is on and no loop runs.
    void start();
    // "Choose synced folder…": asks with the folder panel and keeps the folder chosen; a cycle
    // then asks to confirm it unless it holds the identity confirmed before.
    void chooseFolder();
    // The switch: on makes the folder's identity unless present and the cloud key unless one is
    // in the keyring, then keeps the folder's fingerprint; also how another folder is confirmed.
    void setEnabled(bool enabled);
    // "Check cloud recordings": captures that failed are tried again, then one cycle.
    void checkNow();
    // The inbox folder of the library at `libraryRoot`.
    static std::filesystem::path inboxFolder(const std::filesystem::path& libraryRoot);

    Published<CloudHandoffPreferences> preferences;
    bool cloudHandoffOn() override { return preferences.get().enabled; }
    Published<std::string> status{std::string(statusOff)};
    Published<std::optional<std::string>> error;
    Published<bool> busy{false};

private:
    Task<void> askForFolder();
    void keepFolder(const std::filesystem::path& folder);
    Task<void> enable();
    // The poll's cycles arrived on their own; "Check cloud recordings" is the person's.
    Task<void> receive(ImportStart start);
    // True when the cycle ran to its end.
    Task<std::expected<bool, HandoffError>> cycle(std::optional<std::string>& notice, bool& waiting, ImportStart start);
    Task<std::expected<bool, HandoffError>> importReady(const CloudHandoffLocation& location,
                                                        const std::vector<CloudHandoffKey>& keys,
                                                        std::optional<std::string>& notice, ImportStart start);
    Task<void> pollLoop();
    bool stillOn() const;
    std::expected<void, HandoffError> save(const CloudHandoffPreferences& updated);
    std::optional<std::filesystem::path> folder() const;

    Services services_;
    std::filesystem::path preferencesPath_;
    std::filesystem::path inboxRoot_;
    std::set<UUID> failedImports_;
    bool polling_ = false;
    std::unique_ptr<CloudCaptureReceiver> receiver_;
    SerialQueue disk_{"app.nolt.Nolt.cloud-handoff", SerialQueue::Priority::utility};
    // Last: their tasks end before anything they use.
    TaskScope loop_;
    TaskScope tasks_;
};

}  // namespace nolt
