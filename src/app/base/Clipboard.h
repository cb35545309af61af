// The desktop's clipboard as the app's views use it: a copy button hands its text here. The
// window's parts answer it (WindowParts, through the desktop).
//
// Threads: main thread.
#pragma once

#include <string>

namespace nolt {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual void copyText(const std::string& text) = 0;
};

}  // namespace nolt
