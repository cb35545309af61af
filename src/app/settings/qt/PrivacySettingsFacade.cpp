#include "app/settings/qt/PrivacySettingsFacade.h"

#include "app/settings/PrivacySettingsText.h"
#include "app/settings/UsageMetrics.h"

namespace nolt {

namespace {
QString text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }
}  // namespace

PrivacySettingsFacade::PrivacySettingsFacade(UsageMetrics& usage, std::function<void(const QString&)> openLink,
                                             QObject* parent)
    : QObject(parent),
      usage_(usage),
      openLink_(std::move(openLink)),
      exampleLine_(QString::fromStdString(PrivacySettingsText::exampleLine(usage.build()))) {
    subscriptions_ += usage_.enabled.observe([this] { emit changed(); });
    subscriptions_ += usage_.lastSent.observe([this] { emit changed(); });
}

bool PrivacySettingsFacade::sharing() const { return usage_.enabled.get(); }
void PrivacySettingsFacade::setSharing(bool on) { usage_.setEnabled(on); }
QString PrivacySettingsFacade::lastSentLine() const {
    return QString::fromStdString(PrivacySettingsText::lastSentLine(usage_.lastSent.get()));
}
QString PrivacySettingsFacade::heading() const { return text(PrivacySettingsText::heading); }
QString PrivacySettingsFacade::switchTitle() const { return text(PrivacySettingsText::switchTitle); }
QString PrivacySettingsFacade::explanation() const { return text(PrivacySettingsText::explanation); }
QString PrivacySettingsFacade::exampleHeading() const { return text(PrivacySettingsText::exampleHeading); }
QString PrivacySettingsFacade::destination() const { return text(PrivacySettingsText::destination); }
QString PrivacySettingsFacade::materialsHeading() const { return text(PrivacySettingsText::materialsHeading); }
QString PrivacySettingsFacade::materialsTitle() const { return text(PrivacySettingsText::materialsTitle); }
QString PrivacySettingsFacade::materialsCaption() const { return text(PrivacySettingsText::materialsCaption); }
QString PrivacySettingsFacade::linkTitle() const { return text(PrivacySettingsText::linkTitle); }

void PrivacySettingsFacade::openPrivacyPage() {
    if (openLink_) openLink_(text(UsageMetrics::privacyURL));
}

}  // namespace nolt
