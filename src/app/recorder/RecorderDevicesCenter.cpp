/*
 * Pairs recorders with this computer, listens for them on the local network and imports what they
 * deliver. Changes to the switch, the recorder list or the invitation lead to restartListener(),
 * which gathers the keys now valid, gives them to the listener and renews the announcement. An
 * accepted connection goes through handle() and exchange() and ends either in pair() or in a
 * delivery followed by importReady(). Callbacks from the listener, advertiser and timers reach the
 * center through a weak pointer, so they do nothing once it is gone. Coroutines share the pairing
 * state with the buttons and timers, and therefore check it again after waiting.
 */
#include "app/recorder/RecorderDevicesCenter.h"

#include "app/recorder/CaptureInbox.h"

#include <algorithm>
#include <utility>

#include "app/recorder/RecorderListenerThread.h"
#include "core/async/Awaitables.h"
#include "core/base/HMACSHA256.h"
#include "handoff/CloudHandoffKeys.h"
#include "handoff/CloudKeyMessage.h"
#include "handoff/LocalCaptureClient.h"
#include "handoff/LocalTransport.h"
#include "handoff/PairingLink.h"
#include "handoff/RecorderPairKeys.h"

namespace nolt {

namespace {

// How often pair() looks for the person's answer, so a click is noticed within about a tenth of a
// second.
constexpr double pollSeconds = 0.1;

// Joins the connection's challenge and a label into the bytes a proof is made over. Recorder and
// computer use different labels, so the proof of one cannot be sent back as the proof of the
// other.
std::vector<std::uint8_t> labelled(const std::vector<std::uint8_t>& challenge, std::string_view label) {
    std::vector<std::uint8_t> bytes = challenge;
    bytes.insert(bytes.end(), label.begin(), label.end());
    return bytes;
}

// The one answer to nearly every refused pairing step, so the recorder is not told which check
// failed.
std::unexpected<HandoffError> notPaired() { return handoffFailure(LocalHandoffError::notPaired); }

}  // namespace

// Prepares the list and the inbox but does not listen until start(). self_ is a shared cell
// holding the center's address: callbacks keep a weak hold on it and the destructor empties it, so
// a late callback finds either no cell or a null address.
RecorderDevicesCenter::RecorderDevicesCenter(Services services)
    : services_(std::move(services)), metadata_(services_.libraryRoot / "local" / "recorder-devices.json"),
      keys_(std::make_shared<ListenerKeys>()), self_(std::make_shared<RecorderDevicesCenter*>(this)),
      tasks_(services_.loop) {
    std::weak_ptr<RecorderDevicesCenter*> weak = self_;
    MainLoop& loop = services_.loop;
    // The status is posted to the loop instead of being handled inside the advertiser's call, so
    // the state it changes is touched on the loop alone.
    services_.advertiser->statusChanged = [&loop, weak](const ServiceAdvertiser::Status& status) {
        loop.post([weak, status] {
            const auto alive = weak.lock();
            if (alive && *alive) (*alive)->advertiserChanged(status);
        });
    };
    // A list that cannot be read is said and a new one kept; the inbox is the receiver's own, and
    // what recorders handed over before is still imported.
    if (auto loaded = RecorderDevices::load(services_.files, metadata_)) {
        devices.set(std::move(*loaded));
    } else {
        setError(loaded.error());
    }
    // Without an inbox receiver_ stays null. Pairing still works then, but exchange() refuses
    // deliveries as having no storage, and importReady() returns at once.
    auto made = LocalCaptureReceiver::make(services_.files, inboxFolder(services_.libraryRoot), services_.loop.clock());
    if (!made) {
        setError(made.error());
        return;
    }
    receiver_ = std::move(*made);
}

std::filesystem::path RecorderDevicesCenter::inboxFolder(const std::filesystem::path& libraryRoot) {
    return CaptureInbox::folder(libraryRoot, "device");
}

// The shared cell is emptied before anything is taken down, so callbacks already posted to the
// loop do not reach a center that is half gone.
RecorderDevicesCenter::~RecorderDevicesCenter() {
    *self_ = nullptr;
    if (expiry_ != 0) services_.loop.cancel(expiry_);
    listener_.reset();
    services_.advertiser->withdraw();
}

std::string RecorderDevicesCenter::name() const {
    return services_.hostName.empty() ? std::string(fallbackName) : services_.hostName;
}

void RecorderDevicesCenter::setError(const HandoffError& failure) { error.set(handoffMessage(failure)); }

// Writes the list and shows a failure, but does not publish it; each caller does that itself.
bool RecorderDevicesCenter::save(const RecorderDevices& list) {
    auto saved = list.save(services_.files, metadata_);
    if (!saved) setError(saved.error());
    return saved.has_value();
}

// A second call does nothing. The import loop starts even when the listener is switched off, so
// captures already in the inbox are still imported.
void RecorderDevicesCenter::start() {
    if (started_) return;
    started_ = true;
    restartListener();
    tasks_.spawn(importLoop());
}

// The first run comes at once, the others after a pause counted from the end of the run before. It
// picks up captures that could not be imported on arrival, for example because the library was
// busy.
Task<void> RecorderDevicesCenter::importLoop() {
    for (;;) {
        co_await importReady(ImportStart::arrival);
        co_await sleepFor(importSeconds);
        const bool stopped = co_await cancelled();
        if (stopped) co_return;
    }
}

void RecorderDevicesCenter::setEnabled(bool enabled) {
    RecorderDevices copy = devices.get();
    copy.enabled = enabled;
    // A refused write leaves the published switch as it was. After that the order matters:
    // applyListener() reads the published list, so it must be set before the restart.
    if (!save(copy)) return;
    devices.set(std::move(copy));
    if (!enabled) cancelPairing();
    restartListener();
}

void RecorderDevicesCenter::beginPairing() {
    // One invitation stands at a time; making a new one ends the old code and any pairing under
    // way with it.
    cancelPairing();
    RecorderDevices copy = devices.get();
    copy.enabled = true;
    devices.set(copy);
    if (!save(copy)) return;
    // The random pair id names this invitation. Timers, the listener's bootstrap key and the
    // pairing steps all compare it to tell this invitation from an earlier or later one.
    const LocalPairing& made =
        pending_.emplace(devices.get().deviceID, name(), UUID::random(), std::nullopt, services_.loop.clock().now());
    invitation.set(Invitation{made.pairID(), made.code(), PairingLink::of(made).text(), made.expiresAt()});
    pairAttempts_ = 0;
    error.set(std::nullopt);
    // Brings the bootstrap key into the listener; until then a recorder using the new code cannot
    // complete its handshake.
    restartListener();
    std::weak_ptr<RecorderDevicesCenter*> weak = self_;
    // The timer carries the pair id, so if it fires for an invitation that has been replaced,
    // expirePairing() ignores it.
    expiry_ = services_.loop.after(LocalPairing::kLifetimeSeconds, MainLoop::Precision::coarse,
                                   [weak, pairID = made.pairID()] {
                                       const auto alive = weak.lock();
                                       if (alive && *alive) (*alive)->expirePairing(pairID);
                                   });
}

void RecorderDevicesCenter::cancelPairing() {
    if (expiry_ != 0) services_.loop.cancel(expiry_);
    expiry_ = 0;
    // False, not unset: a pair() still waiting for the person then reads it as a refusal. Dropping
    // the invitation ends that wait as well.
    accepted_ = false;
    pending_.reset();
    invitation.set(std::nullopt);
    confirmation.set(std::nullopt);
    incomingName.set(std::nullopt);
    pairingChannelID_.reset();
    expired_.reset();
    restartListener();
}

// Moves the invitation aside instead of deleting it. During the grace period its key still opens a
// connection, so a recorder that comes just too late gets an answer, but pair() cannot finish
// because it requires a pending invitation.
void RecorderDevicesCenter::expirePairing(const UUID& pairID) {
    if (!pending_ || pending_->pairID() != pairID) return;
    accepted_ = false;
    expired_ = std::move(pending_);
    pending_.reset();
    invitation.set(std::nullopt);
    confirmation.set(std::nullopt);
    incomingName.set(std::nullopt);
    pairingChannelID_.reset();
    std::weak_ptr<RecorderDevicesCenter*> weak = self_;
    // expiry_ can be used again here, since the timer it named has just fired.
    expiry_ = services_.loop.after(expiredGraceSeconds, MainLoop::Precision::coarse, [weak, pairID] {
        const auto alive = weak.lock();
        if (alive && *alive) (*alive)->forgetExpired(pairID);
    });
    restartListener();
    status.set(listeningStatus());
}

// Ends the grace period. The restart takes the old bootstrap key out of the listener and the pair
// id out of the announcement.
void RecorderDevicesCenter::forgetExpired(const UUID& pairID) {
    if (!expired_ || expired_->pairID() != pairID) return;
    expiry_ = 0;
    expired_.reset();
    restartListener();
}

// The key goes first: if the keyring refuses, the recorder stays on the list and can be forgotten
// again. The list is copied after that wait, so a change made meanwhile is not lost. The restart
// then takes the key from the listener.
void RecorderDevicesCenter::forget(const PairedRecorder& recorder) {
    tasks_.spawn([this, recorder]() -> Task<void> {
        auto removed = co_await RecorderPairKeys::remove(services_.keys, recorder.id);
        if (!removed) {
            setError(removed.error());
            co_return;
        }
        RecorderDevices copy = devices.get();
        std::erase_if(copy.peers, [&](const PairedRecorder& peer) { return peer.id == recorder.id; });
        devices.set(copy);
        if (!save(copy)) co_return;
        restartListener();
    });
}

void RecorderDevicesCenter::answerWords(bool match) {
    // An answer counts just while a connection is showing its words; a click at another time is
    // dropped and cannot approve a later recorder.
    if (pairingChannelID_) accepted_ = match;
}

std::optional<std::string> RecorderDevicesCenter::pairingLink() const {
    if (!invitation.get()) return std::nullopt;
    return invitation.get()->link;
}

// The pending invitation comes before the expired one. The pointer leads into this object and is
// void once the invitation is dropped, so code that waits has to copy the pairing first, as pair()
// does.
const LocalPairing* RecorderDevicesCenter::currentPairing() const {
    if (pending_) return &*pending_;
    if (expired_) return &*expired_;
    return nullptr;
}

// Counts failed handshakes and opened pairings together against one invitation. The attempt
// numbered maximumAttempts is still allowed; the next one cancels the invitation, and the person
// needs a new code. With no invitation there is nothing to guess and nothing is counted.
std::expected<void, HandoffError> RecorderDevicesCenter::countPairingAttempt() {
    if (!currentPairing()) return {};
    ++pairAttempts_;
    if (pairAttempts_ <= maximumAttempts) return {};
    cancelPairing();
    error.set(std::string(attemptLimit));
    return notPaired();
}

void RecorderDevicesCenter::failedHandshake(std::optional<UUID> identity) {
    // Only a recorder that named the invitation reached the code step: its key, which the code
    // gives, was wrong. A scan, stray bytes or a recorder this computer forgot are no attempt at
    // the code, and must not use up the invitation.
    const LocalPairing* pairing = currentPairing();
    if (pairing && identity == pairing->pairID()) (void)countPairingAttempt();
}

// --- The listener -------------------------------------------------------------------------------

void RecorderDevicesCenter::restartListener() {
    // Each restart takes a new number, and a run that wakes from the keyring to find a higher one
    // gives up. If cancelPairing() starts run 5 and beginPairing() then starts run 6, run 5 stops
    // after its first keyring read and cannot install keys without the new invitation.
    const std::uint64_t generation = ++listenerGeneration_;
    tasks_.spawn(applyListener(generation));
}

// Collects the complete set of valid keys before changing anything, then swaps it in as a whole.
// With the switch off or no key at all there is nobody to let in, so the listener is stopped.
Task<void> RecorderDevicesCenter::applyListener(std::uint64_t generation) {
    if (!devices.get().enabled) {
        stopListener();
        status.set(std::string(statusOff));
        co_return;
    }
    std::map<UUID, std::vector<std::uint8_t>> keys;
    // A copy, because the published list may change while the keyring is awaited.
    const std::vector<PairedRecorder> peers = devices.get().peers;
    for (const PairedRecorder& peer : peers) {
        auto key = co_await RecorderPairKeys::read(services_.keys, peer.id);
        // A later restart knows better.
        if (generation != listenerGeneration_) co_return;
        if (!key) {
            setError(key.error());
            stopListener();
            co_return;
        }
        // A listed recorder without a key in the keyring is left out and the others are still
        // served. A keyring that fails is different: it stops the listener above.
        if (*key) keys[peer.id] = std::vector<std::uint8_t>((*key)->begin(), (*key)->end());
    }
    // Read after the keyring waits, so it is the invitation that stands now. From here to the end
    // nothing waits, and no other restart can come in between.
    if (const LocalPairing* pairing = currentPairing()) {
        const LocalPairing::Key bootstrap = pairing->bootstrapKey();
        keys[pairing->pairID()] = std::vector<std::uint8_t>(bootstrap.begin(), bootstrap.end());
    }
    if (keys.empty()) {
        stopListener();
        status.set(std::string(statusNoKeys));
        co_return;
    }
    // The listener and the center share this key store, so a running listener takes the new keys
    // without closing its port or the deliveries in progress.
    if (auto replaced = keys_->replace(keys); !replaced) {
        setError(replaced.error());
        stopListener();
        co_return;
    }
    // Connections still pairing belong to the state before this restart and are closed; deliveries
    // are left alone.
    closePairingChannels();
    if (!listener_) {
        std::weak_ptr<RecorderDevicesCenter*> weak = self_;
        MainLoop& loop = services_.loop;
        // Both callbacks hand their news to the loop. A connection that arrives after the center
        // is gone is released together with the posted function that owns it.
        TLSContext context = TLSContext::server(keys_, [&loop, weak](std::optional<UUID> identity) {
            loop.post([weak, identity] {
                const auto alive = weak.lock();
                if (alive && *alive) (*alive)->failedHandshake(identity);
            });
        });
        auto started =
            RecorderListenerThread::start(std::move(context), services_.listenAddress, handshakeTimeout,
                                          [&loop, weak](std::unique_ptr<TLSConnection> connection) {
                                              loop.post([weak, connection = std::move(connection)]() mutable {
                                                  const auto alive = weak.lock();
                                                  if (alive && *alive)
                                                      (*alive)->tasks_.spawn((*alive)->handle(std::move(connection)));
                                              });
                                          });
        if (!started) {
            setError(started.error());
            co_return;
        }
        listener_ = std::move(*started);
        port.set(listener_->port());
    }
    status.set(listeningStatus());
    publishAnnouncement();
}

// Closes the open channels but leaves their entries in the map: each handle() removes its own when
// its exchange ends, and removing them here would disturb that.
void RecorderDevicesCenter::stopListener() {
    listener_.reset();
    unannounced_.reset();
    port.set(std::nullopt);
    for (auto& [id, open] : channels_) open.channel->close();
    announce(std::nullopt);
}

void RecorderDevicesCenter::closePairingChannels() {
    for (auto& [id, open] : channels_) {
        if (open.pairing) open.channel->close();
    }
}

// The text carries the pair id as long as an invitation stands, its grace period included. This
// entry is what usually differs from one announcement to the next.
void RecorderDevicesCenter::publishAnnouncement() {
    if (!listener_) return;
    Announcement next{LocalTransport::serviceName(devices.get().deviceID),
                      std::string(LocalTransport::serviceType),
                      listener_->port(),
                      {{"name", name()}, {"version", "1"}}};
    if (const LocalPairing* pairing = currentPairing()) next.text.emplace_back("pair", pairing->pairID().text());
    announce(std::move(next));
}

// Two records are kept: the published announcement is what is wanted, advertised_ what the
// advertiser accepted. The second is emptied before each attempt, so after a failure the next
// change registers the whole service again. For example, a new "pair" entry under the same name,
// type and port changes the text alone, while a new port registers anew.
void RecorderDevicesCenter::announce(std::optional<Announcement> next) {
    if (next == announcement.get()) return;
    announcement.set(next);
    ServiceAdvertiser& advertiser = *services_.advertiser;
    const std::optional<Announcement> held = std::exchange(advertised_, std::nullopt);
    if (!next) {
        advertiser.withdraw();
        return;
    }
    TXTRecord txt(next->text.begin(), next->text.end());
    // Only the TXT record changes with an invitation: browsers see it change in place.
    const bool sameService = held && held->name == next->name && held->type == next->type && held->port == next->port;
    const std::expected<void, DNSSDError> done =
        sameService ? advertiser.setTXT(std::move(txt))
                    : advertiser.advertise(DNSSDService{next->name, next->type, next->port, std::move(txt)});
    if (!done) {
        error.set(done.error().message());
        return;
    }
    advertised_ = std::move(next);
}

void RecorderDevicesCenter::advertiserChanged(const ServiceAdvertiser::Status& news) {
    using State = ServiceAdvertiser::Status::State;
    // A failure is shown just while something is meant to be announced; one that arrives after a
    // withdrawal concerns nobody.
    if (news.state == State::failed && news.error && announcement.get()) error.set(news.error->message());
    const bool off = news.state == State::failed || (news.state == State::waiting && news.error);
    // Later news without a problem clears the earlier one, and the status line returns to normal
    // below.
    unannounced_ = off ? std::optional(news) : std::nullopt;
    if (listener_) status.set(listeningStatus());
}

std::string RecorderDevicesCenter::listeningStatus() const {
    if (unannounced_) {
        using State = ServiceAdvertiser::Status::State;
        // A refusal is the error line already; an absent service is said nowhere else.
        if (unannounced_->state == State::failed || !unannounced_->error) return std::string(statusNotReady);
        return std::string(statusNotReady) + ". " + unannounced_->error->message();
    }
    return std::string(expired_ ? statusExpired : statusReady);
}

// --- One connection -----------------------------------------------------------------------------

Task<void> RecorderDevicesCenter::handle(std::unique_ptr<TLSConnection> connection) {
    // Over the limit the connection is dropped without an answer, before it takes a channel or a
    // key lookup.
    if (channels_.size() >= maximumChannels) co_return;
    const std::optional<UUID> identity = connection->presentedIdentity();
    // While an invitation is pending the channel gets the pairing timeout, because a pairing
    // connection stays quiet while the person compares the words.
    LocalChannel channel(std::move(connection), pending_ ? pairingTimeout : idleTimeout);
    const UUID channelID = UUID::random();
    // The map points at a channel that lives in this coroutine, so the entry must be erased before
    // the coroutine ends, whatever the outcome. The flag turns true when pair() begins.
    channels_[channelID] = Channel{&channel, false};
    std::expected<void, HandoffError> outcome = co_await exchange(channel, channelID, identity);
    if (!outcome) {
        const std::string sentence = handoffMessage(outcome.error());
        // The connection that is showing its words clears them when it fails. Another one that
        // fails meanwhile leaves the words, the person's answer and the error line alone.
        if (pairingChannelID_ == channelID) {
            accepted_ = false;
            confirmation.set(std::nullopt);
            incomingName.set(std::nullopt);
            pairingChannelID_.reset();
            error.set(sentence);
        }
        // The recorder may be gone already; its own error then says why.
        co_await LocalCaptureClient::refuse(channel, outcome.error());
    }
    channel.close();
    channels_.erase(channelID);
}

// Decides what a connection may do. The id proved in the TLS handshake is compared with the
// invitation's: admission leads either to pairing or, for a recorder already paired, to the cloud
// keys and then the delivery.
Task<std::expected<void, HandoffError>> RecorderDevicesCenter::exchange(LocalChannel& channel, const UUID& channelID,
                                                                        std::optional<UUID> identity) {
    const LocalPairing* pairing = currentPairing();
    const std::optional<UUID> bootstrap = pairing ? std::optional<UUID>(pairing->pairID()) : std::nullopt;
    // Handed over as a function so that the key is looked up when admission asks for it, against
    // the list as it is at that moment.
    LocalCaptureClient::KeyLookup lookup = [this](UUID pairID) { return pairKey(pairID); };
    auto admitted = co_await LocalCaptureClient::admit(channel, identity, bootstrap, std::move(lookup));
    if (!admitted) co_return std::unexpected(admitted.error());
    if (admitted->kind == LocalCaptureClient::Admission::Kind::pairing) {
        auto paired = co_await pair(channel, channelID, *admitted->request, admitted->challenge, identity);
        co_return paired;
    }
    if (!receiver_) co_return handoffFailure(LocalHandoffError::storageFull);
    auto given = co_await sendCloudKeys(channel);
    if (!given) co_return std::unexpected(given.error());
    // The connection stays open, and counts, until the import run after its receipt ends.
    LocalCaptureClient::DidReceive received = [this](UUID) -> Task<void> {
        co_await importReady(ImportStart::arrival);
    };
    auto served = co_await LocalCaptureClient::serve(channel, *receiver_, std::move(received));
    co_return served;
}

// Returns success when handoff is off or the keyring fails, since a delivery does not depend on
// these keys. A failed send is returned as an error, because the channel itself is then broken.
Task<std::expected<void, HandoffError>> RecorderDevicesCenter::sendCloudKeys(LocalChannel& channel) {
    if (!cloudHandoff->cloudHandoffOn()) co_return std::expected<void, HandoffError>{};
    auto keys = co_await CloudHandoffKeys::readAll(services_.keys);
    // The delivery goes on without them; the cloud section already says what the keyring refused.
    if (!keys) co_return std::expected<void, HandoffError>{};
    // Switched off while the keyring answered.
    if (!cloudHandoff->cloudHandoffOn()) co_return std::expected<void, HandoffError>{};
    for (const CloudHandoffKey& key : *keys) {
        auto sent = co_await channel.send(CloudKeyMessage::make(key));
        if (!sent) co_return std::unexpected(sent.error());
    }
    co_return std::expected<void, HandoffError>{};
}

// Keeps two outcomes apart: an empty value means that the recorder is not on the list or has no
// key, an error that the keyring could not answer.
Task<std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError>> RecorderDevicesCenter::pairKey(
    UUID pairID) {
    // Only a recorder on the list has a key here, whatever the keyring still holds.
    const std::vector<PairedRecorder>& peers = devices.get().peers;
    if (std::none_of(peers.begin(), peers.end(), [&](const PairedRecorder& peer) { return peer.id == pairID; })) {
        co_return std::optional<std::vector<std::uint8_t>>();
    }
    auto key = co_await RecorderPairKeys::read(services_.keys, pairID);
    if (!key) co_return std::unexpected(key.error());
    if (!*key) co_return std::optional<std::vector<std::uint8_t>>();
    co_return std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>((*key)->begin(), (*key)->end()));
}

