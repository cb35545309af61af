#include "core/ask/HedgeCheck.h"

#include "core/notes/NoteEvidence.h"

namespace nolt::HedgeCheck {

// The note documents already carry the one hedge finder; this is its home for every reader.
std::vector<std::string> found(std::string_view text) { return NoteEvidence::hedges(text); }

std::vector<std::string> hedges(std::string_view claim, std::string_view passage) {
    return found(claim).empty() ? found(passage) : std::vector<std::string>();
}

}  // namespace nolt::HedgeCheck
