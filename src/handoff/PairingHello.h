// The public half of one side's pairing offer: the pairing's id, the sender's device id and
// name, and its raw X25519 public key. It travels as the `pairing` member of a `pair` message
// in both directions, and the two hellos form the transcript the pair key is bound to.
// A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nolt {

struct PairingHello {
    static constexpr std::size_t kMaximumNameCharacters = 100;

    UUID pairID;
    UUID deviceID;
    std::string name;
    std::vector<std::uint8_t> publicKey;

    // A hello with the name cut to its first 100 user-perceived characters.
    static PairingHello make(const UUID& pairID, const UUID& deviceID, std::string_view name,
                             std::vector<std::uint8_t> publicKey);

    // The object with its four members; the writer's style orders them.
    void write(JSONWriter& writer) const;
    // All four members are required with their JSON types; nothing else is checked (a
    // received name longer than 100 characters is kept as it came). The reader holds the
    // failure, if any.
    static PairingHello read(RecordReader& reader);

    friend bool operator==(const PairingHello&, const PairingHello&) = default;
};

}  // namespace nolt
