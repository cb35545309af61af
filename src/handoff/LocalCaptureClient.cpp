/*
 * Moves one capture from a recorder to a computer over an open LocalChannel, both ends written as
 * coroutines that take strict turns. The recorder runs authenticate and then send: hello, a
 * missing list in reply, one segment and saved pair per asked file, then done and ack. The
 * computer runs admit and then serve, which answers in that same order, or refuse when something
 * fails. The two halves meet only in the kinds and fields of LocalMessage, so a change to the
 * order or checks of one half has to be matched in the other.
 */
#include "handoff/LocalCaptureClient.h"

#include "core/async/Awaitables.h"
#include "core/base/SecureRandom.h"
#include "handoff/CloudKeyMessage.h"
#include "handoff/LocalPairing.h"
#include "handoff/TransferDisk.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace nolt::LocalCaptureClient {

namespace {

using Kind = LocalMessage::Kind;

// A std::unexpected converts to any std::expected with this error type, so the same helper ends
// coroutines whose success types differ.
std::unexpected<HandoffError> invalid() { return handoffFailure(LocalHandoffError::invalidMessage); }
std::unexpected<HandoffError> notPaired() { return handoffFailure(LocalHandoffError::notPaired); }

// The reply to `hello` names only files of the manifest, each once.
bool askedProperly(const LocalMessage& reply, const std::vector<WatchTransferFile>& files) {
    // names is optional and is read without a further check here and in send. An empty list
    // passes: the computer already has each file, and send goes straight on to done.
    if (reply.kind != Kind::missing || !reply.names) return false;
    std::set<std::string> seen;
    for (const std::string& name : *reply.names) {
        // insert reports false for a name already seen, so a list of 0001.aac, 0001.aac is refused
        // at its second entry.
        if (!seen.insert(name).second) return false;
        if (std::none_of(files.begin(), files.end(),
                         [&](const WatchTransferFile& file) { return file.name == name; })) {
            return false;
        }
    }
    return true;
}

// Reads one file from the folder its kind points to and checks the bytes against the descriptor in
// the manifest. The manifest was made earlier, possibly for a previous attempt, so the file on
// disk may have changed since.
std::expected<std::string, HandoffError> readChecked(const CaptureBundle& bundle, const WatchTransferFile& file) {
    const std::filesystem::path folder =
        file.kind == WatchTransferFile::Kind::photo ? bundle.photosDirectory() : bundle.segmentsDirectory();
    std::expected<std::string, HandoffError> bytes =
        TransferDisk::read(bundle.files(), folder / file.name, TransferDisk::kVerifyLimit);
    // A failed read is carried into checked as well, so read and verify failures go through the
    // same mapping below.
    std::expected<void, HandoffError> checked = bytes ? file.verify(*bytes) : std::unexpected(bytes.error());
    if (!checked) {
        const auto* watch = std::get_if<WatchTransferError>(&checked.error());
        // Only invalidPacket is renamed. Other failures, such as a FileError, keep their own type
        // and with it their own sentence.
        if (watch != nullptr && *watch == WatchTransferError::invalidPacket) {
            return handoffFailure(LocalHandoffError::segmentUnverified);
        }
        return std::unexpected(checked.error());
    }
    return bytes;
}

LocalMessage about(Kind kind, const UUID& captureID, std::optional<std::string> name = std::nullopt) {
    LocalMessage message(kind);
    message.captureID = captureID;
    // names is a list even for one file, and the receiving side of segment and of saved insists on
    // exactly one entry.
    if (name) message.names = std::vector<std::string>{std::move(*name)};
    return message;
}

// The asked files' segment messages, each read, checked and encoded ahead of its turn: the
// next one is readied on the channel's queue while the computer stores the last. Shared with
// that job, and read by the task only once the job has ended.
struct Outbox {
    CaptureBundle bundle;
    UUID captureID;
    std::vector<WatchTransferFile> asked;
    // Either the encoded frame for the coming turn or the failure that prevented it. The empty
    // starting value is never sent, because send calls ready(0) before its first turn.
    std::expected<std::string, HandoffError> next = std::string();

