/*
 * Maps the kinds of a statement to their stored and display words, and stored words back to kinds.
 */
#include "core/model/EvidenceClaim.h"

namespace nolt {

std::string_view EvidenceClaim::rawValue(Kind kind) {
    switch (kind) {
        case Kind::decision: return "decision";
        case Kind::action: return "action";
        case Kind::note: break;
    }
    return "note";
}

std::string_view EvidenceClaim::title(Kind kind) {
    switch (kind) {
        case Kind::decision: return "Decision";
        case Kind::action: return "Action";
        case Kind::note: break;
    }
    return "Note";
}

// Compares against rawValue, so the stored spellings stand in one place. The match is
// case-sensitive: "action" is found, "Action" is not. A new kind must be added to this list too.
std::optional<EvidenceClaim::Kind> EvidenceClaim::kindFromRawValue(std::string_view rawValue) {
    for (const Kind kind : {Kind::decision, Kind::action, Kind::note}) {
        if (EvidenceClaim::rawValue(kind) == rawValue) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace nolt
