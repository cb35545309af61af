/*
 * Shows and edits one of two model choices in the settings draft, picked by the section given at
 * construction. Reads go through choice and price, and edits go through editChoice, so those three
 * are where the section decides which fields are used. No copy of the values is kept here: an edit
 * changes the draft, whose notice raises changed for QML to read again.
 */
#include "app/settings/qt/AdvancedModelFacade.h"

#include <algorithm>
#include <functional>

#include "app/aisetup/AdvancedModelChoice.h"
#include "app/settings/SettingsDraft.h"

namespace nolt {

AdvancedModelFacade::AdvancedModelFacade(SettingsDraft& draft, Section section, QObject* parent)
    : QObject(parent), draft_(draft), section_(section) {
    subscriptions_ += draft_.draft().observe([this] { emit changed(); });
}

QString AdvancedModelFacade::title() const {
    return section_ == Section::writer ? QStringLiteral("Notes writer (advanced)")
                                       : QStringLiteral("Comparison model (advanced)");
}

QStringList AdvancedModelFacade::providers() const {
    QStringList names;
    for (AIProvider provider : AdvancedModelChoice::providers()) {
        const std::string_view name = provider.displayName();
        // The size is passed along because a string_view need not end in a null character.
        names.push_back(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    return names;
}

// The index is a position in the offered list, so it has to be built from the same list, in the
// same order, as providers().
int AdvancedModelFacade::providerIndex() const {
    const std::vector<AIProvider> offered = AdvancedModelChoice::providers();
    const auto found = std::find(offered.begin(), offered.end(), choice().provider());
    return found == offered.end() ? -1 : static_cast<int>(found - offered.begin());
}

void AdvancedModelFacade::setProviderIndex(int index) {
    const std::vector<AIProvider> offered = AdvancedModelChoice::providers();
    // Picking the current provider again must do nothing, since choosing one replaces the whole
    // choice and would lose a typed model id. While the index is -1, any offered provider can be
    // picked.
    if (index < 0 || index >= static_cast<int>(offered.size()) || index == providerIndex()) return;
    const AIProvider provider = offered[static_cast<std::size_t>(index)];
    // The section's prices are left as they were; only the choice is replaced.
    editChoice([provider](ModelChoice& choice, PriceProfile&) { choice = AdvancedModelChoice::choose(provider); });
}

QString AdvancedModelFacade::model() const { return QString::fromStdString(choice().model); }

// Kept as typed: the window's save trims it and refuses an empty one.
void AdvancedModelFacade::setModel(const QString& model) {
    if (model == this->model()) return;
    editChoice([text = model.toStdString()](ModelChoice& choice, PriceProfile&) { choice.model = text; });
}

bool AdvancedModelFacade::modelShown() const { return AdvancedModelChoice::showsModelID(choice().provider()); }
bool AdvancedModelFacade::pricesShown() const { return AdvancedModelChoice::showsPrices(choice().provider()); }
double AdvancedModelFacade::inputPrice() const { return price().inputPerMillion; }
double AdvancedModelFacade::outputPrice() const { return price().outputPerMillion; }

// A negative price is kept until the window's save sets it to 0.
void AdvancedModelFacade::setInputPrice(double value) {
    // The exact comparison is meant to catch a value written back unchanged, not one that is
    // merely close.
    if (value == inputPrice()) return;
    editChoice([value](ModelChoice&, PriceProfile& price) { price.inputPerMillion = value; });
}

void AdvancedModelFacade::setOutputPrice(double value) {
    if (value == outputPrice()) return;
    editChoice([value](ModelChoice&, PriceProfile& price) { price.outputPerMillion = value; });
}

QString AdvancedModelFacade::caption() const {
    if (section_ != Section::writer) return {};
    return QString::fromStdString(AdvancedModelChoice::writerCaption(choice().provider()));
}

// Returns a reference into the draft's current value, so use it at once and don't hold it across
// an edit.
const ModelChoice& AdvancedModelFacade::choice() const {
    const DevicePreferences& device = draft_.draft().get().device;
    return section_ == Section::writer ? device.writing : device.comparison;
}

const PriceProfile& AdvancedModelFacade::price() const {
    const DevicePreferences& device = draft_.draft().get().device;
    return section_ == Section::writer ? device.writingPrice : device.comparisonPrice;
}

// Hands over the section's choice and its matching price together, so a change cannot mix the
// writer's model with the comparison's price. The inner lambda captures by reference and so relies
// on the draft running it before edit returns.
void AdvancedModelFacade::editChoice(const std::function<void(ModelChoice&, PriceProfile&)>& change) {
    draft_.edit([&](AppSettings& settings) {
        DevicePreferences& device = settings.device;
        if (section_ == Section::writer)
            change(device.writing, device.writingPrice);
        else
            change(device.comparison, device.comparisonPrice);
    });
}

}  // namespace nolt
