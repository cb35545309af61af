/*
 * Splits a recording into stretches of speech per voice, using loudness, cepstrum and pitch of
 * short frames. Frames loud enough count as speech; overlapping windows of them are summed up as
 * embeddings, similar neighbouring windows are joined into items, and clusters() merges the items
 * until the closest two are too far apart. Each speech frame then takes the cluster of its nearest
 * window, and runs of one cluster become segments. Indices tie the steps together: items keep
 * their window numbers, and windows keep their centre frame. A requested stop yields an empty
 * list.
 */
#include "platform/speech/VoiceClusteringEngine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/speech/VoiceFeatures.h"

namespace nolt {

namespace {

// The mean and spread of each cepstral coefficient, then the mean and spread of the pitch,
// each pitch value repeated kPitchWeight times: the pitch tells voices apart far better than
// any one coefficient.
constexpr std::size_t kPitchWeight = 4;
// Pitch differences are measured in steps of this many natural-log units (about four
// semitones), not in the recording's own spread, which one voice's intonation would set.
constexpr double kPitchScale = 0.25;
using Embedding = std::array<double, 2 * VoiceFeatures::kCoefficients + 2 * kPitchWeight>;

constexpr std::size_t kWindowFrames = 100;  // 1 s
// Half a window, so neighbouring windows overlap and a change of voice is located more finely than
// one window's length.
constexpr std::size_t kWindowHop = 50;      // 0.5 s
constexpr std::size_t kLeastSpeechFrames = 30;
// Counted from the last speech frame: speech at frames 100 and 150 stays in one stretch, at 100
// and 151 it splits.
constexpr std::size_t kLongestJoinedGap = 50;  // 0.5 s of silence inside one stretch
// Consecutive windows closer than this are one item before clustering.
constexpr double kSameStretchDistance = 0.15;
// Clustering compares every pair of items: above this many, neighbours are paired up first.
constexpr std::size_t kMostItems = 1500;
// Length added to the start of a stretch's last frame to get the stretch's end.
constexpr double kWindowSeconds = 0.025;

// Compares direction and not length: 0 for the same direction, 1 for unrelated ones, 2 for
// opposite ones. Entries repeated in the embedding count that many times in the dot product and in
// both norms, which is how the pitch gets its weight.
double cosineDistance(const Embedding& left, const Embedding& right) {
    double dot = 0;
    double leftNorm = 0;
    double rightNorm = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        dot += left[i] * right[i];
        leftNorm += left[i] * left[i];
        rightNorm += right[i] * right[i];
    }
    // A zero vector has no direction; dividing by its norm would give NaN, which breaks every
    // later comparison.
    if (leftNorm == 0 || rightNorm == 0) return 1;
    return 1 - dot / std::sqrt(leftNorm * rightNorm);
}

// A run of consecutive windows described by their summed embedding.
struct Item {
    Embedding sum{};
    // Number of windows in sum. It must be at least 1 before mean() divides by it.
    double count = 0;
    std::vector<std::size_t> windows;

    Embedding mean() const {
        Embedding result{};
        for (std::size_t i = 0; i < sum.size(); ++i) result[i] = sum[i] / count;
        return result;
    }
    void absorb(const Item& other) {
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += other.sum[i];
        count += other.count;
        windows.insert(windows.end(), other.windows.begin(), other.windows.end());
    }
};

// Average-linkage clustering of `items`: the cluster of each item.
std::vector<std::size_t> clusters(const std::vector<Item>& items, double mergeDistance, const std::stop_token& stop) {
    // The full matrix takes n × n floats, about 9 MB for 1500 items, which is why the caller
    // limits the number of items first. Both halves are kept filled so that a row can be scanned
    // on its own.
    const std::size_t n = items.size();
    std::vector<float> distance(n * n, 0);
    std::vector<Embedding> means;
    for (const Item& item : items) means.push_back(item.mean());
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            distance[i * n + j] = distance[j * n + i] = static_cast<float>(cosineDistance(means[i], means[j]));
        }
    }
    // Holds the index of the item that stands for the cluster, so the values returned have gaps
    // and are no running numbers.
    std::vector<std::size_t> owner(n);
    std::vector<double> size(n, 1);
    std::vector<bool> active(n, true);
    std::vector<std::size_t> nearest(n, 0);
    std::vector<float> nearestDistance(n, std::numeric_limits<float>::infinity());
    for (std::size_t i = 0; i < n; ++i) owner[i] = i;
    // Finds the closest active cluster to i by scanning its row. i itself is left out because the
    // diagonal is 0 and would win.
    auto refresh = [&](std::size_t i) {
        nearestDistance[i] = std::numeric_limits<float>::infinity();
        for (std::size_t k = 0; k < n; ++k) {
            if (k != i && active[k] && distance[i * n + k] < nearestDistance[i]) {
                nearestDistance[i] = distance[i * n + k];
                nearest[i] = k;
            }
        }
    };
    for (std::size_t i = 0; i < n; ++i) refresh(i);

    // Each round merges the closest pair, so at most n - 1 rounds run. A stop leaves the grouping
    // half done, and the caller must discard it.
    for (std::size_t remaining = n; remaining > 1 && !stop.stop_requested(); --remaining) {
        std::size_t a = n;
        for (std::size_t i = 0; i < n; ++i) {
            if (active[i] && (a == n || nearestDistance[i] < nearestDistance[a])) a = i;
        }
        // a has the smallest nearest distance of all active clusters, so no other pair can be
        // close enough either. This limit decides how many voices remain.
        if (nearestDistance[a] > mergeDistance) break;
        const std::size_t b = nearest[a];
        active[b] = false;
        for (std::size_t k = 0; k < n; ++k) {
            if (!active[k] || k == a) continue;
            // The mean over both parts, weighted by their sizes: a cluster of 2 at 0.4 and one of
            // 1 at 0.7 give (2 × 0.4 + 1 × 0.7) / 3 = 0.5. Sizes are added up only after this
            // loop, since the weights need the old ones.
            const float merged = static_cast<float>((size[a] * distance[a * n + k] + size[b] * distance[b * n + k]) /
                                                    (size[a] + size[b]));
            distance[a * n + k] = distance[k * n + a] = merged;
        }
        size[a] += size[b];
        for (std::size_t& cluster : owner) {
            if (cluster == b) cluster = a;
        }
        for (std::size_t k = 0; k < n; ++k) {
            if (!active[k]) continue;
            // A cluster whose nearest was a or b may now be farther from the merged one, so its
            // row is scanned again. For the others only the distance to a has changed, and one
            // comparison is enough.
            if (k == a || nearest[k] == a || nearest[k] == b) {
                refresh(k);
            } else if (distance[k * n + a] < nearestDistance[k]) {
                nearestDistance[k] = distance[k * n + a];
                nearest[k] = a;
            }
        }
    }
    return owner;
}

}  // namespace

