/*
 * Presents the AI setup model to QML and carries the user's actions back to it. The getters
 * compute their values from the model on each read and cache nothing; the constructor's observers
 * turn a change in the path, plan, writer, settings or health into the one `changed` signal, on
 * which QML reads the bound properties again. Actions go the other way: `choosePath`, `shown`,
 * `runHealthCheck` and `performFix` change the model or start its tasks, and a few fixes go to the
 * desktop or the Settings tabs instead.
 */
#include "app/aisetup/qt/AISetupFacade.h"

#include "app/base/qt/QtString.h"
#include "app/aisetup/AISetupModel.h"
#include "app/aisetup/qt/APIKeyPanelFacade.h"
#include "app/aisetup/qt/PrivateSetupFacade.h"
#include "app/aisetup/qt/SubscriptionPanelFacade.h"
#include "app/aisetup/qt/SystemSpeechRowFacade.h"
#include "core/text/DateFormatter.h"
#include "app/aisetup/SettingsTabOpener.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

namespace {

QStringList texts(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list.push_back(QString::fromStdString(item));
    return list;
}

// The chosen local writer as the choice it would make.
std::optional<ModelChoice> writerChoice(const std::optional<LocalWriterOption>& option) {
    if (!option) return std::nullopt;
    switch (option->kind.kind) {
        case LocalWriterOption::Kind::Case::embedded: return ModelChoice(AIProvider::embeddedLlama, option->kind.value);
        case LocalWriterOption::Kind::Case::ollama: return ModelChoice(AIProvider::ollama, option->kind.value);
    }
    return std::nullopt;
}

}  // namespace

// The panel faces are created with this object as their Qt parent, which deletes them, so the raw
// pointers need no delete. Two of them stay null when there is no speech model or no runner, and
// QML must allow for that.
AISetupFacade::AISetupFacade(AISetupModel& model, Desktop& desktop, SettingsTabOpener& tabs,
                             SystemSpeechModel* speechModel, QObject* parent)
    : QObject(parent), model_(model), desktop_(desktop), tabs_(tabs),
      keys_(new APIKeyPanelFacade(model, desktop, this)),
      subscriptionPanel_(new SubscriptionPanelFacade(model, desktop, this)),
      speechModelRow_(speechModel ? new SystemSpeechRowFacade(model.store(), *speechModel, this) : nullptr),
      privateSetup_(model.runner() ? new PrivateSetupFacade(model, *model.runner(), desktop, this) : nullptr) {
    // The lambda's name hides the signal inside this constructor, hence `this->changed()`. It
    // captures `this`, so what `observe` returns is kept in `subscriptions_`, the last member
    // declared and therefore the first destroyed.
    auto changed = [this] { emit this->changed(); };
    subscriptions_ += model_.expandedPath.observe(changed);
    subscriptions_ += model_.plan.observe(changed);
    subscriptions_ += model_.selectedWriterID.observe(changed);
    subscriptions_ += model_.store().settings().observe(changed);
    subscriptions_ += model_.health.observe(changed);
    subscriptions_ += model_.checkingHealth.observe(changed);
    subscriptions_ += model_.healthCheckedAt.observe(changed);
}

AISetupFacade::~AISetupFacade() = default;

QList<AIPathValue> AISetupFacade::rows() const {
    const DevicePreferences& device = model_.store().settings().get().device;
    QList<AIPathValue> list;
    for (AISetupPath path : AISetupPaths::all) {
        const bool local = path == AISetupPath::onThisComputer;
        // The local row describes what the private setup would give: the plan's transcription and
        // the selected writer. The other rows describe the transcription set now, as those paths
        // concern only the writing. With Groq transcribing today, the subscription row starts with
        // "Audio goes to Groq", while the local row still speaks of the plan's engine.
        const AISetupPaths::Promise promise =
            local ? AISetupPaths::promise(path, model_.plan.get().transcription, writerChoice(model_.selectedWriter()))
                  : AISetupPaths::promise(path, device.transcription, std::nullopt);
        // Values are given in the field order of AIPathValue, and five of them are neighbouring
        // texts or bools that the compiler can't tell apart if swapped. The final `local` is the
        // recommended flag: the path on this computer is the recommended one, whatever is in use.
        list.push_back(AIPathValue{qtString(AISetupPaths::name(path)), qtString(AISetupPaths::title(path)),
                                   QString::fromStdString(promise.text), promise.local, model_.pathWritingNow() == path,
                                   model_.expandedPath.get() == path, local});
    }
    return list;
}

