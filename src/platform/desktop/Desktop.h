// What the app hands to the person's desktop: a link to open in its own app, a file to show in
// the file manager, an item for the Trash, text for the clipboard, a look at its sound settings.
//
// Threads: main thread only.
#pragma once

#include <expected>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/files/FileError.h"

namespace nolt {

class Desktop {
public:
    // The page of the sound settings to show: the recording devices or the playback devices.
    enum class SoundPage { input, output };

    virtual ~Desktop() = default;

    // Opens `url` with the desktop's app for it (the browser for a web link, the mail app for
    // "mailto:"); false when nothing could be started for it.
    virtual bool open(std::string_view url) = 0;
    // Opens a link that must not show in other programs' command lines (a sign-in page, whose
    // link carries its request's state): through the desktop portal where one answers, else
    // as open() does.
    virtual void openPrivately(std::string_view url) = 0;
    // Shows `path` selected in the file manager; where no file manager offers that, opens the
    // folder that holds it.
    virtual void reveal(const std::filesystem::path& path) = 0;
    // Shows all of `paths` selected at once, as the file manager can; without one, opens the
    // folder that holds the first. Nothing for no paths.
    virtual void revealItems(const std::vector<std::filesystem::path>& paths) = 0;
    // Moves the file or folder at `path` to the Trash the file manager shows, from where the
    // person can put it back; returns where it lies there. On failure it stays where it was.
    [[nodiscard]] virtual std::expected<std::filesystem::path, FileError> trash(const std::filesystem::path& path) = 0;
    // Puts `text` on the clipboard.
    virtual void copyText(std::string_view text) = 0;
    // Opens the desktop's sound settings, at `page` where its app can; false when no sound
    // settings app could be started.
    virtual bool openSoundSettings(SoundPage page) = 0;
};

}  // namespace nolt