    // Needs at below asked.size(), which both calls in send check first. Index 0 is readied in the
    // calling task and later ones in the job given to exchange, so this must not run while the
    // task is reading next.
    void ready(std::size_t at) {
        const WatchTransferFile& file = asked[at];
        std::expected<std::string, HandoffError> bytes = readChecked(bundle, file);
        if (!bytes) {
            // The job has nobody to return a failure to, so it is left in next for the following
            // turn of send to find.
            next = std::unexpected(bytes.error());
            return;
        }
        LocalMessage segment = about(Kind::segment, captureID, file.name);
        segment.data = std::vector<std::uint8_t>(bytes->begin(), bytes->end());
        next = segment.encoded();
    }
};

}  // namespace

Task<std::expected<void, HandoffError>> authenticate(LocalChannel& channel, UUID pairID,
                                                     std::vector<std::uint8_t> key) {
    std::expected<LocalMessage, HandoffError> challenge = co_await channel.receive();
    if (!challenge) co_return std::unexpected(challenge.error());
    // The length matches the 32 bytes admit generates. It is checked before the proof is made, so
    // nothing derived from the key answers a malformed challenge.
    if (challenge->kind != Kind::challenge || !challenge->data || challenge->data->size() != 32) {
        co_return invalid();
    }
    LocalMessage answer(Kind::authenticate);
    answer.pairID = pairID;
    // The proof is taken over the pair id as well as the challenge, and admit verifies it with the
    // same inputs. Since admit draws a new challenge each time, a proof made for one connection
    // does not fit the next.
    const HMACSHA256::Code proof = LocalPairing::proof(key, *challenge->data, pairID);
    answer.data = std::vector<std::uint8_t>(proof.begin(), proof.end());
    std::expected<void, HandoffError> sent = co_await channel.send(std::move(answer));
    if (!sent) co_return sent;
    std::expected<LocalMessage, HandoffError> reply = co_await channel.receive();
    if (!reply) co_return std::unexpected(reply.error());
    if (reply->kind != Kind::authenticated) co_return notPaired();
    co_return std::expected<void, HandoffError>();
}

Task<std::expected<LocalCaptureReceipt, HandoffError>> send(CaptureBundle bundle, LocalCaptureManifest manifest,
                                                            LocalChannel& channel, Progress progress,
                                                            KeepCloudKey keep) {
    const UUID id = manifest.captureID;
    // The id, the digest and the file list are taken before the manifest is moved into hello
    // below. The digest is needed again at the very end, to check the receipt.
    std::expected<std::string, HandoffError> digest = manifest.digest();
    if (!digest) co_return std::unexpected(digest.error());
    const std::vector<WatchTransferFile> files = manifest.transferFiles();
    LocalMessage hello(Kind::hello);
    hello.manifest = std::move(manifest);
    std::expected<void, HandoffError> offered = co_await channel.send(std::move(hello));
    if (!offered) co_return std::unexpected(offered.error());
    std::expected<LocalMessage, HandoffError> asked = co_await channel.receive();
    // Takes any number of cloudKey messages, including none. The loop also ends on a failed
    // receive, which is why asked is tested again after it. Without a keep callback a key must
    // still decode, but is then dropped.
    while (asked && asked->kind == Kind::cloudKey) {
        std::expected<CloudHandoffKey, HandoffError> given = CloudKeyMessage::read(*asked);
        if (!given) co_return std::unexpected(given.error());
        if (keep) keep(*given);
        asked = co_await channel.receive();
    }
    if (!asked) co_return std::unexpected(asked.error());
    if (!askedProperly(*asked, files)) co_return invalid();

    const std::vector<std::string> names = *asked->names;
    // Shared ownership lets the job on the channel's queue hold the outbox on its own, so the
    // outbox stays alive even if this coroutine ends before the job does.
    auto outbox = std::make_shared<Outbox>(Outbox{.bundle = std::move(bundle), .captureID = id, .asked = {}});
    for (const std::string& name : names) {
        // Keeps the order of names, so asked[at] and names[at] are the same file in the loop
        // below. find_if cannot reach the end here, because askedProperly has refused names
        // outside files.
        outbox->asked.push_back(*std::find_if(files.begin(), files.end(),
                                              [&](const WatchTransferFile& entry) { return entry.name == name; }));
    }
    // The first file has no earlier exchange to overlap with, so it is read before the loop. With
    // no names asked[0] would not exist.
    if (!names.empty()) outbox->ready(0);
    for (std::size_t at = 0; at < names.size(); ++at) {
        // A failure met while readying this file during the previous turn surfaces here, before
        // anything of it is sent.
        if (!outbox->next) co_return std::unexpected(outbox->next.error());
        // The frame has to leave next before exchange starts, because readyNext overwrites next
        // while the exchange is under way.
        std::string frame = std::move(*outbox->next);
        // With three names, turn 0 readies file 1, turn 1 readies file 2 and turn 2 readies
        // nothing.
        auto readyNext = [outbox, at] {
            if (at + 1 < outbox->asked.size()) outbox->ready(at + 1);
        };
        std::expected<LocalMessage, HandoffError> saved =
            co_await channel.exchange(std::move(frame), std::move(readyNext));
        if (!saved) co_return std::unexpected(saved.error());
        // The reply must echo this capture and exactly this one name. Anything else means the two
        // sides are out of step, and progress is not reported for the file.
        if (saved->kind != Kind::saved || saved->captureID != id ||
            saved->names != std::vector<std::string>{names[at]}) {
            co_return invalid();
        }
        if (progress) progress(at + 1, names.size());
    }

    // Sent even when no file was asked for, since it is done that makes the computer finish the
    // capture and produce a receipt.
    std::expected<void, HandoffError> finished = co_await channel.send(about(Kind::done, id));
    if (!finished) co_return std::unexpected(finished.error());
    std::expected<LocalMessage, HandoffError> ack = co_await channel.receive();
    if (!ack) co_return std::unexpected(ack.error());
    // These are the same three checks as LocalCaptureReceipt::belongsTo, made against the saved id
    // and digest because the manifest itself was moved into hello.
    if (ack->kind != Kind::ack || !ack->receipt || ack->receipt->schemaVersion != 1 || ack->receipt->captureID != id ||
        ack->receipt->manifestSHA256 != *digest) {
        co_return invalid();
    }
    co_return *ack->receipt;
}

