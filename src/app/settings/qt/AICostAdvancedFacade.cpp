/*
 * Gives QML the advanced AI settings by reading and editing the shared settings draft. The two
 * model sections are child objects working on the same draft, while the tool paths are handled
 * here. Setters only edit the draft; its change notice then raises changed, and QML reads the
 * values again.
 */
#include "app/settings/qt/AICostAdvancedFacade.h"

#include "app/settings/SettingsDraft.h"
#include "app/settings/qt/AdvancedModelFacade.h"

namespace nolt {

// Both section facades get this object as their QObject parent, which deletes them, so the raw
// pointers need no delete.
AICostAdvancedFacade::AICostAdvancedFacade(SettingsDraft& draft, QObject* parent)
    : QObject(parent), draft_(draft),
      writer_(new AdvancedModelFacade(draft, AdvancedModelFacade::Section::writer, this)),
      comparison_(new AdvancedModelFacade(draft, AdvancedModelFacade::Section::comparison, this)) {
    // One signal serves both paths, so an edit to another part of the draft also makes QML read
    // them again.
    subscriptions_ += draft_.draft().observe([this] { emit changed(); });
}

QString AICostAdvancedFacade::chooserFooter() const {
    return QStringLiteral(
        "Mix and match: for example, transcribe on this computer and write notes with your "
        "subscription. The card at the top of this tab always shows what leaves this computer.");
}

QString AICostAdvancedFacade::claudePath() const {
    return QString::fromStdString(draft_.draft().get().device.claudeCLIPath);
}
QString AICostAdvancedFacade::codexPath() const {
    return QString::fromStdString(draft_.draft().get().device.codexCLIPath);
}

void AICostAdvancedFacade::setClaudePath(const QString& path) {
    // An unchanged path stops here, so a text field that writes back the value it shows causes no
    // further edit.
    if (path == claudePath()) return;
    draft_.edit([text = path.toStdString()](AppSettings& settings) { settings.device.claudeCLIPath = text; });
}

void AICostAdvancedFacade::setCodexPath(const QString& path) {
    if (path == codexPath()) return;
    draft_.edit([text = path.toStdString()](AppSettings& settings) { settings.device.codexCLIPath = text; });
}

QString AICostAdvancedFacade::pathsCaption() const {
    return QStringLiteral(
        "Install and sign in with the official CLI first: claude auth login or codex login. Nolt "
        "checks subscription authentication and sends note text through the CLI without reading its "
        "credentials. Usage follows your plan limits and any enabled extra-usage billing.");
}

QString AICostAdvancedFacade::codexWarning() const {
    return QStringLiteral(
        "Codex is an agent with read access to local files in read-only mode. Its bridge is "
        "experimental; use it only on a computer where that access is acceptable.");
}

}  // namespace nolt
