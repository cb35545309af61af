// The way from a question to the Settings window's AI & cost tab: the note writer's fallback
// question offers it when the writer failed for a reason set there; the shell answers it
// (AISettingsTab brings the window forward at that tab).
//
// Threads: main thread.
#pragma once

namespace nolt {

class AISettingsOpener {
public:
    virtual ~AISettingsOpener() = default;

    virtual void openAISettings() = 0;

    // What the model holds where the app has no Settings window: opens nothing, and no question
    // offers it (a link still holding it is not wired).
    static AISettingsOpener& standIn();
};

}  // namespace nolt
