#include "handoff/LocalCaptureClient.h"

#include "handoff/LocalPairing.h"

namespace nolt::LocalCaptureClient {

Task<std::expected<void, HandoffError>> authenticate(LocalChannel& channel, UUID pairID, std::vector<std::uint8_t> key) {
    std::expected<LocalMessage, HandoffError> challenge = co_await channel.receive();
    if (!challenge) co_return std::unexpected(challenge.error());
    if (challenge->kind != LocalMessage::Kind::challenge || !challenge->data || challenge->data->size() != 32) {
        co_return handoffFailure(LocalHandoffError::invalidMessage);
    }
    LocalMessage answer(LocalMessage::Kind::authenticate);
    answer.pairID = pairID;
    const HMACSHA256::Code proof = LocalPairing::proof(key, *challenge->data, pairID);
    answer.data = std::vector<std::uint8_t>(proof.begin(), proof.end());
    std::expected<void, HandoffError> sent = co_await channel.send(std::move(answer));
    if (!sent) co_return sent;
    std::expected<LocalMessage, HandoffError> reply = co_await channel.receive();
    if (!reply) co_return std::unexpected(reply.error());
    if (reply->kind != LocalMessage::Kind::authenticated) co_return handoffFailure(LocalHandoffError::notPaired);
    co_return std::expected<void, HandoffError>();
}

}  // namespace nolt::LocalCaptureClient
