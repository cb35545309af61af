// What a person reads of an Ollama model download. The service streams one line per step of a
// pull: a status and, while one layer of the model downloads, that layer's digest with its
// total and completed bytes. A model is several layers (the weights, then small ones such as
// its template and licence), so the progress adds the latest counts of every layer seen:
// "Downloading… 1.1 GB of 4.3 GB (25%)" for the whole model rather than "pulling 1a2b3c" with
// a bar that starts again at each layer.
//
// Values; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nolt {

// One line of a pull's stream, as the service sent it.
struct OllamaPullLine {
    std::string status;
    std::optional<std::string> digest;
    std::optional<std::int64_t> total;
    std::optional<std::int64_t> completed;
    // The line's completed bytes over its total, capped at 1; none without a positive total.
    std::optional<double> fraction;

    bool operator==(const OllamaPullLine&) const = default;
};

class OllamaPullProgress {
public:
    void add(const OllamaPullLine& line);

    // The completed share of every layer seen so far; none before a layer reported a total.
    std::optional<double> fraction() const;
    // The last status in plain words, with the sizes and percent while a layer downloads.
    std::string text() const;

    // A pull status in plain words: "pulling…" is "Downloading…", "…verifying…" is "Checking
    // the download…", "…writing…" is "Saving…", "success" is "Downloaded"; any other status
    // is shown as the service wrote it, with a capital first letter.
    static std::string plainStatus(std::string_view status);

private:
    struct Layer {
        std::int64_t total = 0;
        std::int64_t completed = 0;
    };

    // The completed and total bytes of every layer seen.
    std::pair<std::int64_t, std::int64_t> sums() const;

    std::string status_;
    bool counting_ = false;
    std::map<std::string, Layer> layers_;
};

}  // namespace nolt
