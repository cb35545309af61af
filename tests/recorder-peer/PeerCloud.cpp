// The recorder's side of the cloud handoff: the cloud keys the computer gives on an
// authenticated connection (kept in a file of the peer's home), the captures it seals into its
// own copy of the synced folder with its cloud outbox, and the receipts it verifies there.
#include "RecorderPeer.h"

#include "core/base/Base64.h"
#include "core/base/SystemClock.h"
#include "handoff/CloudCaptureOutbox.h"
#include "handoff/CloudHandoffLocation.h"
#include "handoff/CloudKeyMessage.h"
#include "handoff/LocalCaptureClient.h"

#include <fstream>

namespace nolt::peer {

namespace {

// How long the peer waits for each step of a key fetch: a computer with cloud handoff off sends
// nothing after `authenticated`.
constexpr double kKeyWait = 10;

// The channel is taken by reference, so it must outlive the task; the pair key is a copy held in
// the coroutine's own frame. Each step ends the task with its own error, so nothing is received
// unless authentication succeeded.
Task<std::expected<CloudHandoffKey, HandoffError>> fetch(LocalChannel& channel, PairKey key) {
    std::expected<void, HandoffError> opened = co_await channel.open();
    if (!opened) co_return std::unexpected(opened.error());
    std::expected<void, HandoffError> in = co_await LocalCaptureClient::authenticate(channel, key.pairID, key.key);
    if (!in) co_return std::unexpected(in.error());
    std::expected<LocalMessage, HandoffError> given = co_await channel.receive();
    if (!given) co_return std::unexpected(given.error());
    // The next message is taken to be the key: whatever arrives goes to the reader, whose refusal
    // becomes the task's error.
    co_return CloudKeyMessage::read(*given);
}

// `at` is the folder's place among the words: 1 for cloud-seal, which has the capture id before
// it, and 0 for cloud-receipts. The path must be a single word, since main splits commands at
// whitespace. Errors come back as sentences, ready for fail().
std::expected<CloudHandoffLocation, std::string> locate(Peer& peer, const std::vector<std::string>& words,
                                                        std::size_t at) {
    if (words.size() <= at) return std::unexpected(std::string("Name the synced folder."));
    auto location = CloudHandoffLocation::resolve(peer.files, words[at]);
    if (!location) return std::unexpected(handoffMessage(location.error()));
    return *location;
}

// cloud-seal and cloud-receipts open their outbox on the same folder of the peer's home. The
// callers declare the clock before the outbox, so it is destroyed after it.
std::expected<std::unique_ptr<CloudCaptureOutbox>, std::string> outbox(Peer& peer, const Clock& clock) {
    auto made = CloudCaptureOutbox::make(peer.files, peer.home / "cloud-outbox", clock);
    if (!made) return std::unexpected(handoffMessage(made.error()));
    // The move is required: a unique_ptr cannot be copied into the result.
    return std::move(*made);
}

}  // namespace

// A file that does not exist yet reads as no keys. The order of the file is kept, which cloudSeal
// relies on when it takes the last one.
std::vector<CloudHandoffKey> Peer::cloudKeys() const {
    std::vector<CloudHandoffKey> keys;
    std::ifstream in(cloudKeyFile());
    std::string id;
    std::string bytes;
    while (in >> id >> bytes) {
        const auto parsed = UUID::parse(id);
        const auto decoded = Base64::decode(bytes);
        // A pair that does not parse is skipped and reading goes on: with three pairs and the
        // second one damaged, two keys are returned.
        if (!parsed || !decoded) continue;
        auto key = HandoffKey::fromBytes(*decoded);
        if (key) keys.push_back(CloudHandoffKey{*parsed, *key});
    }
    return keys;
}

// A key already held is not written again, so fetching the same one on several connections does
// not grow the file.
void Peer::keepCloudKey(const CloudHandoffKey& key) const {
    for (const CloudHandoffKey& held : cloudKeys()) {
        if (held == key) return;
    }
    // Appending keeps the earlier keys and their order. The temporary stream closes at the end of
    // the statement, so the next cloudKeys() sees the new line.
    std::ofstream(cloudKeyFile(), std::ios::app)
        << key.id.text() << " " << Base64::encode(std::span<const std::uint8_t>(key.key.data)) << "\n";
}

void cloudKey(Peer& peer) {
    if (!peer.route) return fail("No route to the computer.");
    const std::optional<PairKey> key = peer.pairKey();
    if (!key) return fail(handoffMessage(LocalHandoffError::notPaired));
    auto channel = LocalChannel::outgoing(*peer.route, key->pairID, key->key, kKeyWait);
    if (!channel) return fail(handoffMessage(channel.error()));
    // await() returns only after the task has stored its result, and the channel is closed before
    // that result is looked at, so a failed fetch closes it too.
    auto given = peer.await(fetch(**channel, *key));
    (*channel)->close();
    if (!given) return fail(handoffMessage(given.error()));
    peer.keepCloudKey(*given);
    answer("cloud-key " + given->id.text());
}

// The id, the kept keys and the folder are all checked before the outbox is opened, so a bad
// command enqueues nothing.
void cloudSeal(Peer& peer, const std::vector<std::string>& words) {
    const std::optional<UUID> id = words.empty() ? std::nullopt : UUID::parse(words[0]);
    if (!id) return fail("cloud-seal needs a capture id.");
    const std::vector<CloudHandoffKey> keys = peer.cloudKeys();
    if (keys.empty()) return fail(handoffMessage(CloudHandoffError::keyMissing));
    auto location = locate(peer, words, 1);
    if (!location) return fail(location.error());
    SystemClock clock;
    auto box = outbox(peer, clock);
    if (!box) return fail(box.error());
    const CaptureBundle bundle(peer.capturesFolder() / CaptureBundle::directoryName(*id), peer.files);
    // The latest key the computer gave.
    auto upload = (*box)->enqueue(bundle, keys.back(), location->accountFingerprint);
    if (!upload) return fail(handoffMessage(upload.error()));
    // Publishing is a step of its own: if it fails, the answer is an error although the capture
    // has already been enqueued.
    auto published = (*box)->publishPending(*location);
    if (!published) return fail(handoffMessage(published.error()));
    answer("sealed " + id->text() + " " + upload->envelopeSHA256);
}

void cloudReceipts(Peer& peer, const std::vector<std::string>& words) {
    auto location = locate(peer, words, 0);
    if (!location) return fail(location.error());
    SystemClock clock;
    auto box = outbox(peer, clock);
    if (!box) return fail(box.error());
    // All the kept keys are passed, not just the latest, because a capture may have been sealed
    // before the computer gave a newer one.
    auto checked = (*box)->checkReceipts(*location, peer.cloudKeys());
    if (!checked) return fail(handoffMessage(checked.error()));
    // An issue outweighs deliveries: with two captures delivered and one issue, the answer is that
    // issue's sentence and the delivered ids are not printed.
    if (!checked->issues.empty()) return fail(checked->issues.front());
    if (checked->delivered.empty()) return answer("waiting");
    std::string line = "delivered";
    for (const UUID& delivered : checked->delivered) line += " " + delivered.text();
    answer(line);
}

}  // namespace nolt::peer