std::vector<SpeakerSegment> VoiceClusteringEngine::diarize(std::span<const float> samples, std::stop_token stop) {
    const std::vector<VoiceFeatures::Frame> frames = VoiceFeatures::frames(samples);
    return diarizeFrames(frames, stop);
}

std::vector<SpeakerSegment> VoiceClusteringEngine::diarizeFrames(std::span<const VoiceFeatures::Frame> frames,
                                                                 const std::stop_token& stop) const {
    if (frames.empty() || stop.stop_requested()) return {};

    // Speech: frames near the loud end of the recording and above silence.
    std::vector<double> energies;
    for (const auto& frame : frames) energies.push_back(frame.logEnergy);
    std::vector<double> sorted = energies;
    // The 95th percentile rather than the maximum, so that a few very loud frames do not raise the
    // threshold. For 200 frames this is index 190. The sorting works on a copy because energies
    // must stay in frame order.
    const auto loud = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() * 95 / 100);
    std::nth_element(sorted.begin(), loud, sorted.end());
    // The floor keeps a recording of near silence from having its own noise taken for speech.
    const double threshold = std::max(settings_.silenceFloor, *loud - settings_.speechRange);
    std::vector<bool> speech(frames.size());
    std::size_t speechCount = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        speech[i] = energies[i] >= threshold;
        speechCount += speech[i] ? 1 : 0;
    }
    if (speechCount == 0) return {};

    // Each coefficient normalised to mean 0 and spread 1 over the speech.
    constexpr std::size_t kC = VoiceFeatures::kCoefficients;
    std::array<double, kC> mean{};
    std::array<double, kC> spread{};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!speech[i]) continue;
        for (std::size_t c = 0; c < kC; ++c) mean[c] += frames[i].cepstrum[c] / static_cast<double>(speechCount);
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!speech[i]) continue;
        for (std::size_t c = 0; c < kC; ++c) {
            const double deviation = frames[i].cepstrum[c] - mean[c];
            spread[c] += deviation * deviation / static_cast<double>(speechCount);
        }
    }
    // A coefficient that never varies gets spread 1, which avoids a division by zero and leaves
    // its normalised value at 0.
    for (double& value : spread) value = value > 0 ? std::sqrt(value) : 1;
    // The mean covers only speech frames that have a pitch. If there are none it stays 0 and is
    // never used, since the windows skip the same frames.
    double pitchMean = 0;
    std::size_t voiced = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!speech[i] || !frames[i].logPitch) continue;
        pitchMean += *frames[i].logPitch;
        ++voiced;
    }
    if (voiced > 0) pitchMean /= static_cast<double>(voiced);

    // Windows of speech, each described by the mean and spread of its normalised features.
    std::vector<std::size_t> centres;
    std::vector<Embedding> embeddings;
    // Windows near the end are cut short: 220 frames give windows from 0, 50, 100, 150 and 200,
    // and the last holds just 20 frames, too few to be kept.
    for (std::size_t start = 0; start < frames.size(); start += kWindowHop) {
        const std::size_t end = std::min(frames.size(), start + kWindowFrames);
        std::array<double, kC> sum{};
        std::array<double, kC> squares{};
        std::size_t count = 0;
        double pitchSum = 0;
        double pitchSquares = 0;
        std::size_t pitchCount = 0;
        for (std::size_t i = start; i < end; ++i) {
            if (!speech[i]) continue;
            ++count;
            if (frames[i].logPitch) {
                const double value = (*frames[i].logPitch - pitchMean) / kPitchScale;
                pitchSum += value;
                pitchSquares += value * value;
                ++pitchCount;
            }
            for (std::size_t c = 0; c < kC; ++c) {
                const double value = (frames[i].cepstrum[c] - mean[c]) / spread[c];
                sum[c] += value;
                squares[c] += value * value;
            }
        }
        // True when the first window covers the whole recording, at most 100 frames. Any speech in
        // it is then enough, as no fuller window could follow.
        const bool shortRecording = start == 0 && embeddings.empty() && end == frames.size();
        if (count < kLeastSpeechFrames && !(shortRecording && count > 0)) continue;
        Embedding embedding{};
        for (std::size_t c = 0; c < kC; ++c) {
            const double average = sum[c] / static_cast<double>(count);
            embedding[c] = average;
            // Rounding can push the variance slightly below 0, and the square root would then be
            // NaN.
            embedding[kC + c] = std::sqrt(std::max(0.0, squares[c] / static_cast<double>(count) - average * average));
        }
        // Without any pitch these entries stay 0, which reads as the recording's mean pitch with
        // no spread.
        if (pitchCount > 0) {
            const double average = pitchSum / static_cast<double>(pitchCount);
            const double deviation =
                std::sqrt(std::max(0.0, pitchSquares / static_cast<double>(pitchCount) - average * average));
            for (std::size_t k = 0; k < kPitchWeight; ++k) {
                embedding[2 * kC + k] = average;
                embedding[2 * kC + kPitchWeight + k] = deviation;
            }
        }
        centres.push_back((start + end) / 2);
        embeddings.push_back(embedding);
    }
    if (embeddings.empty() || stop.stop_requested()) return {};

    // Consecutive windows of one stretch become one item; long recordings are paired down.
    std::vector<Item> items;
    for (std::size_t w = 0; w < embeddings.size(); ++w) {
        Item window{embeddings[w], 1, {w}};
        // Compared with the mean of the whole run so far, not just with the window before.
        if (!items.empty() && cosineDistance(items.back().mean(), embeddings[w]) < kSameStretchDistance) {
            items.back().absorb(window);
        } else {
            items.push_back(std::move(window));
        }
    }
    // Each pass joins neighbours whatever their distance and halves the list: 3100 items become
    // 1550, then 775. An odd last item passes through alone.
    while (items.size() > kMostItems) {
        std::vector<Item> paired;
        for (std::size_t i = 0; i < items.size(); i += 2) {
            paired.push_back(std::move(items[i]));
            if (i + 1 < items.size()) paired.back().absorb(items[i + 1]);
        }
        items = std::move(paired);
    }
    const std::vector<std::size_t> owner = clusters(items, settings_.mergeDistance, stop);
    if (stop.stop_requested()) return {};
    std::vector<std::size_t> windowCluster(embeddings.size());
    for (std::size_t item = 0; item < items.size(); ++item) {
        // Each window sits in exactly one item, so every entry gets filled.
        for (std::size_t w : items[item].windows) windowCluster[w] = owner[item];
    }

    // Every speech frame takes the voice of its nearest window; runs of one voice are stretches.
    std::vector<SpeakerSegment> segments;
    std::vector<std::size_t> labels;  // cluster of each label "S<n>", in order of appearance
    std::size_t runCluster = 0;
    std::size_t runStart = 0;
    std::size_t runLast = 0;
    bool open = false;
    // Ends the current run and names its voice by first appearance: runs of clusters 7, 2 and 7
    // become S1, S2 and S1. Does nothing when no run is open.
    auto close = [&] {
        if (!open) return;
        auto known = std::find(labels.begin(), labels.end(), runCluster);
        if (known == labels.end()) known = labels.insert(labels.end(), runCluster);
        const auto number = static_cast<std::size_t>(known - labels.begin()) + 1;
        // With 10 ms frames, a run from frame 100 to 199 lasts from 1.00 s to 1.99 + 0.025 = 2.015
        // s, so it reaches slightly past the start of frame 200.
        segments.push_back(
            SpeakerSegment{fmt::format("S{}", number), static_cast<double>(runStart) * VoiceFeatures::kFrameSeconds,
                           static_cast<double>(runLast) * VoiceFeatures::kFrameSeconds + kWindowSeconds, std::nullopt});
        open = false;
    };
    std::size_t window = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!speech[i]) continue;
        // Takes the smaller from the larger because the indices are unsigned and a negative
        // difference would wrap around.
        auto apart = [i](std::size_t centre) { return centre > i ? centre - i : i - centre; };
        while (window + 1 < centres.size() && apart(centres[window + 1]) <= apart(centres[window])) ++window;
        const std::size_t cluster = windowCluster[window];
        if (open && (cluster != runCluster || i - runLast > kLongestJoinedGap)) close();
        if (!open) {
            open = true;
            runCluster = cluster;
            runStart = i;
        }
        runLast = i;
    }
    // The last run has no later frame to end it.
    close();
    return segments;
}

}  // namespace nolt
