// The desktop's search, to which the app offers its results: DBusSearchProvider serves GNOME
// Shell's and KDE's searches; tests give a fake.
//
// Main thread.
#pragma once

namespace nolt {

class SearchProvider;

class DesktopSearch {
public:
    virtual ~DesktopSearch() = default;

    // Offers `provider`, which must stay until withdraw(); false when the desktop could not be
    // reached in full (the app runs without system search, or with the part that was).
    virtual bool publish(SearchProvider& provider) = 0;
    // Stops offering the provider; nothing happens when none is offered.
    virtual void withdraw() = 0;
};

}  // namespace nolt
