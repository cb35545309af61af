// The character that stands for a named symbol of the meeting detail pane on this platform,
// which has no symbol font of its own: each name the pane's rules hand out ("record.circle",
// "sparkles", "checkmark.shield", …) maps to one character that DejaVu Sans draws. A name
// without its own character gets a plain dot, so nothing is ever drawn as a missing glyph.
//
// A pure function; any thread.
#pragma once

#include <string_view>

namespace nolt::SymbolGlyph {

inline constexpr std::string_view fallback = "\u2022";

// The UTF-8 text of the symbol named `name`.
std::string_view of(std::string_view name);

}  // namespace nolt::SymbolGlyph
