/*
 * Converts a hello to and from its JSON object, with ids as text and the public key in Base64.
 * Only make() shortens the name; write() and read() carry it as it stands, so both sides build the
 * transcript from equal values.
 */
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

// A key of the wrong length or an empty name passes here; LocalPairing::agreement refuses both.
PairingHello PairingHello::read(RecordReader& reader) {
    PairingHello hello;
    HandoffJSON::requiredUUID(reader, "pairID", hello.pairID);
    HandoffJSON::requiredUUID(reader, "deviceID", hello.deviceID);
    reader.required("name", hello.name);
    HandoffJSON::requiredBytes(reader, "publicKey", hello.publicKey);
    return hello;
}

}  // namespace nolt
