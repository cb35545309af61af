// The demo tour's card for one step, and the demo banner's texts: the card's title, body,
// counter and accessibility label, its step action (the second card plays the launch-date
// line, the third opens the review of decisions and actions, the fourth exports the meeting),
// which navigation buttons it offers and whether it shows the example receipt. A stored step
// outside 0 to 3 still draws a card: any other value shows the fourth card's texts. Pure: any
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

class DemoTourCard {
public:
    static constexpr int cards = 4;

    enum class Action { playPassage, openReview, exportMarkdown };
    struct StepAction {
        std::string_view label;
        std::string_view symbol;
        Action action;
        bool operator==(const StepAction&) const = default;
    };

    static constexpr std::string_view bannerLead = "Demo meeting. ";
    static constexpr std::string_view bannerText =
        "A synthetic voice reads a script; the notes were written in advance. It stays on this computer and is "
        "left out of Export All.";
    static constexpr std::string_view takeTour = "Take the tour";
    static constexpr std::string_view deleteDemo = "Delete demo";
    static constexpr std::string_view skipTour = "Skip tour";
    static constexpr std::string_view back = "Back";
    static constexpr std::string_view next = "Next";
    static constexpr std::string_view setUpRecording = "Set up recording";
    static constexpr std::string_view done = "Done";
    // The statement the second card plays.
    static constexpr std::string_view launchLine = "The launch is set for Friday, October 9.";
    static constexpr std::string_view receiptTitle = "Example";
    static constexpr std::string_view receiptStatus = "Both tracks saved";
    static constexpr std::string_view receiptLengths = "Mic 32:10 · System 32:08";

    explicit DemoTourCard(std::int64_t step) : step_(step) {}

    std::int64_t step() const { return step_; }
    std::string_view title() const;
    std::string_view body() const;
    // "1 of 4" to "4 of 4" (the step plus one, whatever it is).
    std::string counter() const;
    // "Demo tour, step 1 of 4".
    std::string accessibleLabel() const { return "Demo tour, step " + counter(); }
    std::optional<StepAction> stepAction() const;
    bool showsReceipt() const { return step_ == 3; }
    bool showsBack() const { return step_ >= 1; }
    // "Next" on the cards before the last; "Set up recording" and "Done" on the last.
    bool showsNext() const { return step_ + 1 <= 3; }
    bool showsFinish() const { return !showsNext(); }

private:
    std::int64_t step_;
};

}  // namespace nolt
