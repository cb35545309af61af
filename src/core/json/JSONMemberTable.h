// The members of one JSON object looked up by key, for a record reader that asks for each of
// its fields in turn. JSONObject::find scans the members for every key, and a key the object
// lacks costs a scan of all of them: an object of many members (a meeting has dozens of
// fields, most of which an older or smaller meeting leaves out) is therefore put in a hash
// table once, so each lookup costs about one key comparison. A small object is scanned, which
// is cheaper there; so is an object of thousands of members, which is no record's (a map read
// as one), as its table would outweigh it.
//
// Gives the same answers as JSONObject::find, the first member of a repeated key included.
// A view over the document being read: use while that document lives, on one thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONObject.h"

#include <optional>
#include <string_view>
#include <vector>

namespace nolt {

class JSONMemberTable {
public:
    explicit JSONMemberTable(JSONObject object);

    JSONObject object() const noexcept { return object_; }

    // The first member with this key, JSON null included; nullopt when there is none.
    std::optional<JSONElement> find(std::string_view key) const noexcept;

private:
    struct Slot {
        // Never null for a member's key, which points into the document: null marks an empty slot.
        std::string_view key;
        JSONElement value{nullptr, 0};
    };

    JSONObject object_;
    // Empty unless the object is tabled; then a power of two at least twice its member count.
    std::vector<Slot> slots_;
};

}  // namespace nolt
