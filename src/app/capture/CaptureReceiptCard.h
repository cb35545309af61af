// What the capture receipt card and the live track status line show, for their views to lay
// out: texts, order, symbols, colours and what is enabled. Built anew for every redraw.
//
// CaptureReceiptCard: the card after a recording, from the run's CaptureReceipt. Its details
// (context, gaps, pauses, warnings, engine note, next step) open by default for every status
// but complete; the person's choice, once made, is the stored `expanded`.
//
// CaptureTrackStatus: one track's live state while recording (a dot, "Mic arriving", a level
// meter), judged from the capture's health at a given time. Plain values, main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/capture/StatusTone.h"
#include "core/capture/CaptureHealth.h"
#include "core/capture/CaptureReceipt.h"

namespace nolt {

class CaptureReceiptCard {
public:
    enum class Style { secondary, emphasised };
    // One line of the detail section.
    struct Detail {
        // The platform symbol in front of the text; none for a plain text.
        std::optional<std::string_view> symbol;
        std::string text;
        std::optional<Style> style;
        bool wraps = false;

        bool operator==(const Detail&) const = default;
    };

    static constexpr std::string_view endedPrefix = "· recording ended ";

    CaptureReceiptCard(CaptureReceipt receipt, std::optional<bool> expanded)
        : receipt_(std::move(receipt)), expanded_(expanded) {}

    bool hasDetails() const;
    // The stored choice, else open for every status but complete.
    bool expanded() const;
    // What pressing the details button stores: the opposite of expanded().
    bool toggled() const { return !expanded(); }
    // "Details" or "Hide details"; none without details.
    std::optional<std::string_view> detailsButton() const;
    std::string headline() const { return receipt_.headline(); }
    const std::optional<std::string>& trackSummary() const { return receipt_.trackSummary; }
    std::string_view symbol() const;
    StatusTone tone() const;
    double tintOpacity() const;
    // The detail section in order; empty while collapsed.
    std::vector<Detail> details() const;

private:
    CaptureReceipt receipt_;
    std::optional<bool> expanded_;
};

class CaptureTrackStatus {
public:
    CaptureTrackStatus(AudioArtifact::Source source, const CaptureHealth& health, Timestamp now);

    CaptureHealth::TrackState state() const { return state_; }
    StatusTone tone() const;
    // The track's name and its state: "Mic arriving", "System not arriving".
    std::string text() const;
    // The meter's fill, 0 … 1; none when the level is unknown or the track is not arriving or paused.
    std::optional<double> meter() const;
    std::string help() const;

    // A linear level on the meter's scale: −60 dB and below empty, 0 dB and above full.
    static double meterValue(double level);

private:
    AudioArtifact::Source source_;
    CaptureHealth::TrackState state_;
    std::optional<double> level_;
};

}  // namespace nolt
