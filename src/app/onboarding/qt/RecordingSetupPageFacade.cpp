/*
 * Turns the page model's RecordingSetupPage into the strings, flags and row lists that QML binds
 * to. An observed change drops the cached page and emits a signal; the first getter that needs the
 * page afterwards rebuilds it through shown(), and later getters share it until the next change.
 * Fixed texts come from static members and bypass the cache. Commands go to the page model and
 * return nothing, so their effect shows only through the observers.
 */
#include "app/onboarding/qt/RecordingSetupPageFacade.h"

#include "app/onboarding/qt/SetupText.h"
#include "app/onboarding/qt/SetupWatch.h"

namespace nolt {

using setupText::q;

namespace {

// QML receives these exact strings, so they must match the names listed at the property. The
// switch has no default, which lets a compiler warn about an unhandled indicator.
QString indicatorName(RecordingSetupPage::Indicator indicator) {
    switch (indicator) {
        case RecordingSetupPage::Indicator::ready: return "ready";
        case RecordingSetupPage::Indicator::busy: return "busy";
        case RecordingSetupPage::Indicator::progress: return "progress";
        case RecordingSetupPage::Indicator::failed: return "failed";
        case RecordingSetupPage::Indicator::none: break;
    }
    return "none";
}

}  // namespace

RecordingSetupPageFacade::RecordingSetupPageFacade(RecordingSetupPageModel& page, Desktop& desktop, QObject* parent)
    : QObject(parent), page_(page),
      // The page shows none of the flow's steps: there is no host step to follow.
      check_(page.check(), [](std::function<void()>) { return Subscription(); }), audioCheck_(page, desktop),
      speechRow_(page.model().store(), page.model().speechAnalyzer()) {
    // The reset must come before the signal: a directly connected binding calls the getters during
    // emit and would otherwise read the old page.
    auto changes = [this] {
        shown_.reset();
        emit changed();
    };
    // Drops the page as well, but bindings that listen to changed() are not re-evaluated by this.
    auto opened = [this] {
        shown_.reset();
        emit openChanged();
    };
    subscriptions_ += page_.open.observe(opened);
    subscriptions_ += page_.checkOpen.observe(opened);
    AppModel& model = page_.model();
    SpeechModelPreparation& speech = page_.speech();
    // Whatever the page is built from has to be observed here, or shown() keeps returning the old
    // page when only that source changes.
    watchSetup(model, subscriptions_, changes);
    subscriptions_ += model.store().settings().observe(changes);
    subscriptions_ += model.speechAnalyzer().state.observe(changes);
    subscriptions_ += speech.whisperPreparation.observe(changes);
    subscriptions_ += speech.whisperPreparationStep.observe(changes);
}

// The reference is valid only until the next observed change resets shown_, so don't hold it
// across a command.
const RecordingSetupPage& RecordingSetupPageFacade::shown() const {
    if (!shown_) shown_.emplace(page_.page());
    return *shown_;
}

QString RecordingSetupPageFacade::title() const { return q(RecordingSetupPage::title); }
QString RecordingSetupPageFacade::subtitle() const { return q(shown().subtitle()); }
QString RecordingSetupPageFacade::recheckTitle() const { return q(RecordingSetupPage::recheck); }
QString RecordingSetupPageFacade::recheckHelp() const { return q(RecordingSetupPage::recheckHelp); }
QString RecordingSetupPageFacade::errorBanner() const { return q(shown().errorBanner()); }
QString RecordingSetupPageFacade::errorHint() const { return q(RecordingSetupPage::errorHint); }
QString RecordingSetupPageFacade::devicesTitle() const { return q(RecordingSetupPage::devicesTitle); }
QString RecordingSetupPageFacade::captureModeQuestion() const { return q(SetupFlow::captureModeQuestion); }
bool RecordingSetupPageFacade::otherDevice() const {
    return page_.model().setupCaptureMode.get() == MeetingCaptureMode::otherDevice;
}
QString RecordingSetupPageFacade::rememberTitle() const { return q(SetupFlow::rememberTitle); }
QString RecordingSetupPageFacade::devicesCaption() const { return q(RecordingSetupPage::devicesCaption); }
QString RecordingSetupPageFacade::microphoneLine() const { return q(shown().microphoneLine()); }
QString RecordingSetupPageFacade::playbackLine() const { return q(shown().playbackLine()); }
QString RecordingSetupPageFacade::routeAdvice() const { return q(shown().routeAdvice()); }
QString RecordingSetupPageFacade::headsetNote() const { return q(shown().headsetNote()); }
QString RecordingSetupPageFacade::transcriptionTitle() const { return q(RecordingSetupPage::transcriptionTitle); }
QString RecordingSetupPageFacade::transcriptionCaption() const { return q(RecordingSetupPage::transcriptionCaption); }

// Rows carry no identifier and keep the page's order; a row's position is what chooseEngine()
// takes.
QList<SetupEngineRowValue> RecordingSetupPageFacade::engines() const {
    QList<SetupEngineRowValue> rows;
    for (const RecordingSetupPage::EngineRow& row : shown().engineRows()) {
        rows.push_back({q(row.title), q(row.subtitle), row.selected});
    }
    return rows;
}

// Without a status the three model getters agree: empty text, "none" and 0.
QString RecordingSetupPageFacade::modelStatus() const {
    const auto status = shown().modelStatus();
    return status ? q(status->text) : QString();
}
QString RecordingSetupPageFacade::modelIndicator() const {
    const auto status = shown().modelStatus();
    return indicatorName(status ? status->indicator : RecordingSetupPage::Indicator::none);
}
double RecordingSetupPageFacade::modelFraction() const {
    const auto status = shown().modelStatus();
    return status ? status->fraction : 0;
}
QString RecordingSetupPageFacade::prepareButton() const { return q(shown().prepareButton()); }
QString RecordingSetupPageFacade::otherProviderNote() const { return q(shown().otherProviderNote()); }

QList<SetupSourceRowValue> RecordingSetupPageFacade::sources() const {
    QList<SetupSourceRowValue> rows;
    for (const RecordingSetupPage::SourceRow& row : shown().sourceRows()) {
        rows.push_back({q(row.number), q(row.title), q(row.symbol), q(row.status), q(row.detail), row.ready});
    }
    return rows;
}

QString RecordingSetupPageFacade::checkTitle() const { return q(shown().checkTitle()); }
QString RecordingSetupPageFacade::checkButton() const { return q(shown().checkButton()); }
QString RecordingSetupPageFacade::checkDescription() const { return q(shown().checkDescription()); }
QString RecordingSetupPageFacade::checkHint() const { return q(shown().checkHint()); }
QString RecordingSetupPageFacade::footerCaption() const { return q(RecordingSetupPage::footerCaption); }

// The prominent flag is passed twice, the second time as isDefault: a prominent but disabled
// button becomes prominent true, enabled false, isDefault true.
QList<SetupButtonValue> RecordingSetupPageFacade::footer() const {
    QList<SetupButtonValue> buttons;
    for (const RecordingSetupPage::FooterButton& button : shown().footerButtons()) {
        buttons.push_back(
            {q(button.label), static_cast<int>(button.action), button.prominent, button.enabled, button.prominent});
    }
    return buttons;
}

void RecordingSetupPageFacade::chooseOtherDevice(bool otherDevice) {
    page_.changeCaptureMode(otherDevice ? MeetingCaptureMode::otherDevice : MeetingCaptureMode::thisComputer);
}

// A negative index, such as -1 for no selection, is dropped here because the cast to size_t would
// turn it into a huge one. The upper bound is not checked here.
void RecordingSetupPageFacade::chooseEngine(int index) {
    if (index >= 0) page_.chooseEngine(static_cast<std::size_t>(index));
}

// The number from QML is matched against the current footer, so an action that is unknown, no
// longer offered or disabled does nothing.
void RecordingSetupPageFacade::press(int action) {
    const auto chosen = static_cast<RecordingSetupPage::FooterAction>(action);
    for (const RecordingSetupPage::FooterButton& button : shown().footerButtons()) {
        if (button.action == chosen && button.enabled) {
            // Leave the loop right after this: the press can trigger an observer that resets the
            // page the buttons came from.
            page_.press(chosen);
            return;
        }
    }
}

}  // namespace nolt
