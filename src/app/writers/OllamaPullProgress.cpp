/*
 * Turns the lines of a pull's stream into one status text and one fraction for the whole model.
 * Each line replaces the current status and, if it carries a positive total, the stored counts of
 * its layer; the fraction and the sizes in the text are then computed afresh from the sum over the
 * layers.
 */
#include "app/writers/OllamaPullProgress.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/text/CaseMapping.h"
#include "core/text/Graphemes.h"

namespace nolt {

namespace {

// Decimal gigabytes with one decimal, as the built-in writer's downloads read.
std::string gigabytes(std::int64_t bytes) { return fmt::format("{:.1f} GB", static_cast<double>(bytes) / 1e9); }

}  // namespace

void OllamaPullProgress::add(const OllamaPullLine& line) {
    status_ = line.status;
    counting_ = line.total && *line.total > 0;
    // Such a line changes the status only. The layer counts stay, so the fraction holds its value
    // while the text drops the sizes.
    if (!counting_) return;
    // A line without a digest still belongs to the layer its status names.
    Layer& layer = layers_[line.digest.value_or(line.status)];
    layer.total = *line.total;
    layer.completed = std::clamp<std::int64_t>(line.completed.value_or(0), 0, *line.total);
}

std::pair<std::int64_t, std::int64_t> OllamaPullProgress::sums() const {
    std::int64_t completed = 0;
    std::int64_t total = 0;
    for (const auto& [digest, layer] : layers_) {
        completed += layer.completed;
        total += layer.total;
    }
    return {completed, total};
}

std::optional<double> OllamaPullProgress::fraction() const {
    const auto [completed, total] = sums();
    if (total <= 0) return std::nullopt;
    return std::min(1.0, static_cast<double>(completed) / static_cast<double>(total));
}

std::string OllamaPullProgress::text() const {
    const std::string plain = plainStatus(status_);
    if (!counting_) return plain;
    const auto [completed, total] = sums();
    // The fraction has a value here: counting_ is set only by a line with a positive total, whose
    // layer is stored and never removed. Truncation shows 99.9 percent as 99.
    const auto percent = static_cast<long long>(std::trunc(*fraction() * 100));
    return fmt::format("{} {} of {} ({}%)", plain, gigabytes(completed), gigabytes(total), percent);
}

std::string OllamaPullProgress::plainStatus(std::string_view status) {
    if (status.starts_with("pulling")) return "Downloading\u2026";
    if (status.find("verifying") != std::string_view::npos) return "Checking the download\u2026";
    if (status.find("writing") != std::string_view::npos) return "Saving\u2026";
    if (status == "success") return "Downloaded";
    if (status.empty()) return {};
    // Takes a whole user-perceived character, so a letter with combining marks is not split.
    const std::string_view first = Graphemes::prefix(status, 1);
    return CaseMapping::uppercased(first) + std::string(status.substr(first.size()));
}

}  // namespace nolt
