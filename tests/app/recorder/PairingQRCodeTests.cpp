// The pairing link's QR code, drawn with whole pixels per module inside its light margin, read
// back by an independent reader (zbarimg); and the texts no code holds.
#include <gtest/gtest.h>

#include "app/recorder/PairingQRCode.h"
#include "handoff/LocalPairing.h"
#include "handoff/PairingLink.h"
#include "support/TestSupport.h"
#include "support/ToolOutput.h"

#include <fstream>

namespace nolt {
namespace {

// A binary greyscale image of the code, `pixels` per module.
void drawPGM(const PairingQRCode& code, int pixels, const std::filesystem::path& path) {
    const int side = (code.size + 2 * PairingQRCode::quietModules) * pixels;
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << side << " " << side << "\n255\n";
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int column = x / pixels - PairingQRCode::quietModules;
            const int row = y / pixels - PairingQRCode::quietModules;
            const bool inside = column >= 0 && row >= 0 && column < code.size && row < code.size;
            out.put(static_cast<char>(inside && code.isDark(column, row) ? 0 : 255));
        }
    }
}

TEST(PairingQRCode, TheDrawnLinkReadsBackAsTheSameText) {
    test::TemporaryDirectory folder;
    const LocalPairing invitation(UUID::random(), "Desk", UUID::random(), std::nullopt, Timestamp(800'000'000));
    const std::string link = PairingLink::of(invitation).text();
    for (const std::string& text : {link, std::string("nolt-recorder://pair?mac=x"), std::string(300, 'A')}) {
        SCOPED_TRACE(text);
        const std::optional<PairingQRCode> code = PairingQRCode::encode(text);
        ASSERT_TRUE(code);
        EXPECT_EQ(code->dark.size(), static_cast<std::size_t>(code->size * code->size));
        // Versions grow by four modules from 21.
        EXPECT_EQ((code->size - 21) % 4, 0);
        for (const int pixels : {2, 3}) {
            const std::filesystem::path image = folder / ("code-" + std::to_string(pixels) + ".pgm");
            drawPGM(*code, pixels, image);
            EXPECT_EQ(test::toolOutput("zbarimg", {"--raw", "-q", image.string()}), text + "\n");
        }
    }
    // The link fits a code a phone reads at a glance off the 3-pixel drawing (at most 57 modules).
    EXPECT_LE(PairingQRCode::encode(link)->size, 57);
}

TEST(PairingQRCode, NoCodeForAnEmptyTextOrOneNoCodeHolds) {
    EXPECT_FALSE(PairingQRCode::encode(""));
    EXPECT_FALSE(PairingQRCode::encode(std::string(4000, 'x')));
}

}  // namespace
}  // namespace nolt
