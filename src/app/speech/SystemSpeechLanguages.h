// The languages the system's speech engines support, shared by the language pickers: the
// locale identifiers of the on-device recognizer, and which languages have their model
// installed (none: the recognizer cannot tell, as on Linux, where its models come with its
// package). Loaded once, again when forced.
//
// Threads: the main thread only.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/base/Published.h"

namespace nolt {

class SystemSpeechLanguages {
public:
    // `recognizerLocales`: what the on-device recognizer supports ("en_US").
    explicit SystemSpeechLanguages(std::vector<std::string> recognizerLocales)
        : recognizerLocales_(std::move(recognizerLocales)) {}

    Published<std::vector<std::string>> supported;
    Published<std::optional<std::set<std::string>>> installed;
    bool loaded() const { return loaded_; }

    // Loads the lists unless they were loaded and `force` is false.
    void refresh(bool force);

private:
    std::vector<std::string> recognizerLocales_;
    bool loaded_ = false;
};

}  // namespace nolt
