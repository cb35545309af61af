// What the desktop's search (GNOME Shell's search providers, KDE's KRunner) asks of an app that
// offers results: the identifiers of the results for some search terms, their display texts,
// and what happens when the person picks one or asks to search in the app itself. The D-Bus
// layer (qt/DBusSearchProvider) serves it; the app's shell implements it.
//
// Threads: the main thread; every call returns at once.
#pragma once

#include <string>
#include <vector>

namespace nolt {

struct SearchResultMeta {
    std::string id;
    std::string name;
    std::string description;
    bool operator==(const SearchResultMeta&) const = default;
};

class SearchProvider {
public:
    virtual ~SearchProvider() = default;

    // Best first; at most a screenful.
    virtual std::vector<std::string> results(const std::vector<std::string>& terms) = 0;
    // The narrower search after the person typed more: a subset of `previous` in the same order.
    virtual std::vector<std::string> subsearch(const std::vector<std::string>& previous,
                                               const std::vector<std::string>& terms) = 0;
    // In the order asked; an identifier the provider no longer knows is left out.
    virtual std::vector<SearchResultMeta> metas(const std::vector<std::string>& ids) = 0;
    virtual void activate(const std::string& id) = 0;
    virtual void launchSearch(const std::vector<std::string>& terms) = 0;
};

}  // namespace nolt
