// The Settings window's unsaved draft as a section changes it: the Ollama section's choices ask
// it; the window's draft answers it (SettingsDraft), stored only by the window's save.
//
// Threads: main thread.
#pragma once

#include <functional>

#include "app/store/AppSettings.h"

namespace nolt {

class SettingsDraftEdit {
public:
    virtual ~SettingsDraftEdit() = default;

    // `change` is applied to the draft at once and not kept.
    virtual void edit(const std::function<void(AppSettings&)>& change) = 0;
};

}  // namespace nolt
