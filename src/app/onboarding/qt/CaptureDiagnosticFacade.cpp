/*
 * Presents the audio check's sheet to Qt as strings, lists and flags read from one presenter. The
 * getters share the presenter that shown() builds on first need, and update() drops it and emits
 * changed() so that the next read builds a new one. Changes in the model and in the check arrive
 * through observers that call update(). The copied mark and the settings alert are not the
 * model's: they live here, and the methods that change them call update() themselves.
 */
#include "app/onboarding/qt/CaptureDiagnosticFacade.h"

#include "app/onboarding/qt/SetupText.h"
#include "app/onboarding/qt/SetupWatch.h"

namespace nolt {

using setupText::q;
using Presenter = CaptureDiagnosticPresenter;

namespace {

// The view receives a tone by this name. The secondary tone and any value without a case share the
// last return, so a new tone shows as secondary until it gets a case.
QString toneName(StatusTone tone) {
    switch (tone) {
        case StatusTone::green: return "green";
        case StatusTone::orange: return "orange";
        case StatusTone::red: return "red";
        case StatusTone::yellow: return "yellow";
        case StatusTone::secondary: break;
    }
    return "secondary";
}

// Flattens the optional settings link into two strings; both are empty when the card has no link.
DiagnosticCardValue card(const Presenter::Card& shown) {
    return {q(shown.title), q(shown.detail), q(shown.nextStep), shown.settings ? q(shown.settings->label) : QString(),
            shown.settings ? q(shown.settings->section) : QString()};
}

// Takes pointers because an initializer_list of the cards themselves would copy each one. Empty
// cards are left out and the order is kept: an empty first card and a filled second one give a
// list of one. The pointers are used only during the call.
QList<DiagnosticCardValue> cards(std::initializer_list<const std::optional<Presenter::Card>*> shown) {
    QList<DiagnosticCardValue> made;
    for (const std::optional<Presenter::Card>* each : shown) {
        if (*each) made.push_back(card(**each));
    }
    return made;
}

}  // namespace

CaptureDiagnosticFacade::CaptureDiagnosticFacade(RecordingSetupPageModel& page, Desktop& desktop, QObject* parent)
    : QObject(parent), page_(page), desktop_(desktop), dates_(DateFormatter::forUse(DateFormatter::Use::dayAndTime)) {
    auto changes = [this] { update(); };
    AppModel& model = page_.model();
    watchSetup(model, subscriptions_, changes);
    const AudioCheck& check = model.audioCheck();
    // The running flag and the health are observed here in addition to what watchSetup()
    // subscribes to, with the same callback.
    subscriptions_ += check.running.observe(changes);
    subscriptions_ += check.health.observe(changes);
    // Each opening of the sheet is a new view: nothing copied, no alert up. Cleared silently as
    // it closes, since its content goes with it and the next one reads them afresh.
    subscriptions_ += page_.checkOpen.observe([this] {
        // The observer runs when the sheet opens as well; only closing goes past this line.
        if (page_.checkOpen.get()) return;
        copied_ = false;
        settingsError_ = false;
        shown_.reset();
    });
}

void CaptureDiagnosticFacade::update() {
    // The reset must come before the signal: a listener that reads a getter during changed() would
    // otherwise be answered by the old presenter.
    shown_.reset();
    emit changed();
}

const Presenter& CaptureDiagnosticFacade::shown() const {
    // Built inside a const getter, so reading has the side effect of filling shown_. The reference
    // returned is good only until the next update() or the closing of the sheet; do not keep it
    // across either.
    if (!shown_) shown_.emplace(page_.checkSheet());
    return *shown_;
}

QString CaptureDiagnosticFacade::screen() const {
    switch (shown().screen()) {
        case Presenter::Screen::running: return "running";
        case Presenter::Screen::result: return "result";
        case Presenter::Screen::error: return "error";
        case Presenter::Screen::notRun: break;
    }
    return "notRun";
}

QString CaptureDiagnosticFacade::title() const { return q(shown().title()); }
QString CaptureDiagnosticFacade::description() const { return q(shown().description()); }

QStringList CaptureDiagnosticFacade::routeLines() const {
    QStringList lines;
    for (const std::string& line : shown().routeLines()) lines.push_back(q(line));
    return lines;
}

QString CaptureDiagnosticFacade::countdown() const { return q(shown().countdown()); }
QString CaptureDiagnosticFacade::startButton() const { return q(shown().startButton()); }

QString CaptureDiagnosticFacade::lastPassed() const {
    // Taken once into a local, so that the tests and the read below see the same instructions. The
    // text is empty when there are none or when they carry no time of a passed check.
    const auto instructions = shown().instructions();
    if (!instructions || !instructions->lastPassedAt) return {};
    // Nothing is put between the two parts, so the prefix must bring its own space at the end.
    return q(std::string(Presenter::lastPassedPrefix) + dates_.format(*instructions->lastPassedAt));
}

QString CaptureDiagnosticFacade::lastPassedNote() const { return q(Presenter::lastPassedNote); }

// Like play() and after(), gives an empty string when the presenter has no instructions.
QString CaptureDiagnosticFacade::speak() const {
    const auto instructions = shown().instructions();
    return instructions ? q(instructions->speak) : QString();
}

QString CaptureDiagnosticFacade::play() const {
    const auto instructions = shown().instructions();
    return instructions ? q(instructions->play) : QString();
}

QString CaptureDiagnosticFacade::after() const {
    const auto instructions = shown().instructions();
    return instructions ? q(instructions->after) : QString();
}

QString CaptureDiagnosticFacade::liveCounts() const { return q(shown().liveCounts()); }

QList<DiagnosticCardValue> CaptureDiagnosticFacade::errorCards() const {
    // Needs a name of its own because cards() takes its address.
    const std::optional<Presenter::Card> error = shown().startErrorCard();
    return cards({&error});
}

QList<DiagnosticCardValue> CaptureDiagnosticFacade::routeCards() const {
    // The local keeps the report alive while cards() reads through the pointer to its card.
    const auto report = shown().report();
    return report ? cards({&report->routeCard}) : QList<DiagnosticCardValue>();
}

QString CaptureDiagnosticFacade::engineLine() const {
    const auto report = shown().report();
    return report ? q(report->engineLine) : QString();
}

// False also when there is no report; engineLine() is empty then.
bool CaptureDiagnosticFacade::engineLineIsNotice() const {
    const auto report = shown().report();
    return report && report->engineLineIsNotice;
}

// False does not by itself mean a failed check, as it is also the answer without a report.
// summary() is empty in that case.
bool CaptureDiagnosticFacade::summaryPassed() const {
    const auto report = shown().report();
    return report && report->summary.passed;
}

QString CaptureDiagnosticFacade::summary() const {
    const auto report = shown().report();
    return report ? q(report->summary.text) : QString();
}

QList<DiagnosticTrackValue> CaptureDiagnosticFacade::tracks() const {
    QList<DiagnosticTrackValue> rows;
    const auto report = shown().report();
    if (!report) return rows;
    for (const Presenter::TrackRow& row : report->tracks) {
        // The values are matched to the fields of DiagnosticTrackValue by position, and most are
        // strings, so two swapped ones would still compile. The raw source value goes first;
        // playTrack() turns such a string back into a source.
        rows.push_back({q(row.source.rawValue), q(row.title), q(row.symbol), toneName(row.tone), q(row.playButton),
                        q(row.status), q(row.advice), row.settings ? q(row.settings->label) : QString(),
                        row.settings ? q(row.settings->section) : QString(), q(row.measurement)});
    }
    return rows;
}

QList<DiagnosticCardValue> CaptureDiagnosticFacade::reportCards() const {
    const auto report = shown().report();
    return report ? cards({&report->droppedCard, &report->streamCard}) : QList<DiagnosticCardValue>();
}

// The copied mark is handed in with the call, because the presenter is rebuilt on each update and
// does not hold it.
QString CaptureDiagnosticFacade::copyButton() const { return q(shown().copyButton(copied_)); }
QString CaptureDiagnosticFacade::settingsErrorTitle() const { return q(Presenter::settingsErrorTitle); }
QString CaptureDiagnosticFacade::settingsErrorMessage() const { return q(Presenter::settingsErrorMessage); }

void CaptureDiagnosticFacade::start() {
    // Details copied earlier belong to the run before this one, so the button goes back to its
    // first label. copied_ is not observed, which is why update() is called below.
    copied_ = false;
    page_.check().runCheck();
    update();
}

void CaptureDiagnosticFacade::playTrack(const QString& source) {
    page_.model().playDiagnosticTrack(AudioArtifact::Source(source.toStdString()));
}

void CaptureDiagnosticFacade::openSettings(const QString& section) {
    // Every section that is not an input one opens the output page.
    const bool input = Presenter::opensInputSettings(section.toStdString());
    // Set from the result of each attempt, so a successful opening also clears the alert of an
    // earlier failure.
    settingsError_ = !desktop_.openSoundSettings(input ? Desktop::SoundPage::input : Desktop::SoundPage::output);
    update();
}

void CaptureDiagnosticFacade::dismissSettingsError() {
    settingsError_ = false;
    update();
}

void CaptureDiagnosticFacade::copyTechnicalDetails() {
    // Read before update() drops the presenter, so the text copied comes from the same presenter
    // as the sheet's other texts.
    desktop_.copyText(shown().technicalDetails());
    copied_ = true;
    update();
}

}  // namespace nolt