// Runs a pairing in a fixed order: agree on a key, show its words, check the recorder's proof,
// wait for the person, store the key, send this computer's proof. Both the proof and the person's
// yes are needed; either one missing ends it without anything stored.
Task<std::expected<void, HandoffError>> RecorderDevicesCenter::pair(LocalChannel& channel, const UUID& channelID,
                                                                    const LocalMessage& reply,
                                                                    const std::vector<std::uint8_t>& challenge,
                                                                    std::optional<UUID> identity) {
    // Marked before the first wait, so a restart of the listener can find this connection and
    // close it.
    if (auto open = channels_.find(channelID); open != channels_.end()) open->second.pairing = true;
    // Counted before the checks, so a message that is then refused uses up an attempt too.
    if (auto counted = countPairingAttempt(); !counted) co_return std::unexpected(counted.error());
    const LocalPairing* current = currentPairing();
    // One recorder at a time may show its words, so the person's answer cannot be meant for
    // another.
    if (!current || pairingChannelID_ || confirmation.get()) co_return notPaired();
    // Only the invitation's bootstrap key, which only the code gives, opens a pairing.
    if (identity != current->pairID()) co_return notPaired();
    if (!reply.pairing || reply.pairing->pairID != current->pairID()) co_return notPaired();
    // Copied, because a timer or a button can drop the invitation during the waits below.
    const LocalPairing pairing = *current;
    const PairingHello hello = *reply.pairing;
    auto agreed = pairing.agreement(hello, services_.loop.clock().now());
    if (!agreed) co_return std::unexpected(agreed.error());
    const LocalPairing::Key key = *agreed;
    LocalMessage answer(LocalMessage::Kind::pair);
    answer.pairing = pairing.hello();
    auto sent = co_await channel.send(std::move(answer));
    if (!sent) co_return std::unexpected(sent.error());

    pairingChannelID_ = channelID;
    // Clears an answer left from before, such as the false that cancelPairing() sets, so that just
    // an answer to these words counts.
    accepted_.reset();
    confirmation.set(LocalPairing::confirmationWords(key));
    incomingName.set(hello.name);

    // Asked after each wait. It looks at the pending invitation alone, so one in its grace period
    // fails, and it checks the clock itself because the timer is coarse and may fire late.
    const auto sameInvitation = [&] {
        return pending_ && pending_->pairID() == pairing.pairID() && services_.loop.clock().now() < pairing.expiresAt();
    };
    auto confirm = co_await channel.receive();
    if (!confirm) co_return std::unexpected(confirm.error());
    // The recorder has to prove that it holds the same key over this connection's challenge. A
    // proof recorded on another connection fails, as the challenge there was different.
    if (confirm->kind != LocalMessage::Kind::confirm || !confirm->data ||
        !LocalPairing::verifies(*confirm->data, key, labelled(challenge, LocalPairing::kRecorderConfirmationLabel),
                                hello.pairID) ||
        !sameInvitation()) {
        co_return notPaired();
    }
    // The person may have answered while the recorder's proof was on its way; the loop is then
    // skipped.
    while (!accepted_ && sameInvitation()) {
        co_await sleepFor(pollSeconds);
        const bool stopped = co_await cancelled();
        if (stopped) co_return handoffFailure(LocalHandoffError::disconnected);
    }
    // Refuses both a no and no answer at all, which is what remains when the invitation ended
    // during the wait.
    if (accepted_ != true || !sameInvitation()) co_return notPaired();

    // Stored before the recorder is told, so it does not believe itself paired with a computer
    // that could not keep the key.
    auto recorded = co_await record(pairing, hello, key);
    if (!recorded) co_return std::unexpected(recorded.error());
    LocalMessage paired(LocalMessage::Kind::paired);
    const HMACSHA256::Code proof =
        LocalPairing::proof(key, labelled(challenge, LocalPairing::kComputerConfirmationLabel), hello.pairID);
    paired.data = std::vector<std::uint8_t>(proof.begin(), proof.end());
    auto told = co_await channel.send(std::move(paired));
    if (!told) co_return std::unexpected(told.error());
    // Has to follow the send: it restarts the listener, and that closes the connections marked as
    // pairing, this one included.
    closePairing(pairing.pairID());
    co_return std::expected<void, HandoffError>{};
}

