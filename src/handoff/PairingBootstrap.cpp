/*
 * Opens the recorder's bootstrap channel and hands it on together with the computer's challenge.
 * connect() walks the routes and runs open() on each new channel, which does the handshake and
 * then reads one message. The first success transfers the channel to the caller; a failed channel
 * is closed before anything else happens.
 */
#include "handoff/PairingBootstrap.h"

namespace nolt::PairingBootstrap {

// The channel is held by reference across suspensions, so the caller must keep it alive until the
// task finishes, as connect() does by awaiting it.
Task<std::expected<std::vector<std::uint8_t>, HandoffError>> open(LocalChannel& channel) {
    std::expected<void, HandoffError> opened = co_await channel.open();
    if (!opened) {
        // On a bootstrap connection a refused handshake means the two codes differ.
        if (opened.error() == HandoffError(LocalHandoffError::notPaired)) {
            co_return handoffFailure(LocalHandoffError::codeMismatch);
        }
        co_return std::unexpected(opened.error());
    }
    std::expected<LocalMessage, HandoffError> first = co_await channel.receive();
    if (!first) co_return std::unexpected(first.error());
    if (first->kind != LocalMessage::Kind::challenge || !first->data || first->data->size() != 32) {
        co_return handoffFailure(LocalHandoffError::invalidMessage);
    }
    co_return std::move(*first->data);
}

Task<std::expected<Opened, HandoffError>> connect(std::vector<TLSConnection::Endpoint> routes, UUID pairID,
                                                  std::vector<std::uint8_t> key, double timeout,
                                                  double firstRouteTimeout) {
    // This initial value is returned only when `routes` is empty; otherwise each failure replaces
    // it.
    std::expected<Opened, HandoffError> outcome = handoffFailure(LocalHandoffError::timeout);
    for (std::size_t at = 0; at < routes.size(); ++at) {
        const bool last = at + 1 == routes.size();
        auto channel = LocalChannel::outgoing(routes[at], pairID, key, last ? timeout : firstRouteTimeout);
        if (!channel) co_return std::unexpected(channel.error());
        std::expected<std::vector<std::uint8_t>, HandoffError> challenge = co_await open(**channel);
        // The channel may have been made with the short time-out meant for early routes, so the
        // full one is set for the rest of the conversation.
        if (challenge) {
            (*channel)->setTimeout(timeout);
            co_return Opened{std::move(*channel), std::move(*challenge)};
        }
        (*channel)->close();
        if (challenge.error() == HandoffError(LocalHandoffError::codeMismatch))
            co_return std::unexpected(challenge.error());
        outcome = std::unexpected(challenge.error());
    }
    co_return outcome;
}

}  // namespace nolt::PairingBootstrap
