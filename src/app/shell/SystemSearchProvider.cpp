/*
 * Answers desktop searches from a table that the indexer fills and prunes. The library search
 * finds and ranks the meetings, and the table decides which of them may be shown, so a meeting the
 * indexer left out never appears. Identifiers travel to the desktop as text and are parsed again
 * when it asks for descriptions or activates one.
 */
#include "app/shell/SystemSearchProvider.h"

#include <algorithm>
#include <unordered_set>

#include "core/diagnostics/NoltLink.h"
#include "core/text/Graphemes.h"

namespace nolt {

namespace {
std::string joined(const std::vector<std::string>& terms) {
    std::string text;
    for (const std::string& term : terms) {
        if (term.empty()) continue;
        if (!text.empty()) text += ' ';
        text += term;
    }
    return text;
}
}  // namespace

void SystemSearchProvider::index(std::vector<SystemSearchIndexer::Entry> entries) {
    for (SystemSearchIndexer::Entry& entry : entries) {
        // Copied first, so that the key does not refer into the entry being moved.
        const UUID id = entry.id;
        entries_.insert_or_assign(id, std::move(entry));
    }
}

void SystemSearchProvider::remove(std::vector<UUID> ids) {
    for (const UUID& id : ids) entries_.erase(id);
}

void SystemSearchProvider::results(const std::vector<std::string>& terms, std::stop_token stop, Answer answer) {
    const std::string text = joined(terms);
    // The joining space counts too: "a" alone is too short, while "a" and "b" make "a b", three
    // graphemes, and are searched.
    if (Graphemes::count(text) < shortestText || entries_.empty()) {
        answer({});
        return;
    }
    // The table is read when the answer comes: it is the table the metas are then read from.
    auto listed = [this, alive = std::weak_ptr(alive_), answer = std::move(answer)](std::vector<UUID> found) {
        // Checked before anything else, since the captured provider pointer may dangle by then.
        if (alive.expired()) return;
        std::vector<std::string> ids;
        for (const UUID& id : found) {
            if (!entries_.contains(id)) continue;
            ids.push_back(id.text());
            // Only listed meetings count towards the limit, so matches missing from the table take
            // no places.
            if (ids.size() == resultLimit) break;
        }
        answer(std::move(ids));
    };
    library_.search(text, std::move(stop), std::move(listed));
}

void SystemSearchProvider::subsearch(const std::vector<std::string>& previous, const std::vector<std::string>& terms,
                                     std::stop_token stop, Answer answer) {
    // Keeps the earlier results that match the new terms, in their earlier order, and adds none.
    // With A, B, C before and C, A, D found now, the answer is A, C.
    results(terms, std::move(stop), [previous, answer = std::move(answer)](std::vector<std::string> fresh) {
        const std::unordered_set<std::string> wanted(fresh.begin(), fresh.end());
        std::vector<std::string> kept;
        for (const std::string& id : previous) {
            if (wanted.contains(id)) kept.push_back(id);
        }
        answer(std::move(kept));
    });
}

// Identifiers that do not parse or have left the table are skipped, so the answer can be shorter
// than the request.
std::vector<SearchResultMeta> SystemSearchProvider::metas(const std::vector<std::string>& ids) {
    std::vector<SearchResultMeta> metas;
    for (const std::string& text : ids) {
        const std::optional<UUID> id = UUID::parse(text);
        if (!id) continue;
        const auto found = entries_.find(*id);
        if (found == entries_.end()) continue;
        const SystemSearchIndexer::Entry& entry = found->second;
        metas.push_back(
            SearchResultMeta{id->text(), entry.title.empty() ? "Untitled meeting" : entry.title, entry.summary});
    }
    return metas;
}

void SystemSearchProvider::activate(const std::string& id) {
    const std::optional<UUID> meeting = UUID::parse(id);
    if (!meeting) return;
    // The app comes to the front only if the link opened a meeting; one deleted since the search
    // leaves it where it is.
    if (library_.open(NoltLink::meeting(*meeting))) library_.activateApp();
}

void SystemSearchProvider::launchSearch(const std::vector<std::string>&) { library_.activateApp(); }

}  // namespace nolt