Task<std::expected<Admission, HandoffError>> admit(LocalChannel& channel, std::optional<UUID> presentedIdentity,
                                                   std::optional<UUID> bootstrapIdentity, KeyLookup lookup) {
    LocalMessage challenge(Kind::challenge);
    challenge.data = std::vector<std::uint8_t>(32);
    SecureRandom::fill(*challenge.data);
    // Copied before the message is moved into send: the proof is checked against these bytes, and
    // the Admission hands them to the caller.
    const std::vector<std::uint8_t> asked = *challenge.data;
    std::expected<void, HandoffError> sent = co_await channel.send(std::move(challenge));
    if (!sent) co_return std::unexpected(sent.error());
    std::expected<LocalMessage, HandoffError> answer = co_await channel.receive();
    if (!answer) co_return std::unexpected(answer.error());
    // Two empty optionals compare equal, so the first test is needed: without it a connection with
    // no identity, while no invitation is open, would count as opened by the bootstrap key.
    const bool byBootstrap = bootstrapIdentity && presentedIdentity == bootstrapIdentity;

    if (answer->kind == Kind::pair) {
        if (!byBootstrap) co_return notPaired();
        co_return Admission{Admission::Kind::pairing, std::nullopt, std::move(*answer), asked};
    }
    // Only the key that opened this connection may be proven on it.
    if (answer->kind != Kind::authenticate || !answer->pairID || !answer->data || byBootstrap ||
        answer->pairID != presentedIdentity) {
        co_return notPaired();
    }
    const UUID pairID = *answer->pairID;
    std::expected<std::optional<std::vector<std::uint8_t>>, HandoffError> key = co_await lookup(pairID);
    if (!key) co_return std::unexpected(key.error());
    // key holds an expected around an optional, so *key asks whether the id is paired and **key is
    // the key itself. An unknown id and a failing proof give the same notPaired.
    if (!*key || !LocalPairing::verifies(*answer->data, **key, asked, pairID)) co_return notPaired();
    std::expected<void, HandoffError> welcomed = co_await channel.send(LocalMessage(Kind::authenticated));
    if (!welcomed) co_return std::unexpected(welcomed.error());
    co_return Admission{Admission::Kind::authenticated, pairID, std::nullopt, asked};
}

