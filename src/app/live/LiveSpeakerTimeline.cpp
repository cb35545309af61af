/*
 * Reduces each frame's slot probabilities to one voice key or none, then answers a span by adding
 * up how long each voice overlaps it. Appending skips frames that begin before the stored end,
 * which keeps the vector in time order; the lookup's binary search and early stop depend on that
 * order.
 */
#include "app/live/LiveSpeakerTimeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

namespace nolt {
namespace {

constexpr float kDominant = 0.65F;
constexpr float kRival = 0.35F;
constexpr double kOverlapSlack = 0.001;

std::optional<std::size_t> dominantSlot(std::span<const float> p) {
    // One bad value voids the frame; a NaN would also break the ordering the sort needs.
    for (const float value : p) {
        if (!std::isfinite(value) || value < 0.0F || value > 1.0F) return std::nullopt;
    }
    std::array<std::size_t, LiveSpeakerTimeline::kSlots> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return p[a] > p[b]; });
    if (p[order[0]] >= kDominant && p[order[1]] < kRival) return order[0];
    return std::nullopt;
}

}  // namespace

void LiveSpeakerTimeline::append(double start, double frameSeconds, std::span<const float> probabilities,
                                 const std::string& epoch) {
    if (!std::isfinite(start) || start < 0 || !std::isfinite(frameSeconds) || frameSeconds <= 0) return;
    if (probabilities.size() > kMaxProbabilities || probabilities.size() % kSlots != 0) return;
    // Read before the loop, so new frames are compared with the earlier timeline and not with each
    // other.
    const std::optional<double> storedEnd = frames_.empty() ? std::nullopt : std::optional<double>(frames_.back().end);
    for (std::size_t i = 0; i < probabilities.size() / kSlots; ++i) {
        const double t = start + frameSeconds * static_cast<double>(i);
        if (storedEnd && t < *storedEnd - kOverlapSlack) continue;
        Frame frame{t, t + frameSeconds, std::nullopt};
        if (const std::optional<std::size_t> slot = dominantSlot(probabilities.subspan(i * kSlots, kSlots))) {
            frame.voice = epoch + ":" + std::to_string(*slot);
        }
        // A frame without a voice is stored too, since it still counts as covered time.
        frames_.push_back(std::move(frame));
    }
    if (frames_.size() > kMaxFrames) {
        frames_.erase(frames_.begin(), frames_.end() - static_cast<std::ptrdiff_t>(kMaxFrames));
    }
}

std::optional<std::string> LiveSpeakerTimeline::voice(double start, double end) const {
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end)) return std::nullopt;
    // The timeline may begin up to 0.08 s late or end up to 0.04 s early and still count as
    // reaching the span.
    if (frames_.empty() || frames_.front().start > start + 0.08 || frames_.back().end < end - 0.04) {
        return std::nullopt;
    }
    const double span = end - start;
    // No voice could reach the 1.0 s minimum below in a shorter span.
    if (span < 1.0) return std::string(kUnassigned);
    // At most a few voices meet one row: a short list beats a map here.
    std::vector<std::pair<std::string, double>> totals;
    double covered = 0;
    // Finds the first frame that ends after the span's start.
    auto it = std::upper_bound(frames_.begin(), frames_.end(), start,
                               [](double s, const Frame& frame) { return s < frame.end; });
    for (; it != frames_.end() && it->start < end; ++it) {
        const double overlap = std::max(0.0, std::min(it->end, end) - std::max(it->start, start));
        covered += overlap;
        if (!it->voice) continue;
        auto found = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == *it->voice; });
        if (found == totals.end()) {
            totals.emplace_back(*it->voice, overlap);
        } else {
            found->second += overlap;
        }
    }
    std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // A 4 s span needs 3.6 s covered, 3.0 s of one voice and under 0.8 s of the next. In a 1.2 s
    // span the 1.0 s minimum outweighs the 0.9 s share.
    const bool clear = covered >= 0.9 * span && !totals.empty() && totals[0].second >= 0.75 * span &&
                       totals[0].second >= 1.0 && (totals.size() == 1 || totals[1].second < 0.2 * span);
    return clear ? totals[0].first : std::string(kUnassigned);
}

}  // namespace nolt
