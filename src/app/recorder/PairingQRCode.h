// The pairing link as a QR code: its modules, dark or light, encoded by libqrencode from the
// text's UTF-8 bytes as 8-bit data at error correction level M in the smallest version that
// holds it. The views draw each module as a square of whole pixels, with the four-module light
// margin readers need around it.
//
// A plain value; encode() is pure. Any thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace nolt {

struct PairingQRCode {
    // The light margin around the symbol, in modules.
    static constexpr int quietModules = 4;

    int size = 0;            // modules per side, without the margin
    std::vector<bool> dark;  // row by row

    // None for an empty text or one too long for any QR code.
    static std::optional<PairingQRCode> encode(std::string_view text);

    bool isDark(int column, int row) const { return dark[static_cast<std::size_t>(row * size + column)]; }
};

}  // namespace nolt
