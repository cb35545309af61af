/*
 * Checks the text that stands in for a symbol name: listed names give their own characters,
 * pause.fill gives two, and an unknown or empty name gives the shared fallback rather than an
 * empty text.
 */
#include <gtest/gtest.h>

#include "app/detail/SymbolGlyph.h"

namespace nolt {
namespace {

TEST(SymbolGlyph, everyNamedSymbolHasACharacterAndOthersADot) {
    EXPECT_EQ(SymbolGlyph::of("record.circle"), "\u25CF");
    EXPECT_EQ(SymbolGlyph::of("stop.circle.fill"), "\u25A0");
    EXPECT_EQ(SymbolGlyph::of("pause.fill"), "\u275A\u275A");
    EXPECT_EQ(SymbolGlyph::of("sparkles"), "\u2726");
    EXPECT_EQ(SymbolGlyph::of("xmark"), "\u2715");
    EXPECT_EQ(SymbolGlyph::of("archivebox"), "\u25A3");
    EXPECT_EQ(SymbolGlyph::of("no.such.symbol"), SymbolGlyph::fallback);
    EXPECT_EQ(SymbolGlyph::of(""), SymbolGlyph::fallback);
}

}  // namespace
}  // namespace nolt
