// The Settings window's consent section in the running app (the Privacy tab): the library's
// disclosure preferences and the window's draft, opening the disclosure pages in the browser.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

#include "app/base/Published.h"

namespace nolt {

struct AppSettings;
class ConsentPreferencesStore;
class ConsentSettingsFacade;
class Desktop;

class ConsentSettingsParts {
public:
    struct Needs {
        ConsentPreferencesStore& preferences;
        // The Settings window's unsaved draft.
        const Published<AppSettings>& draft;
        Desktop& desktop;
    };

    explicit ConsentSettingsParts(Needs needs);
    ~ConsentSettingsParts();
    ConsentSettingsParts(const ConsentSettingsParts&) = delete;
    ConsentSettingsParts& operator=(const ConsentSettingsParts&) = delete;

    ConsentSettingsFacade& facade() { return *facade_; }

private:
    std::unique_ptr<ConsentSettingsFacade> facade_;
};

}  // namespace nolt
