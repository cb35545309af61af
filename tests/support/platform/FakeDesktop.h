// A desktop that keeps what the app handed it: the links it opened, the paths it showed in the
// file manager, the text it put on the clipboard, the sound settings pages it opened. Opening
// succeeds for any link and for the sound settings unless `soundSettingsFail`; trashing goes to
// the given Trash. Main thread.
#pragma once

#include <string>
#include <vector>

#include "core/files/Trash.h"
#include "platform/desktop/Desktop.h"

namespace nolt::test {

class FakeDesktop final : public Desktop {
public:
    explicit FakeDesktop(Trash& trash) : trash_(trash) {}

    bool open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
    void openPrivately(std::string_view url) override { opened.emplace_back(url); }
    void reveal(const std::filesystem::path& path) override { revealed.push_back(path); }
    void revealItems(const std::vector<std::filesystem::path>& paths) override {
        revealed.insert(revealed.end(), paths.begin(), paths.end());
    }
    std::expected<std::filesystem::path, FileError> trash(const std::filesystem::path& path) override {
        return trash_.moveToTrash(path);
    }
    void copyText(std::string_view text) override { copied.emplace_back(text); }
    bool openSoundSettings(SoundPage page) override {
        if (soundSettingsFail) return false;
        soundPages.push_back(page);
        return true;
    }

    std::vector<std::string> opened;
    std::vector<std::filesystem::path> revealed;
    std::vector<std::string> copied;
    std::vector<SoundPage> soundPages;
    bool soundSettingsFail = false;

private:
    Trash& trash_;
};

}  // namespace nolt::test
