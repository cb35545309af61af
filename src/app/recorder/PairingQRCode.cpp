#include "app/recorder/PairingQRCode.h"

#include <qrencode.h>

#include <memory>

namespace nolt {

std::optional<PairingQRCode> PairingQRCode::encode(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!symbol) return std::nullopt;
    PairingQRCode code;
    code.size = symbol->width;
    code.dark.resize(static_cast<std::size_t>(code.size) * static_cast<std::size_t>(code.size));
    // The lowest bit of each byte is the module's colour; the others say what the module is.
    for (std::size_t index = 0; index < code.dark.size(); ++index) code.dark[index] = (symbol->data[index] & 1) != 0;
    return code;
}

}  // namespace nolt
