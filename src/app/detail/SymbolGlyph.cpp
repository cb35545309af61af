/*
 * Looks up a symbol's character by binary search in a table fixed at compile time. The search is
 * correct only while the table is in ascending order, so a compile-time check guards that order
 * and a misplaced entry stops the build. Names are compared exactly, including case, and whatever
 * is not found becomes the fallback. The views returned point at string literals, so callers may
 * keep them for the life of the program.
 */
#include "app/detail/SymbolGlyph.h"

#include <algorithm>
#include <array>
#include <utility>

namespace nolt::SymbolGlyph {

namespace {

using Entry = std::pair<std::string_view, std::string_view>;

// Sorted by name, for the binary search below.
constexpr std::array kGlyphs = std::to_array<Entry>({
    {"applewatch", "\u231A"},
    {"archivebox", "\u25A3"},
    {"book.pages", "\u274F"},
    {"bubble.left.and.text.bubble.right", "\u275D"},
    {"bubble.left.and.waveform.bubble.right", "\u275D"},
    {"checklist", "\u2611"},
    {"checkmark", "\u2713"},
    {"checkmark.bubble", "\u2713"},
    {"checkmark.circle", "\u2713"},
    {"checkmark.circle.fill", "\u2714"},
    {"checkmark.seal", "\u2714"},
    {"checkmark.shield", "\u2713"},
    {"chevron.down", "\u25BE"},
    {"chevron.right", "\u25B8"},
    {"clock", "\u25F7"},
    {"doc", "\u25A4"},
    {"doc.on.clipboard", "\u2750"},
    {"doc.on.doc", "\u2750"},
    {"ellipsis.circle", "\u22EF"},
    {"envelope", "\u2709"},
    {"exclamationmark.triangle.fill", "\u26A0"},
    {"flag", "\u2691"},
    {"folder", "\u25AD"},
    {"hand.raised", "\u25CB"},
    {"hand.raised.slash", "\u2298"},
    {"headphones.circle.fill", "\u21C4"},
    {"info.circle", "\u24D8"},
    {"iphone", "\u25AF"},
    {"list.bullet.rectangle", "\u2630"},
    {"magnifyingglass", "\u2315"},
    {"mic", "\u25C9"},
    {"note.text", "\u270E"},
    {"paperclip", "\u2295"},
    {"pause.circle.fill", "\u275A\u275A"},
    {"pause.fill", "\u275A\u275A"},
    {"person.2.slash", "\u2298"},
    {"person.wave.2", "\u263A"},
    {"photo", "\u25A8"},
    {"pin", "\u26B2"},
    {"play.circle", "\u25B6"},
    {"play.fill", "\u25B6"},
    {"plus", "+"},
    {"questionmark.bubble", "?"},
    {"quote.bubble", "\u275D"},
    {"record.circle", "\u25CF"},
    {"record.circle.fill", "\u25CF"},
    {"sidebar.right", "\u25E8"},
    {"sparkles", "\u2726"},
    {"speaker.slash.fill", "\u2298"},
    {"speaker.wave.2", "\u266A"},
    {"square.and.arrow.down", "\u21E9"},
    {"square.and.arrow.up", "\u21EA"},
    {"square.split.2x1", "\u25EB"},
    {"star", "\u2605"},
    {"stop.circle.fill", "\u25A0"},
    {"tag", "\u2302"},
    {"text.alignleft", "\u2261"},
    {"text.bubble", "\u275D"},
    {"trash", "\u2715"},
    {"tray", "\u25A2"},
    {"waveform", "\u223F"},
    {"waveform.slash", "\u2298"},
    {"xmark", "\u2715"},
});

// Demands strictly rising names, so a duplicate is refused as well as a wrong order. A shorter
// name goes before the longer ones it begins: "checkmark" stands before "checkmark.bubble".
constexpr bool sorted() {
    for (std::size_t i = 1; i < kGlyphs.size(); ++i) {
        if (!(kGlyphs[i - 1].first < kGlyphs[i].first)) return false;
    }
    return true;
}
// A new entry has to go in its sorted place, or this line fails to compile.
static_assert(sorted());

}  // namespace

std::string_view of(std::string_view name) {
    // Finds the first entry whose name is not less than `name`, which need not be a match: "gear"
    // would land on "hand.raised".
    const auto found = std::lower_bound(kGlyphs.begin(), kGlyphs.end(), name,
                                        [](const Entry& entry, std::string_view key) { return entry.first < key; });
    // The end test must come first, because a name after "xmark" yields the end iterator, which
    // may not be dereferenced. The equality test then turns a near miss such as "gear" into the
    // fallback.
    return found != kGlyphs.end() && found->first == name ? found->second : fallback;
}

}  // namespace nolt::SymbolGlyph
