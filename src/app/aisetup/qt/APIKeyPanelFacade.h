// The QML face of the API key panel: the four key providers and the one chosen in the panel,
// the password field's text, prompt and label, the key state's symbol, sentence and colour,
// which buttons show and which are enabled, the format warning, the keyring failure, the
// notes model section, the transcription section with its upload question, and the monthly
// budget field. The typed key is never logged; the stored key never reaches the view.
// Main thread; the model must outlive it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "core/model/AIProvider.h"

namespace nolt {

class AISetupModel;
class Desktop;
struct APIKeyProviderInfo;
struct APIKeyState;

class APIKeyPanelFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the AI setup's keys.")
    Q_PROPERTY(QStringList providers READ providers CONSTANT)
    Q_PROPERTY(int providerIndex READ providerIndex WRITE setProviderIndex NOTIFY changed)
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY changed)
    Q_PROPERTY(QString fieldLabel READ fieldLabel NOTIFY changed)
    Q_PROPERTY(QString fieldPrompt READ fieldPrompt NOTIFY changed)
    // "key", "progress", "good" or "caution".
    Q_PROPERTY(QString stateSymbol READ stateSymbol NOTIFY changed)
    Q_PROPERTY(QString stateMessage READ stateMessage NOTIFY changed)
    Q_PROPERTY(bool stateGood READ stateGood NOTIFY changed)
    Q_PROPERTY(QString checkTitle READ checkTitle NOTIFY changed)
    Q_PROPERTY(bool checkEnabled READ checkEnabled NOTIFY changed)
    Q_PROPERTY(bool saveAnywayShown READ saveAnywayShown NOTIFY changed)
    Q_PROPERTY(bool removeShown READ removeShown NOTIFY changed)
    Q_PROPERTY(QString formatWarning READ formatWarning NOTIFY changed)
    Q_PROPERTY(QString keyError READ keyError NOTIFY changed)
    // Where this provider's key and notes go when the deployment moved it; else empty.
    Q_PROPERTY(QString endpointNote READ endpointNote NOTIFY changed)
    Q_PROPERTY(QString keyPageTitle READ keyPageTitle NOTIFY changed)
    Q_PROPERTY(QString notesModelLine READ notesModelLine NOTIFY changed)
    Q_PROPERTY(QString why READ why NOTIFY changed)
    Q_PROPERTY(bool inUse READ inUse NOTIFY changed)
    Q_PROPERTY(QString useTitle READ useTitle NOTIFY changed)
    Q_PROPERTY(bool keyUsable READ keyUsable NOTIFY changed)
    Q_PROPERTY(QString modelID READ modelID NOTIFY changed)
    Q_PROPERTY(double inputPrice READ inputPrice NOTIFY changed)
    Q_PROPERTY(double outputPrice READ outputPrice NOTIFY changed)
    Q_PROPERTY(bool transcriptionShown READ transcriptionShown NOTIFY changed)
    Q_PROPERTY(bool transcribesNow READ transcribesNow NOTIFY changed)
    Q_PROPERTY(QString transcriptionDetail READ transcriptionDetail NOTIFY changed)
    Q_PROPERTY(QString transcribeTitle READ transcribeTitle NOTIFY changed)
    Q_PROPERTY(QString uploadTitle READ uploadTitle NOTIFY changed)
    Q_PROPERTY(QString uploadMessage READ uploadMessage NOTIFY changed)
    Q_PROPERTY(QString uploadConfirm READ uploadConfirm NOTIFY changed)
    Q_PROPERTY(QString budgetText READ budgetText NOTIFY changed)

public:
    // `desktop` opens the provider's key page in the browser.
    APIKeyPanelFacade(AISetupModel& model, Desktop& desktop, QObject* parent = nullptr);

    QStringList providers() const;
    int providerIndex() const { return index_; }
    void setProviderIndex(int index);
    QString fieldText() const;
    QString fieldLabel() const;
    QString fieldPrompt() const;
    QString stateSymbol() const;
    QString stateMessage() const;
    bool stateGood() const;
    QString checkTitle() const;
    bool checkEnabled() const;
    bool saveAnywayShown() const;
    bool removeShown() const;
    QString formatWarning() const;
    QString keyError() const;
    QString endpointNote() const;
    QString keyPageTitle() const;
    QString notesModelLine() const;
    QString why() const;
    bool inUse() const;
    QString useTitle() const;
    bool keyUsable() const;
    QString modelID() const;
    double inputPrice() const;
    double outputPrice() const;
    bool transcriptionShown() const;
    bool transcribesNow() const;
    QString transcriptionDetail() const;
    QString transcribeTitle() const;
    QString uploadTitle() const;
    QString uploadMessage() const;
    QString uploadConfirm() const;
    QString budgetText() const { return budgetText_; }

    // The panel came on screen: saved keys are marked, the writing provider is chosen when it
    // takes a key, and the budget field is filled.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void edit(const QString& text);
    Q_INVOKABLE void check();
    Q_INVOKABLE void saveAnyway();
    Q_INVOKABLE void remove();
    Q_INVOKABLE void openKeyPage();
    Q_INVOKABLE void useForNotes();
    Q_INVOKABLE void setModelID(const QString& model);
    Q_INVOKABLE void setPrices(double inputPerMillion, double outputPerMillion);
    // The person confirmed the upload question.
    Q_INVOKABLE void transcribeWithProvider();
    Q_INVOKABLE void transcribeOnThisComputer();
    Q_INVOKABLE void saveBudget(const QString& text);

signals:
    void changed();

private:
    AIProvider provider() const;
    APIKeyProviderInfo info() const;
    APIKeyState state() const;
    QString providerText() const;

    AISetupModel& model_;
    Desktop& desktop_;
    int index_ = 0;
    QString budgetText_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
