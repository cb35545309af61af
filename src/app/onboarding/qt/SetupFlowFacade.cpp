/*
 * Answers QML by asking the flow model afresh on each read and turning the result into Qt values,
 * and passes the user's choices back to that model. No shown state is kept here, so the single
 * signal changed() is enough to make bindings read again. Actions and inputs cross to QML as
 * numbers and come back through the commands, so both directions must agree on what a number
 * means.
 */
#include "app/onboarding/qt/SetupFlowFacade.h"

#include "app/onboarding/qt/SetupText.h"
#include "app/onboarding/qt/SetupWatch.h"

namespace nolt {

using setupText::q;

namespace {

QString tone(AudioCheckStep::Tone tone) {
    switch (tone) {
        case AudioCheckStep::Tone::confirmed: return "confirmed";
        case AudioCheckStep::Tone::caution: return "caution";
        // Leaves the switch for the shared return, so a value outside the enumerators also reads
        // as "secondary"; without a default case the compiler can still warn about a new
        // enumerator.
        case AudioCheckStep::Tone::secondary: break;
    }
    return "secondary";
}

CheckLineValue line(const AudioCheckStep::Line& line) { return {q(line.text), q(line.symbol), tone(line.tone)}; }

}  // namespace

SetupFlowFacade::SetupFlowFacade(SetupFlowModel& flow,
                                 const std::function<Subscription(std::function<void()>)>& watchHost, QObject* parent)
    : QObject(parent), flow_(flow) {
    // The lambda holds a bare `this`, so it must not run once the facade is gone; the
    // subscriptions are kept in a member, which goes when the facade goes.
    auto changes = [this] { emit changed(); };
    subscriptions_ += watchHost(changes);
    watchSetup(flow_.model(), subscriptions_, changes);
}

QString SetupFlowFacade::step() const { return q(rawText(flow_.flow().step())); }
QString SetupFlowFacade::counter() const { return q(flow_.flow().counter()); }
QList<bool> SetupFlowFacade::dots() const {
    QList<bool> dots;
    // Takes the step's value as a position, so the enumerators must count from 0 in the order
    // shown: a value of 1 with four steps gives false, true, false, false, and a value outside the
    // range marks none.
    const int shown = static_cast<int>(flow_.flow().step());
    for (int step = 0; step < SetupFlow::stepCount; ++step) dots.push_back(step == shown);
    return dots;
}
QString SetupFlowFacade::message() const {
    const std::optional<SetupFlow::Message> shown = flow_.flow().message();
    return shown ? q(shown->text) : QString();
}
bool SetupFlowFacade::messageIsError() const {
    const std::optional<SetupFlow::Message> shown = flow_.flow().message();
    return shown && shown->isError;
}
QString SetupFlowFacade::headerSymbol() const { return q(flow_.flow().header().symbol); }
QString SetupFlowFacade::headerTitle() const { return q(flow_.flow().header().title); }
QString SetupFlowFacade::headerText() const { return q(flow_.flow().header().text); }

namespace {

// Each step but the system-audio one falls to the microphone, so the device properties hold the
// microphone's status even on steps about something else.
SetupFlow::Status deviceLine(const SetupFlow& shown) {
    return shown.step() == SetupStep::systemAudio ? shown.systemAudioStatus() : shown.microphoneStatus();
}

}  // namespace

QString SetupFlowFacade::deviceStatus() const { return q(deviceLine(flow_.flow()).text); }
bool SetupFlowFacade::deviceGood() const { return deviceLine(flow_.flow()).good; }
QString SetupFlowFacade::deviceSymbol() const { return q(deviceLine(flow_.flow()).symbol); }
QString SetupFlowFacade::deviceNote() const {
    const SetupFlow shown = flow_.flow();
    return q(shown.step() == SetupStep::systemAudio ? shown.systemAudioNote() : shown.microphoneNote());
}
QString SetupFlowFacade::transcriptionWarning() const { return q(flow_.flow().transcriptionWarning()); }
QString SetupFlowFacade::transcriptionLine() const { return q(flow_.flow().transcriptionLine()); }

QString SetupFlowFacade::checkBanner() const { return q(flow_.check().banner().text); }
QString SetupFlowFacade::checkBannerSymbol() const { return q(flow_.check().banner().symbol); }
QString SetupFlowFacade::checkBannerTone() const { return tone(flow_.check().banner().tone); }
QString SetupFlowFacade::checkCountdown() const { return q(flow_.check().countdown()); }
QString SetupFlowFacade::checkRunButton() const { return q(flow_.check().runButton()); }

QList<CheckLineValue> SetupFlowFacade::checkLines() const {
    // One value serves both loops, so the errors and the notices describe the same moment of the
    // check.
    const AudioCheckStep check = flow_.check();
    QList<CheckLineValue> lines;
    for (const AudioCheckStep::Line& shown : check.errorLines()) lines.push_back(line(shown));
    for (const AudioCheckStep::Line& shown : check.notices()) lines.push_back(line(shown));
    return lines;
}

QList<CheckCardValue> SetupFlowFacade::checkCards() const {
    QList<CheckCardValue> cards;
    for (const AudioCheckStep::Card& card : flow_.check().cards()) {
        cards.push_back(CheckCardValue{q(card.source.rawValue), q(card.title), q(card.finding), card.good,
                                       q(card.recovery), q(card.playButton)});
    }
    return cards;
}

QList<SetupButtonValue> SetupFlowFacade::buttons() const {
    QList<SetupButtonValue> buttons;
    for (const SetupFlow::Button& button : flow_.flow().primaryButtons()) {
        buttons.push_back(SetupButtonValue{q(button.label), static_cast<int>(button.action), button.prominent,
                                           button.enabled, button.isDefault});
    }
    return buttons;
}

QString SetupFlowFacade::captureModeQuestion() const { return q(SetupFlow::captureModeQuestion); }
QString SetupFlowFacade::rememberTitle() const { return q(SetupFlow::rememberTitle); }
QString SetupFlowFacade::rememberCaption() const { return q(SetupFlow::rememberCaption); }
QString SetupFlowFacade::localNote() const { return q(SetupFlow::localNote); }

void SetupFlowFacade::press(int action) {
    const auto chosen = static_cast<SetupFlow::Action>(action);
    // QML may still hold a number from an earlier list, so the action is looked up among the
    // buttons offered now; one that is missing or disabled is ignored.
    for (const SetupFlow::Button& button : flow_.flow().primaryButtons()) {
        if (button.action == chosen && button.enabled) {
            flow_.press(chosen);
            return;
        }
    }
}

void SetupFlowFacade::chooseOtherDevice(bool otherDevice) {
    flow_.changeCaptureMode(otherDevice ? MeetingCaptureMode::otherDevice : MeetingCaptureMode::thisComputer);
}

void SetupFlowFacade::playTrack(const QString& source) {
    // Any text other than exactly "system" selects the microphone, the empty text included.
    flow_.playTrack(source == "system" ? AudioArtifact::Source::system : AudioArtifact::Source::microphone);
}

QStringList SetupFlowFacade::inputNames() const {
    QStringList names;
    // Names keep the order of inputs(), since inputIndex and chooseInput speak in positions of
    // that list; sorting or dropping duplicates here would make a pick land on another device.
    for (const AudioDevice& input : flow_.inputs()) names.push_back(q(input.name));
    return names;
}

int SetupFlowFacade::inputIndex() const {
    const std::optional<std::size_t> chosen = flow_.chosenInput();
    return chosen ? static_cast<int>(*chosen) : -1;
}

void SetupFlowFacade::chooseInput(int index) {
    // The -1 that inputIndex gives for no choice must stop here: cast to std::size_t it would
    // become the largest possible position.
    if (index >= 0) flow_.chooseInput(static_cast<std::size_t>(index));
}

}  // namespace nolt
