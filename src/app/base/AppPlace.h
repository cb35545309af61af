// A place in the app that a sentence sends the person to (an error's, a warning's). It travels
// beside the sentence, so an alert offers the way there by what the sentence names, never by its
// wording; openTitle() is the title of the button that goes there.
//
// A plain value.
#pragma once

#include <string_view>

namespace nolt {

enum class AppPlace {
    aiSettings,       // Settings, on the AI & cost tab
    storageSettings,  // Settings, on the Storage tab
};

constexpr std::string_view openTitle(AppPlace place) {
    switch (place) {
        case AppPlace::aiSettings: return "Open AI & cost";
        case AppPlace::storageSettings: return "Open Storage";
    }
    return {};
}

}  // namespace nolt
