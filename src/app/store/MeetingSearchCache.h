// The prepared search documents of the meetings searched so far, so that typing in the search
// field scores the library without walking and lower-casing every text again. A document is
// prepared again when it no longer describes its meeting (MeetingSearchDocument::describes).
// Documents are immutable and shared, so a search scored on a worker reads them while the
// cache goes on replacing its own; a worker that picks each meeting's document itself reads a
// frozen copy of the whole set (frozen()).
//
// Threads: its owner's (the search service's main thread); the documents and frozen sets any.
#pragma once

#include "app/store/MeetingSearchDocument.h"
#include "core/base/UUID.h"
#include "core/model/MeetingList.h"
#include "core/model/Meeting.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace nolt {

class MeetingSearchCache {
public:
    using Documents = std::unordered_map<UUID, std::shared_ptr<const MeetingSearchDocument>>;

    const MeetingSearchDocument& document(const Meeting& meeting);
    // Whether the document of `meeting` is prepared and still describes it.
    bool holds(const Meeting& meeting) const;
    // The documents kept now, whether or not each still describes its meeting, as a set that
    // never changes: made once after each change of the cache and shared by every search until
    // the next, so that a keystroke hands the worker a pointer, not thousands of lookups.
    std::shared_ptr<const Documents> frozen() const;
    // Takes a document prepared elsewhere (on a worker) for meeting `id`.
    void adopt(const UUID& id, MeetingSearchDocument document);
    // Drops the documents of meetings not in `meetings`.
    void retain(const MeetingList& meetings);
    std::size_t size() const { return documents_.size(); }

private:
    Documents documents_;
    // The copy frozen() last made; none once the documents changed since.
    mutable std::shared_ptr<const Documents> frozen_;
};

}  // namespace nolt
