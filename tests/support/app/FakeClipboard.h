// A clipboard that keeps the last text copied to it. Main thread, as the clipboard.
#pragma once

#include <string>

#include "app/base/Clipboard.h"

namespace nolt {

class FakeClipboard final : public Clipboard {
public:
    std::string copied;

    void copyText(const std::string& text) override { copied = text; }
};

}  // namespace nolt
