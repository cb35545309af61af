// What a search scored off the main thread reads: the meetings to score, each with the document
// the main thread had prepared for it (none when it had none), and the library's folders. The
// meetings and documents are shared with the store's list and the search cache's frozen set,
// never copied: both are immutable once made. A document that no longer describes its meeting is prepared
// again by whoever scores the snapshot.
//
// A plain value; any thread once made.
#pragma once

#include "core/model/MeetingList.h"
#include "app/store/MeetingSearchDocument.h"
#include "core/storage/FolderDirectory.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct MeetingSearchSnapshot {
    struct Item {
        MeetingList::Entry meeting;
        std::shared_ptr<const MeetingSearchDocument> document;
    };
    std::vector<Item> items;
    FolderDirectory folders;
    // The user's name, which the excerpts of transcript lines call the own microphone by.
    std::optional<std::string> yourName;
};

}  // namespace nolt