// Saves the key first and the list second, so a saved list does not name a recorder whose key was
// refused.
Task<std::expected<void, HandoffError>> RecorderDevicesCenter::record(const LocalPairing&, const PairingHello& hello,
                                                                      const LocalPairing::Key& key) {
    auto saved = co_await RecorderPairKeys::save(services_.keys, std::vector<std::uint8_t>(key.begin(), key.end()),
                                                 hello.pairID);
    if (!saved) co_return std::unexpected(saved.error());
    // Taken after the wait, so a change made meanwhile is kept.
    RecorderDevices copy = devices.get();
    // A recorder that pairs again replaces its old entry. With pairs A (device 1) and B (device 2)
    // on the list, a new pair C from device 1 leaves B and C, and A is remembered here for the
    // removal of its key.
    std::vector<UUID> replaced;
    std::erase_if(copy.peers, [&](const PairedRecorder& peer) {
        if (peer.peerID != hello.deviceID) return false;
        replaced.push_back(peer.id);
        return true;
    });
    copy.peers.push_back(PairedRecorder::make(hello.pairID, hello.deviceID, hello.name, services_.loop.clock().now()));
    // When the list cannot be written, the new key is taken out again. The published list has not
    // been touched yet, so earlier pairings go on as before.
    if (auto written = copy.save(services_.files, metadata_); !written) {
        (void)co_await RecorderPairKeys::remove(services_.keys, hello.pairID);
        co_return std::unexpected(written.error());
    }
    devices.set(std::move(copy));
    // The invitation's bootstrap key stood under this pair id: the agreed key takes its place
    // now, so a recorder that sends at once is let in before the listener reloads its keys.
    keys_->set(hello.pairID, key);
    // An earlier pairing of the same recorder: its key opens nothing any more.
    for (const UUID& old : replaced) {
        // A key that cannot be removed does no harm to the new pairing: its id is off the list,
        // and both applyListener() and pairKey() go by the list.
        auto removed = co_await RecorderPairKeys::remove(services_.keys, old);
        (void)removed;
    }
    co_return std::expected<void, HandoffError>{};
}

