// Pins the process locale for a test: ICU's default locale and LC_ALL, restored afterwards.
// Text functions that must not follow the process locale are tested under a Turkish one,
// whose case rules differ from the root rules.
#pragma once

#include <unicode/locid.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace nolt::test {

class ProcessLocale {
public:
    explicit ProcessLocale(const char* locale) : previous_(icu::Locale::getDefault()) {
        if (const char* value = std::getenv("LC_ALL")) {
            previousLcAll_ = value;
        }
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), status);
        setenv("LC_ALL", (std::string(locale) + ".UTF-8").c_str(), 1);
    }
    ~ProcessLocale() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previous_, status);
        if (previousLcAll_) {
            setenv("LC_ALL", previousLcAll_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

private:
    icu::Locale previous_;
    std::optional<std::string> previousLcAll_;
};

}  // namespace nolt::test
