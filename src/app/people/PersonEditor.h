// The person editor's state: a new or stored profile's name, other names (one a line) and the
// person's own notes, saved through the people store with the profile as it was stored when
// the editor opened, so that a profile changed elsewhere meanwhile is refused. The editor
// checks only that the name is not blank; the store's validation applies the profile rules.
// Its links are saved as they were.
//
// Threads: the main thread (as the store's).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/speakers/ContinuityPerson.h"

namespace nolt {

class PeopleStore;

class PersonEditor {
public:
    static constexpr std::string_view addTitle = "Add a person";
    static constexpr std::string_view editTitle = "Edit person";
    static constexpr std::string_view aliasesNote =
        "Aliases help suggest conversations. You confirm every link, including names shared by different people.";
    static constexpr std::string_view privacyNote =
        "Saved on this computer. Profiles are not sent to AI or included in meeting exports. Changing this profile "
        "will not rename speakers in past recordings.";

    // `original` is the stored copy of `person`, none for a new one.
    PersonEditor(ContinuityPerson person, std::optional<ContinuityPerson> original);

    std::string_view title() const { return original_ ? editTitle : addTitle; }
    const UUID& id() const { return person_.id; }

    std::string name;
    // The other names, one a line.
    std::string aliases;
    std::string notes;

    // Whether "Save person" is enabled.
    bool canSave(bool storeCanEdit, bool libraryBusy) const;
    // Stores the profile; false (the store's sentence in its error) when refused or busy.
    bool save(PeopleStore& store, bool libraryBusy) const;

    // The text cut at every line break (U+000A to U+000D, U+0085, U+2028, U+2029), the pieces
    // as typed: a carriage return and a line feed leave an empty piece between them.
    static std::vector<std::string> lines(std::string_view text);

private:
    ContinuityPerson person_;
    std::optional<ContinuityPerson> original_;
};

}  // namespace nolt
