/*
 * Packs a cloud key into a local message as the id's bytes followed by the key's, and unpacks it
 * again. The layout has no separator or length field, so both functions must agree on it.
 */
#include "handoff/CloudKeyMessage.h"

#include <algorithm>

namespace nolt::CloudKeyMessage {

LocalMessage make(const CloudHandoffKey& key) {
    LocalMessage message(LocalMessage::Kind::cloudKey);
    std::vector<std::uint8_t> data(key.id.bytes().begin(), key.id.bytes().end());
    data.insert(data.end(), key.key.data.begin(), key.key.data.end());
    message.data = std::move(data);
    return message;
}

std::expected<CloudHandoffKey, HandoffError> read(const LocalMessage& message) {
    constexpr std::size_t kIDBytes = 16;
    // The data must be present before its size is read, and the exact size keeps the copy and the
    // subspan in range: 16 + 32 = 48 bytes pass, 47 or 49 do not.
    if (message.kind != LocalMessage::Kind::cloudKey || !message.data ||
        message.data->size() != kIDBytes + HandoffKey::byteCount) {
        return handoffFailure(LocalHandoffError::invalidMessage);
    }
    UUID::Bytes id{};
    std::copy_n(message.data->begin(), kIDBytes, id.begin());
    auto key = HandoffKey::fromBytes(std::span(*message.data).subspan(kIDBytes));
    if (!key) return std::unexpected(key.error());
    return CloudHandoffKey{UUID(id), *key};
}

}  // namespace nolt::CloudKeyMessage