// failure is taken by value, so it lives in the coroutine and does not depend on the caller's
// object across the wait.
Task<void> refuse(LocalChannel& channel, HandoffError failure) {
    LocalMessage error(Kind::error);
    error.message = handoffMessage(failure);
    (void)co_await channel.send(std::move(error));
    channel.close();
}

Task<std::expected<void, HandoffError>> serve(LocalChannel& channel, LocalCaptureReceiver& receiver,
                                              DidReceive didReceive) {
    LocalCaptureReceiver* const store = &receiver;
    // The capture that begin last accepted. While it is empty, segment and done are out of turn; a
    // later hello that begin accepts replaces it.
    std::optional<UUID> current;
    // The answer to the last message, sent in the same turn of the channel as the wait for the
    // next one; the first message is waited for alone.
    std::optional<LocalMessage> answer;
    for (;;) {
        const bool stoppedBefore = co_await cancelled();
        // A stop noticed here leaves a pending answer unsent. A file may thus be stored without
        // its saved going out; the missing list of the next connection settles that.
        if (stoppedBefore) co_return std::expected<void, HandoffError>();
        // Chosen before the co_await (a task starts only when awaited).
        Task<std::expected<LocalMessage, HandoffError>> turn =
            answer ? channel.answer(*std::exchange(answer, std::nullopt)) : channel.receive();
        std::expected<LocalMessage, HandoffError> message = co_await std::move(turn);
        // A stop closes the channel, which ends the wait: that is the end, not a failure.
        const bool stoppedWaiting = co_await cancelled();
        if (stoppedWaiting) co_return std::expected<void, HandoffError>();
        if (!message) co_return std::unexpected(message.error());

        if (message->kind == Kind::hello && message->manifest) {
            const UUID offered = message->manifest->captureID;
            // begin, receive and finish all run on the receiver's own queue, so the channel's task
            // never does the disk work itself. The jobs hold only a pointer to the receiver.
            auto job = [store, manifest = std::move(*message->manifest)] { return store->begin(manifest); };
            std::expected<std::vector<std::string>, HandoffError> missing =
                co_await runOn(receiver.queue(), std::move(job));
            if (!missing) co_return std::unexpected(missing.error());
            // Set only once begin has succeeded, from the id copied before the manifest was moved
            // into the job.
            current = offered;
            answer.emplace(Kind::missing);
            answer->names = std::move(*missing);
        } else if (message->kind == Kind::segment && current && message->captureID == current && message->names &&
                   message->names->size() == 1 && message->data) {
            const std::string name = message->names->front();
            // The job owns the bytes, and the string_view is made inside it, so the view points at
            // memory that lives as long as the call to receive.
            auto job = [store, id = *current, name, data = std::move(*message->data)] {
                return store->receive(id, name,
                                      std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
            };
            // `saved` only once the file is durable: it is the recorder's checkpoint.
            std::expected<void, HandoffError> stored = co_await runOn(receiver.queue(), std::move(job));
            if (!stored) co_return stored;
            answer.emplace(about(Kind::saved, *current, name));
        } else if (message->kind == Kind::done && current && message->captureID == current) {
            auto job = [store, id = *current] { return store->finish(id); };
            std::expected<LocalCaptureReceipt, HandoffError> receipt = co_await runOn(receiver.queue(), std::move(job));
            if (!receipt) co_return std::unexpected(receipt.error());
            // Sent directly rather than through answer, because no further message is awaited
            // after it.
            LocalMessage ack(Kind::ack);
            ack.receipt = std::move(*receipt);
            std::expected<void, HandoffError> sent = co_await channel.send(std::move(ack));
            if (!sent) co_return sent;
            if (didReceive) {
                const UUID delivered = *current;
                co_await didReceive(delivered);
            }
            co_return std::expected<void, HandoffError>();
        } else {
            // Also the end for a hello without a manifest, a segment or done before any hello, and
            // one that names another capture.
            co_return invalid();
        }
    }
}

}  // namespace nolt::LocalCaptureClient
