#include "handoff/PairingHello.h"

#include "core/base/Base64.h"
#include "core/text/Graphemes.h"
#include "handoff/HandoffJSONMembers.h"

namespace nolt {

PairingHello PairingHello::make(const UUID& pairID, const UUID& deviceID, std::string_view name,
                                std::vector<std::uint8_t> publicKey) {
    return PairingHello{pairID, deviceID, std::string(Graphemes::prefix(name, kMaximumNameCharacters)),
                        std::move(publicKey)};
}

void PairingHello::write(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("deviceID");
    writer.string(deviceID.text());
    writer.key("name");
    writer.string(name);
    writer.key("pairID");
    writer.string(pairID.text());
    writer.key("publicKey");
    writer.string(Base64::encode(publicKey));
    writer.endObject();
}

std::expected<PairingHello, HandoffError> PairingHello::decode(const JSONObject& object) {
    auto pairID = HandoffJSON::requiredUUID(object, "pairID");
    if (!pairID) return std::unexpected(pairID.error());
    auto deviceID = HandoffJSON::requiredUUID(object, "deviceID");
    if (!deviceID) return std::unexpected(deviceID.error());
    auto name = object.required<std::string_view>("name");
    if (!name) return handoffFailure(name.error());
    auto key = HandoffJSON::requiredBytes(object, "publicKey");
    if (!key) return std::unexpected(key.error());
    return PairingHello{*pairID, *deviceID, std::string(*name), std::move(*key)};
}

}  // namespace nolt
