/*
 * Maps the model's sign-in states and settings to texts and rows for QML, and maps row actions
 * back to model and desktop calls. A row's position is its index in SubscriptionProduct::all(),
 * and use() and openInstallGuide() look the product up again by that index, so rows() must keep
 * one row per product in that order. The changed signal carries no detail: after a sign-in check,
 * a settings change or a copy, QML reads the notifying properties afresh.
 */
#include "app/aisetup/qt/SubscriptionPanelFacade.h"

#include "app/base/qt/QtString.h"
#include "app/aisetup/AISetupModel.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

namespace {

using State = SubscriptionState;

// The last return takes every state not tested above it, SignedOut and WrongSignIn among them, so
// a state added without its own branch shows as a caution.
QString symbolOf(const State& state) {
    if (std::holds_alternative<State::SignedIn>(state.value)) return QStringLiteral("signedIn");
    if (std::holds_alternative<State::Checking>(state.value)) return QStringLiteral("checking");
    if (std::holds_alternative<State::NotInstalled>(state.value)) return QStringLiteral("notInstalled");
    return QStringLiteral("caution");
}

// The commands a row shows: the sign-in after a failed or missing sign-in, and the install
// first when the tool is missing.
QStringList commandsOf(const SubscriptionProduct& product, const State& state) {
    if (std::holds_alternative<State::NotInstalled>(state.value)) {
        return {QString::fromStdString(product.installCommand), QString::fromStdString(product.signInCommand)};
    }
    if (std::holds_alternative<State::SignedOut>(state.value) ||
        std::holds_alternative<State::WrongSignIn>(state.value)) {
        return {QString::fromStdString(product.signInCommand)};
    }
    return {};
}

}  // namespace

// The settings are observed as well as the sign-ins because rows() reads the chosen writer from
// them and transcriptionWarning() the transcription choice. The observers capture this;
// subscriptions_ holds them and is declared last in the class, so it is destroyed before the other
// members.
SubscriptionPanelFacade::SubscriptionPanelFacade(AISetupModel& model, Desktop& desktop, QObject* parent)
    : QObject(parent), model_(model), desktop_(desktop) {
    auto changed = [this] { emit this->changed(); };
    subscriptions_ += model_.subscriptions.observe(changed);
    subscriptions_ += model_.store().settings().observe(changed);
}

QString SubscriptionPanelFacade::introduction() const {
    return QStringLiteral(
        "Nolt uses the official Claude Code or Codex app you already have, signed in with your plan. "
        "Transcription still runs on this computer; only the note text is sent, under your plan's "
        "usage limits. Nolt never reads their passwords or tokens.");
}

QList<SubscriptionRowValue> SubscriptionPanelFacade::rows() const {
    const AIProvider writer = model_.store().settings().get().device.writing.provider();
    QList<SubscriptionRowValue> list;
    for (const SubscriptionProduct& product : SubscriptionProduct::all()) {
        // A product the model has no state for yet is shown as checking, which leaves its use
        // button disabled.
        const State state = model_.subscription(product.provider).value_or(State{State::Checking{}});
        // Guidance gates both the commands and the install link: when a state has none, the row
        // shows neither, even for a tool that is not installed.
        const std::optional<std::string> guidance = product.guidance(state);
        list.push_back(SubscriptionRowValue{
            .name = QString::fromStdString(product.name),
            .headline = QString::fromStdString(product.headline(state)),
            .symbol = symbolOf(state),
            .writing = writer == product.provider,
            .usable = std::holds_alternative<State::SignedIn>(state.value),
            .useName = QStringLiteral("Use ") + QString::fromStdString(product.name) + QStringLiteral(" for notes"),
            .guidance = guidance ? QString::fromStdString(*guidance) : QString(),
            .commands = guidance ? commandsOf(product, state) : QStringList(),
            .installGuide = guidance && std::holds_alternative<State::NotInstalled>(state.value)});
    }
    return list;
}

QString SubscriptionPanelFacade::transcriptionWarning() const {
    const ModelChoice& heard = model_.store().settings().get().device.transcription;
    if (!heard.provider().sendsDataOffDevice()) return {};
    return QStringLiteral("Your transcription is set to ") + qtString(heard.providerName()) +
           QStringLiteral(
               ", which uploads audio. Choose a private engine under Recording to keep audio on this computer.");
}

QString SubscriptionPanelFacade::codexNotice() const {
    return QStringLiteral(
        "Codex support is experimental: in its read-only mode it can still read files on this "
        "computer. Use it only where that's acceptable.");
}

void SubscriptionPanelFacade::checkAgain() { model_.run(model_.refreshSubscriptions()); }

// The index comes from QML, so it is checked against the list first: with two products, 0 and 1
// pass while -1 and 2 do nothing. The sign-in is then read again from the model, since it may have
// changed after the row was drawn; an absent state counts as not signed in.
void SubscriptionPanelFacade::use(int index) {
    const std::vector<SubscriptionProduct> products = SubscriptionProduct::all();
    if (index < 0 || index >= static_cast<int>(products.size())) return;
    const SubscriptionProduct& product = products[static_cast<std::size_t>(index)];
    const std::optional<State> state = model_.subscription(product.provider);
    if (state && std::holds_alternative<State::SignedIn>(state->value)) model_.useSubscription(product);
}

// Only the last command is remembered, so copying a second one turns the first back to "Copy".
void SubscriptionPanelFacade::copy(const QString& command) {
    desktop_.copyText(command.toStdString());
    copied_ = command;
    emit changed();
}

void SubscriptionPanelFacade::opened() {
    // With nothing copied there is nothing to reset, and returning here spares QML a needless
    // rebuild of the rows.
    if (copied_.isEmpty()) return;
    copied_.clear();
    emit changed();
}

void SubscriptionPanelFacade::openInstallGuide(int index) {
    const std::vector<SubscriptionProduct> products = SubscriptionProduct::all();
    if (index < 0 || index >= static_cast<int>(products.size())) return;
    (void)desktop_.open(products[static_cast<std::size_t>(index)].installPage);
}

}  // namespace nolt
