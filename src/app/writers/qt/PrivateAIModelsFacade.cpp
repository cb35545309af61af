/*
 * Translates the section's state into Qt values for the view. The texts and rows are not cached:
 * each getter reads section_ or the settings again, and one changed() signal tells the view to do
 * so. User actions go the other way, into section_ or the desktop, and come back as changes of the
 * observed properties.
 */
#include "app/writers/qt/PrivateAIModelsFacade.h"

#include "app/base/qt/QtString.h"
#include "app/store/MeetingStore.h"

namespace nolt {

// section_ is built from services_, so services_ must stay declared before it. subscriptions_ is
// declared last and is therefore destroyed before section_, whose properties its observers watch.
PrivateAIModelsFacade::PrivateAIModelsFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), section_(services_.models, services_.recommendations) {
    subscriptions_ += section_.rows.observe([this] { emit changed(); });
    subscriptions_ += section_.pendingDelete.observe([this] { emit changed(); });
    subscriptions_ += section_.error.observe([this] { emit changed(); });
    // The writing choice is part of the settings and decides both the "In use" marks and the
    // deletion message, so a settings change must signal too.
    subscriptions_ += services_.store.settings().observe([this] { emit changed(); });
}

ModelChoice PrivateAIModelsFacade::writing() const { return services_.store.settings().get().device.writing; }

QString PrivateAIModelsFacade::emptyText() const { return qtString(PrivateAIModelsSection::kEmptyText); }

QList<PrivateModelRowValue> PrivateAIModelsFacade::rows() const {
    QList<PrivateModelRowValue> shown;
    // Read once, so that the whole list is compared with the same choice.
    const ModelChoice choice = writing();
    for (const PrivateAIModelsSection::Row& row : section_.rows.get()) {
        shown.push_back(PrivateModelRowValue{.id = QString::fromStdString(row.id),
                                             .name = QString::fromStdString(row.name),
                                             .size = QString::fromStdString(row.sizeText()),
                                             .inUse = PrivateAIModelsSection::inUse(row, choice)});
    }
    return shown;
}

// No error shows as an empty string.
QString PrivateAIModelsFacade::error() const { return QString::fromStdString(section_.error.get().value_or("")); }

QString PrivateAIModelsFacade::footer() const { return QString::fromStdString(section_.footerText()); }

// Like the button and the message, empty while no deletion is pending.
QString PrivateAIModelsFacade::deleteTitle() const {
    const auto& row = section_.pendingDelete.get();
    return row ? QString::fromStdString(PrivateAIModelsSection::deleteTitle(*row)) : QString();
}

QString PrivateAIModelsFacade::deleteButton() const {
    const auto& row = section_.pendingDelete.get();
    return row ? QString::fromStdString(PrivateAIModelsSection::deleteButton(*row)) : QString();
}

QString PrivateAIModelsFacade::deleteMessage() const {
    const auto& row = section_.pendingDelete.get();
    return row ? QString::fromStdString(PrivateAIModelsSection::deleteMessage(*row, writing())) : QString();
}

void PrivateAIModelsFacade::askToDelete(const QString& id) {
    // Looks the id up in the current rows; an id that is no longer listed asks nothing.
    for (const PrivateAIModelsSection::Row& row : section_.rows.get()) {
        if (row.id == id.toStdString()) section_.askToDelete(row);
    }
}

void PrivateAIModelsFacade::revealFolder() { services_.desktop.reveal(section_.folderToReveal()); }

}  // namespace nolt
