/*
 * Puts the usage counts and the fixed texts of PrivacySettingsText into the strings and the bool
 * that QML binds to. It keeps no copy of the switch or of the last send: both are read from
 * UsageMetrics at each call, and two observers emit the one shared signal that makes QML read them
 * again. The example line is the one text stored, built once in the constructor.
 */
#include "app/settings/qt/PrivacySettingsFacade.h"

#include "app/base/qt/QtString.h"
#include "app/settings/PrivacySettingsText.h"
#include "app/settings/UsageMetrics.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

PrivacySettingsFacade::PrivacySettingsFacade(UsageMetrics& usage, Desktop& desktop, QObject* parent)
    : QObject(parent), usage_(usage), desktop_(desktop),
      exampleLine_(QString::fromStdString(PrivacySettingsText::exampleLine(usage.build()))) {
    // Both callbacks capture this, so they must not outlive the facade; subscriptions_ is the last
    // member declared and so the first destroyed.
    subscriptions_ += usage_.enabled.observe([this] { emit changed(); });
    subscriptions_ += usage_.lastSent.observe([this] { emit changed(); });
}

bool PrivacySettingsFacade::sharing() const { return usage_.enabled.get(); }
// Emits nothing itself: changed() comes from the observer on usage_.enabled.
void PrivacySettingsFacade::setSharing(bool on) { usage_.setEnabled(on); }
QString PrivacySettingsFacade::lastSentLine() const {
    return QString::fromStdString(PrivacySettingsText::lastSentLine(usage_.lastSent.get()));
}
QString PrivacySettingsFacade::heading() const { return qtString(PrivacySettingsText::heading); }
QString PrivacySettingsFacade::switchTitle() const { return qtString(PrivacySettingsText::switchTitle); }
QString PrivacySettingsFacade::explanation() const { return qtString(PrivacySettingsText::explanation); }
QString PrivacySettingsFacade::exampleHeading() const { return qtString(PrivacySettingsText::exampleHeading); }
QString PrivacySettingsFacade::destination() const { return qtString(PrivacySettingsText::destination); }
QString PrivacySettingsFacade::materialsHeading() const { return qtString(PrivacySettingsText::materialsHeading); }
QString PrivacySettingsFacade::materialsTitle() const { return qtString(PrivacySettingsText::materialsTitle); }
QString PrivacySettingsFacade::materialsCaption() const { return qtString(PrivacySettingsText::materialsCaption()); }
QString PrivacySettingsFacade::linkTitle() const { return qtString(PrivacySettingsText::linkTitle); }

void PrivacySettingsFacade::openPrivacyPage() {
    // Whether the browser could be started is not reported.
    (void)desktop_.open(UsageMetrics::privacyURL);
}

}  // namespace nolt