QString AISetupFacade::expandedPath() const { return qtString(AISetupPaths::name(model_.expandedPath.get())); }
QStringList AISetupFacade::insideItems() const { return texts(model_.summary().inside()); }
QStringList AISetupFacade::outsideItems() const { return texts(model_.summary().outside()); }
bool AISetupFacade::everythingLocal() const { return model_.summary().everythingLocal; }
QString AISetupFacade::cardLabel() const { return QString::fromStdString(model_.summary().accessibleLabel()); }

QString AISetupFacade::recommendationLine() const {
    return QString::fromStdString(model_.plan.get().recommendationLine());
}
QString AISetupFacade::planMessage() const { return QString::fromStdString(model_.plan.get().userMessage); }

void AISetupFacade::choosePath(const QString& name) {
    const std::optional<AISetupPath> path = AISetupPaths::named(name.toStdString());
    if (!path) return;
    // The old path is compared here, so this has to come before the set below. Choosing
    // subscription while it is already open doesn't call `opened` again. A name that `named`
    // doesn't know has already returned and changes nothing.
    if (*path == AISetupPath::subscription && model_.expandedPath.get() != *path) subscriptionPanel_->opened();
    model_.expandedPath.set(*path);
}

void AISetupFacade::shown() {
    // Called whichever path is expanded, unlike in `choosePath`, so the panel is told even when
    // its row is closed.
    subscriptionPanel_->opened();
    model_.refreshLocal();
    model_.run(model_.refreshSubscriptions());
}

bool AISetupFacade::checkingHealth() const { return model_.checkingHealth.get(); }

QString AISetupFacade::healthCheckedLine() const {
    const std::optional<Timestamp>& at = model_.healthCheckedAt.get();
    if (!at) return {};
    return QStringLiteral("Checked ") +
           QString::fromStdString(DateFormatter::forUse(DateFormatter::Use::timeOfDay).format(*at));
}

QString AISetupFacade::healthExplanation() const {
    // The explanation fills the place of the results: it is shown only while there are no findings
    // and no check is running.
    if (!model_.health.get().empty() || model_.checkingHealth.get()) return {};
    return QStringLiteral(
        "Tests each part — models present, Ollama running, sign-ins, keys and disk space — and offers a "
        "fix for anything that isn't working. Key checks use the provider's free model list.");
}

// Items and fixes keep the model's order, because QML hands their positions back to `performFix`.
// Filtering or sorting here would make a button carry out another fix.
QList<AIHealthValue> AISetupFacade::health() const {
    QList<AIHealthValue> items;
    for (const AIHealthItem& item : model_.health.get()) {
        QStringList fixes;
        for (const AIHealthFix& fix : item.fixes) fixes.push_back(QString::fromStdString(fix.label()));
        // A status that is neither ok nor warning is shown as a problem.
        const QString status = item.status == AIHealthItem::Status::ok        ? QStringLiteral("ok")
                               : item.status == AIHealthItem::Status::warning ? QStringLiteral("warning")
                                                                              : QStringLiteral("problem");
        items.push_back(AIHealthValue{QString::fromStdString(item.id), QString::fromStdString(item.title), status,
                                      QString::fromStdString(item.detail), fixes});
    }
    return items;
}

void AISetupFacade::runHealthCheck() {
    // A second press during a check is ignored, so this button can't start two checks at once.
    if (!model_.checkingHealth.get()) model_.run(model_.runHealthCheck());
}

void AISetupFacade::performFix(int itemIndex, int fixIndex) {
    const std::vector<AIHealthItem>& items = model_.health.get();
    // The indexes come from QML and may belong to an older list. Negative values are refused
    // before the cast to an unsigned type, where -1 would become a huge index. With two items, 0
    // and 1 pass and 2 returns; with none, every index returns.
    if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size())) return;
    const std::vector<AIHealthFix>& fixes = items[static_cast<std::size_t>(itemIndex)].fixes;
    if (fixIndex < 0 || fixIndex >= static_cast<int>(fixes.size())) return;
    // Copied, because a reference into the health list would dangle once a new check replaces that
    // list.
    const AIHealthFix fix = fixes[static_cast<std::size_t>(fixIndex)];
    using Kind = AIHealthFix::Kind;
    switch (fix.kind) {
        case Kind::copyCommand: desktop_.copyText(fix.text); return;
        case Kind::installOllama: (void)desktop_.open("https://ollama.com/download/linux"); return;
        case Kind::openAISettings:
            // The path is set before the tab opens, so the chooser already has the row in use
            // expanded.
            model_.expandedPath.set(model_.pathInUse());
            tabs_.openSettingsTab("ai");
            return;
        case Kind::manageStorage:
            // The disk problem is mended where the library's audio is managed.
            tabs_.openSettingsTab("storage");
            return;
        // Every kind not handled above is work for the model and runs as a task; its result
        // reaches QML through the observed fields.
        default: model_.run(model_.perform(fix));
    }
}

}  // namespace nolt
