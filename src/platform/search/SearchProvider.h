// What the desktop's search (GNOME Shell's search providers, KDE's KRunner) asks of an app that
// offers results: the identifiers of the results for some search terms, their display texts,
// and what happens when the person picks one or asks to search in the app itself. The D-Bus
// layer (qt/DBusSearchProvider) serves it; the app's shell implements it.
//
// Threads: the main thread; every call returns at once. The results of a search may come
// later, as the library is searched elsewhere: they are handed over on the main thread.
#pragma once

#include <functional>
#include <stop_token>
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

    // Called once with a search's result identifiers, on the main thread, during the call or after it.
    using Answer = std::function<void(std::vector<std::string> ids)>;

    // Best first; at most a screenful. Once `stop` is requested (the asker asked anew) the search
    // may end early and answer nothing.
    virtual void results(const std::vector<std::string>& terms, std::stop_token stop, Answer answer) = 0;
    // The narrower search after the person typed more: a subset of `previous` in the same order.
    virtual void subsearch(const std::vector<std::string>& previous, const std::vector<std::string>& terms,
                           std::stop_token stop, Answer answer) = 0;
    // In the order asked; an identifier the provider no longer knows is left out.
    virtual std::vector<SearchResultMeta> metas(const std::vector<std::string>& ids) = 0;
    virtual void activate(const std::string& id) = 0;
    virtual void launchSearch(const std::vector<std::string>& terms) = 0;
};

}  // namespace nolt
