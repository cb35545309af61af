// A transcriber that records which versions it was asked to prepare, keeps the last progress
// handler for the test to report through, and ends each preparation with `outcome` after
// `seconds` of the loop's time (at once when zero). Main thread, as the preparation that calls it.
#pragma once

#include <string>
#include <vector>

#include "app/speech/SpeechModelLoader.h"
#include "core/async/Awaitables.h"

namespace nolt {

class FakeSpeechModelLoader final : public SpeechModelLoader {
public:
    explicit FakeSpeechModelLoader(double seconds = 0) : seconds_(seconds) {}

    std::expected<void, AIError> outcome;
    std::vector<std::string> versions;
    std::vector<std::string> helperVersions;
    WhisperPreparationProgress report;

    Task<std::expected<void, AIError>> prepare(std::string model, WhisperPreparationProgress progress) override {
        versions.push_back(model);
        return finish(std::move(progress));
    }
    Task<std::expected<void, AIError>> prepareSpellingHelper(std::string model,
                                                             WhisperPreparationProgress progress) override {
        helperVersions.push_back(model);
        return finish(std::move(progress));
    }

private:
    double seconds_;

    Task<std::expected<void, AIError>> finish(WhisperPreparationProgress progress) {
        report = std::move(progress);
        if (seconds_ > 0) {
            co_await sleepFor(seconds_);
        }
        co_return outcome;
    }
};

}  // namespace nolt
