// The meetings that the desktop's search offers: it keeps the entries the indexer mirrors
// (SystemSearchIndexer's sink), answers search terms with the library search's best matches among
// them, describes each by its title and summary line, and opens a picked meeting through its
// meeting link ("nolt://meeting/<id>"), as any other link is opened.
//
// Threads: the main loop's thread only.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/shell/SystemSearchIndexer.h"
#include "platform/search/SearchProvider.h"

namespace nolt {

class SystemSearchProvider final : public SearchProvider {
public:
    struct Hooks {
        // The library's meetings that match the text, best first.
        std::function<std::vector<UUID>(std::string_view text)> search;
        // Opens a meeting link; true when it named a meeting of the library.
        std::function<bool(std::string_view link)> open;
        // Brings the app to the front.
        std::function<void()> activateApp;
    };

    static constexpr std::size_t resultLimit = 20;
    // Shorter search text finds nothing: a single letter matches most of a library and is
    // not what the person is after yet (KRunner's plugin file asks the same).
    static constexpr std::size_t shortestText = 2;

    explicit SystemSearchProvider(Hooks hooks);

    // The indexer's sink over this provider's table.
    SystemSearchIndexer::Sink sink();

    std::vector<std::string> results(const std::vector<std::string>& terms) override;
    std::vector<std::string> subsearch(const std::vector<std::string>& previous,
                                       const std::vector<std::string>& terms) override;
    std::vector<SearchResultMeta> metas(const std::vector<std::string>& ids) override;
    void activate(const std::string& id) override;
    void launchSearch(const std::vector<std::string>& terms) override;

    std::size_t entryCount() const { return entries_.size(); }

private:
    Hooks hooks_;
    std::unordered_map<UUID, SystemSearchIndexer::Entry> entries_;
};

}  // namespace nolt
