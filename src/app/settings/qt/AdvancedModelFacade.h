// The QML face of one advanced model section of the AI & cost tab, the notes writer's or the
// comparison model's, over the Settings window's draft: the provider picker (picking one sets
// its default model), the model id, and the two token prices where the provider bills by the
// token. The writer's section also has its caption. Edits go to the draft; the window's save
// stores them.
// Main thread; the draft must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "app/base/Subscriptions.h"

namespace nolt {

class SettingsDraft;
struct AppSettings;
class ModelChoice;
struct PriceProfile;

class AdvancedModelFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the AI & cost tab's advanced settings.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList providers READ providers CONSTANT)
    Q_PROPERTY(int providerIndex READ providerIndex WRITE setProviderIndex NOTIFY changed)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY changed)
    Q_PROPERTY(bool modelShown READ modelShown NOTIFY changed)
    Q_PROPERTY(bool pricesShown READ pricesShown NOTIFY changed)
    Q_PROPERTY(double inputPrice READ inputPrice WRITE setInputPrice NOTIFY changed)
    Q_PROPERTY(double outputPrice READ outputPrice WRITE setOutputPrice NOTIFY changed)
    // Empty for the comparison model.
    Q_PROPERTY(QString caption READ caption NOTIFY changed)

public:
    enum class Section { writer, comparison };

    AdvancedModelFacade(SettingsDraft& draft, Section section, QObject* parent = nullptr);

    QString title() const;
    QStringList providers() const;
    // -1 while the choice's provider is not offered.
    int providerIndex() const;
    void setProviderIndex(int index);
    QString model() const;
    void setModel(const QString& model);
    bool modelShown() const;
    bool pricesShown() const;
    double inputPrice() const;
    void setInputPrice(double price);
    double outputPrice() const;
    void setOutputPrice(double price);
    QString caption() const;

signals:
    void changed();

private:
    const ModelChoice& choice() const;
    const PriceProfile& price() const;
    void editChoice(const std::function<void(ModelChoice&, PriceProfile&)>& change);

    SettingsDraft& draft_;
    Section section_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
