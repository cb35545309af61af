/*
 * Copies a profile into editable text fields and puts the fields back into a copy of the profile
 * to save it. The id and links travel in person_, while original_ tells the store which stored
 * version the edit began from.
 */
#include "app/people/PersonEditor.h"

#include <array>

#include "app/people/PeopleStore.h"
#include "core/text/Whitespace.h"

namespace nolt {

PersonEditor::PersonEditor(ContinuityPerson person, std::optional<ContinuityPerson> original)
    : person_(std::move(person)), original_(std::move(original)) {
    // Read from person_, because the constructor's argument has already been moved from.
    name = person_.name;
    notes = person_.notes;
    for (std::size_t i = 0; i < person_.aliases.size(); ++i) aliases += (i > 0 ? "\n" : "") + person_.aliases[i];
}

bool PersonEditor::canSave(bool storeCanEdit, bool libraryBusy) const {
    return !Whitespace::trimmed(name).empty() && storeCanEdit && !libraryBusy;
}

bool PersonEditor::save(PeopleStore& store, bool libraryBusy) const {
    if (libraryBusy) return false;
    ContinuityPerson changed = person_;
    changed.name = name;
    changed.notes = notes;
    changed.aliases = lines(aliases);
    return store.save(changed, original_);
}

// Marks are compared as byte strings and skipped whole. The piece after the last mark is added
// even when empty: "a\n" gives "a" and an empty piece, and an empty text gives one empty piece.
std::vector<std::string> PersonEditor::lines(std::string_view text) {
    static constexpr std::array<std::string_view, 7> breaks{"\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"};
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t at = 0; at < text.size();) {
        bool cut = false;
        for (std::string_view mark : breaks) {
            if (text.substr(at).starts_with(mark)) {
                pieces.push_back(std::exchange(piece, {}));
                at += mark.size();
                cut = true;
                break;
            }
        }
        if (!cut) piece += text[at++];
    }
    pieces.push_back(std::move(piece));
    return pieces;
}

}  // namespace nolt