// The end of a pairing that succeeded. If another invitation has taken its place meanwhile,
// nothing happens. The restart reloads the keys with the new recorder among them and takes the
// pair id out of the announcement.
void RecorderDevicesCenter::closePairing(const UUID& pairID) {
    if (!pending_ || pending_->pairID() != pairID) return;
    if (expiry_ != 0) services_.loop.cancel(expiry_);
    expiry_ = 0;
    pending_.reset();
    invitation.set(std::nullopt);
    confirmation.set(std::nullopt);
    incomingName.set(std::nullopt);
    pairingChannelID_.reset();
    restartListener();
}

// --- Importing received captures ---------------------------------------------------------------

Task<void> RecorderDevicesCenter::importReady(ImportStart start) {
    // Captures stay in the inbox until a later run if the library is busy or not connected yet.
    if (!receiver_ || !library.wired() || library->busy()) co_return;
    LocalCaptureReceiver* const store = receiver_.get();
    auto readCaptures = [store] { return store->readyCaptures(); };
    auto ready = co_await runOn(store->queue(), readCaptures);
    if (!ready) {
        setError(ready.error());
        co_return;
    }
    for (const CaptureBundle& bundle : *ready) {
        const std::optional<UUID> captureID = bundle.captureId();
        // The set holds failed captures as well as imported ones, so the timed runs do not try a
        // failed one over and over; importAgain() clears it.
        if (!captureID || importedThisLaunch_.contains(*captureID)) continue;
        // Asked before importing: if an earlier run ended between the import and the mark, the
        // meeting is found here and just the mark is made up.
        std::optional<UUID> meeting = library->meetingFor(*captureID);
        if (!meeting) {
            co_await library->import(bundle.directory(), start);
            meeting = library->meetingFor(*captureID);
        }
        if (!meeting) {
            importedThisLaunch_.insert(*captureID);
            failedImports_.insert(*captureID);
            error.set(std::string(attentionNotice));
            continue;
        }
        const UUID id = *captureID;
        const UUID meetingID = *meeting;
        auto mark = [store, id, meetingID] { return store->markImported(id, meetingID); };
        auto marked = co_await runOn(store->queue(), mark);
        if (!marked) {
            // The rest wait for the next run.
            setError(marked.error());
            co_return;
        }
        // Noted after the mark succeeded; a capture whose mark failed is not in the set, so the
        // next run takes it up again.
        importedThisLaunch_.insert(id);
        imported(id);
    }
}

void RecorderDevicesCenter::importAgain() {
    // Lets each capture be tried once more. failedImports_ is kept, so the notice stays until
    // those captures are really in the library.
    importedThisLaunch_.clear();
    tasks_.spawn(importReady(ImportStart::person));
}

void RecorderDevicesCenter::imported(const UUID& captureID) {
    failedImports_.erase(captureID);
    // Clears the notice with the last failed capture, and just when the line still shows that
    // sentence. With two failures, the first success leaves one id in the set and the notice
    // stays; the second clears it, unless another error has replaced it by then.
    if (failedImports_.empty() && error.get() == attentionNotice) error.set(std::nullopt);
}

}  // namespace nolt
