// A desktop without a file chooser of its own, as one without the portal: every request fails
// as unavailable, so the app shows its own panel. Stateless; main thread.
#pragma once

#include "platform/desktop/FileChooser.h"

namespace nolt::test {

class NoFileChooser final : public FileChooser {
public:
    Task<std::expected<std::vector<std::filesystem::path>, FileChooserError>> choose(FileChooserRequest) override {
        co_return std::unexpected(FileChooserError{.kind = FileChooserError::Kind::unavailable, .detail = "no portal"});
    }
};

}  // namespace nolt::test
