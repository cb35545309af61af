// The QML face of the "Recording consent" section of the Settings window's Privacy tab: the
// reminder switch and the disclosure message, edited in the library's consent preferences
// directly (written at once, whether or not the settings draft is saved), the presets that
// replace the message, the note shown while the draft's transcription engine receives the audio
// off this computer, the store's write failure, and the consent web page. Main thread; the
// store, the draft and the desktop must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/guards/ConsentPreferencesStore.h"
#include "app/store/AppSettings.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

class ConsentSettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.consent.")
    Q_PROPERTY(bool remindOnStart READ remindOnStart WRITE setRemindOnStart NOTIFY changed)
    Q_PROPERTY(QString messageTemplate READ messageTemplate WRITE setMessageTemplate NOTIFY changed)
    Q_PROPERTY(QStringList presetTitles READ presetTitles CONSTANT)
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QString providerNote READ providerNote NOTIFY changed)
    Q_PROPERTY(QString saveError READ saveError NOTIFY changed)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)

public:
    // `draft` is the settings window's unsaved settings, for the provider note; `host` the
    // product's web site, whose "/consent" page the explainer links to and `desktop` opens.
    ConsentSettingsFacade(ConsentPreferencesStore& store, const Published<AppSettings>& draft, QString host,
                          Desktop& desktop, QObject* parent = nullptr);

    bool remindOnStart() const;
    void setRemindOnStart(bool remind);
    QString messageTemplate() const;
    void setMessageTemplate(const QString& text);
    QStringList presetTitles() const;
    QString caption() const;
    QString providerNote() const;
    QString saveError() const;
    QString pageTitle() const { return QStringLiteral("Learn more at ") + host_ + QStringLiteral("/consent"); }

    // Replaces the message with the preset's text.
    Q_INVOKABLE void usePreset(int index);
    Q_INVOKABLE void openConsentPage();

signals:
    void changed();

private:
    ConsentPreferencesStore& store_;
    const Published<AppSettings>& draft_;
    QString host_;
    Desktop& desktop_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
