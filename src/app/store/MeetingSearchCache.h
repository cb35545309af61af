// The prepared search documents of the meetings searched so far, so that typing in the search
// field scores the library without walking and lower-casing every text again. A document is
// prepared again when its meeting no longer matches it (MeetingSearchDocument::matches).
//
// Threads: its owner's (the search service's main thread).
#pragma once

#include "app/store/MeetingSearchDocument.h"
#include "core/base/UUID.h"
#include "app/store/MeetingList.h"
#include "core/model/Meeting.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nolt {

class MeetingSearchCache {
public:
    const MeetingSearchDocument& document(const Meeting& meeting);
    // The document of `meeting` with its places that hold `phrase` (lower-cased), ascending.
    // Those are kept for the last phrase asked: when the next one extends it, as typing does,
    // only the places holding the shorter phrase are searched again.
    struct WithPhrase {
        const MeetingSearchDocument& document;
        const std::vector<std::uint32_t>& holding;
    };
    WithPhrase document(const Meeting& meeting, std::string_view phrase);
    // Whether the document of `meeting` is prepared and still describes it.
    bool holds(const Meeting& meeting) const;
    // Takes a document prepared elsewhere (on a worker) for meeting `id`.
    void adopt(const UUID& id, MeetingSearchDocument document);
    // Drops the documents of meetings not in `meetings`.
    void retain(const MeetingList& meetings);
    std::size_t size() const { return documents_.size(); }

private:
    struct Prepared {
        MeetingSearchDocument document;
        std::vector<std::uint32_t> holding;
        std::uint64_t holdingPhrase = 0;  // the number of the phrase `holding` is for; 0: none
    };
    Prepared& prepared(const Meeting& meeting);

    std::unordered_map<UUID, Prepared> documents_;
    std::string phrase_;
    std::uint64_t phraseNumber_ = 0;
    // The number of the phrase before, when the current one extends it; else 0.
    std::uint64_t extendedNumber_ = 0;
};

}  // namespace nolt
