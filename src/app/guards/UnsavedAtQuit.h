// What a quit says about the meetings whose changes are still not on disk once every save has
// been tried again (MeetingStore::unsaved after flushPendingSaves): the question that asks the
// person whether to quit anyway, losing those changes, or to stay and free the space (or make
// the folder writable) first, and, for a quit with no one to ask, the line that names each one
// on the program's error output, where the session's journal keeps it. Pure functions over
// the store's current state; the main thread, as the store.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/store/MeetingStore.h"
#include "core/async/Prompt.h"
#include "core/base/UUID.h"
#include "core/storage/StorageError.h"

namespace nolt::UnsavedAtQuit {

struct Entry {
    UUID id;
    // As the library list shows it.
    std::string title;
    StorageError error;

    bool operator==(const Entry&) const = default;
};

// The meetings not saved, in the library's order.
std::vector<Entry> entries(const MeetingStore& store);

// The buttons of prompt(): the safe one, Stay, is the default and what Escape answers.
inline constexpr std::size_t quitAnyway = 0;
inline constexpr std::size_t stay = 1;

// `entries` is not empty.
Prompt prompt(const std::vector<Entry>& entries);

// One line, without its line feed: the meeting's title and id, and why.
std::string logLine(const Entry& entry);

}  // namespace nolt::UnsavedAtQuit
