#include "handoff/PairingHello.h"

#include "core/base/Base64.h"
#include "core/text/Graphemes.h"

namespace nolt {

namespace {

// `expected` names the wanted form and must outlive the error: a literal.
JSONError typeMismatch(std::string_view key, const char* expected) {
    return JSONError{.code = JSONError::Code::typeMismatch, .path = std::string(key), .expected = expected};
}

std::expected<UUID, HandoffError> identifier(const JSONObject& object, std::string_view key) {
    auto text = object.required<std::string_view>(key);
    if (!text) return handoffFailure(text.error());
    const std::optional<UUID> id = UUID::parse(*text);
    if (!id) return handoffFailure(typeMismatch(key, "a UUID"));
    return *id;
}

}  // namespace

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
    auto pairID = identifier(object, "pairID");
    if (!pairID) return std::unexpected(pairID.error());
    auto deviceID = identifier(object, "deviceID");
    if (!deviceID) return std::unexpected(deviceID.error());
    auto name = object.required<std::string_view>("name");
    if (!name) return handoffFailure(name.error());
    auto keyText = object.required<std::string_view>("publicKey");
    if (!keyText) return handoffFailure(keyText.error());
    std::optional<std::vector<std::uint8_t>> key = Base64::decode(*keyText);
    if (!key) return handoffFailure(typeMismatch("publicKey", "Base64 text"));
    return PairingHello{*pairID, *deviceID, std::string(*name), std::move(*key)};
}

}  // namespace nolt
