// One statement of a meeting's AI notes: its stable key, its kind and its text, as the notes
// parser gives them. Not stored.
//
// A stand-in with exactly the fields the meeting's rules read, until the note documents
// subsystem gives it its real form in place. A plain value: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt {

struct EvidenceClaim {
    enum class Kind { decision, action, note };

    std::string key;
    Kind kind = Kind::note;
    std::string text;

    // The stored text of a kind: "decision", "action" or "note".
    static std::string_view kindText(Kind kind) {
        switch (kind) {
            case Kind::decision:
                return "decision";
            case Kind::action:
                return "action";
            case Kind::note:
                return "note";
        }
        return "note";
    }

    bool operator==(const EvidenceClaim&) const = default;
};

}  // namespace nolt
