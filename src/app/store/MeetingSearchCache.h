// The prepared search documents of the meetings searched so far, so that typing in the search
// field scores the library without walking and lower-casing every text again. A document is
// prepared again when its meeting no longer matches it (MeetingSearchDocument::matches).
// Documents are immutable and shared, so a search scored on a worker reads them while the
// cache goes on replacing its own.
//
// Threads: its owner's (the search service's main thread); the documents any.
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
    const MeetingSearchDocument& document(const Meeting& meeting);
    // Whether the document of `meeting` is prepared and still describes it.
    bool holds(const Meeting& meeting) const;
    // The document kept for meeting `id`, whether or not it still describes the meeting; none
    // when there is none.
    std::shared_ptr<const MeetingSearchDocument> shared(const UUID& id) const;
    // Takes a document prepared elsewhere (on a worker) for meeting `id`.
    void adopt(const UUID& id, MeetingSearchDocument document);
    // Drops the documents of meetings not in `meetings`.
    void retain(const MeetingList& meetings);
    std::size_t size() const { return documents_.size(); }

private:
    std::unordered_map<UUID, std::shared_ptr<const MeetingSearchDocument>> documents_;
};

}  // namespace nolt
