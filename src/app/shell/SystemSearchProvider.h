// The meetings that the desktop's search offers: it keeps the entries the indexer mirrors
// (SystemSearchIndexer's sink), answers search terms with the library search's best matches among
// them, describes each by its title and summary line, and opens a picked meeting through its
// meeting link ("nolt://meeting/<id>"), as any other link is opened.
//
// Threads: the main loop's thread only. An answer that comes after the provider is gone is
// dropped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/shell/SystemSearchIndexer.h"
#include "platform/search/SearchProvider.h"

namespace nolt {

class SystemSearchProvider final : public SearchProvider, public SystemSearchIndexer::Sink {
public:
    // What the provider asks of the app; the shell's services answer it over the library
    // search, the shell and the app's own moves.
    class Library {
    public:
        virtual ~Library() = default;
        // Calls `found` with the library's meetings that match the text, best first, on the
        // main thread, at once or later; with none once `stop` is requested.
        virtual void search(std::string_view text, std::stop_token stop,
                            std::function<void(std::vector<UUID>)> found) = 0;
        // Opens a meeting link; true when it named a meeting of the library.
        virtual bool open(std::string_view link) = 0;
        // Brings the app to the front.
        virtual void activateApp() = 0;
    };

    static constexpr std::size_t resultLimit = 20;
    // Shorter search text finds nothing: a single letter matches most of a library and is
    // not what the person is after yet (KRunner's plugin file asks the same).
    static constexpr std::size_t shortestText = 2;

    // `library` must outlive the provider.
    explicit SystemSearchProvider(Library& library) : library_(library) {}

    // The indexer's sink: this provider's table.
    void index(std::vector<SystemSearchIndexer::Entry> entries) override;
    void remove(std::vector<UUID> ids) override;
    void removeAll() override { entries_.clear(); }

    void results(const std::vector<std::string>& terms, std::stop_token stop, Answer answer) override;
    void subsearch(const std::vector<std::string>& previous, const std::vector<std::string>& terms,
                   std::stop_token stop, Answer answer) override;
    std::vector<SearchResultMeta> metas(const std::vector<std::string>& ids) override;
    void activate(const std::string& id) override;
    void launchSearch(const std::vector<std::string>& terms) override;

    std::size_t entryCount() const { return entries_.size(); }

private:
    Library& library_;
    std::unordered_map<UUID, SystemSearchIndexer::Entry> entries_;
    // Watched by the answers still to come: they find the provider gone through it.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace nolt
