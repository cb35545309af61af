// A place in the app that an error's sentence sends the person to. It travels beside the
// sentence, so an alert offers the way there by what the error names, never by its wording.
//
// A plain value.
#pragma once

namespace nolt {

enum class AppPlace {
    aiSettings,  // Settings, on the AI & cost tab
};

}  // namespace nolt
