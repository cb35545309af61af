// The QML face of the Settings window: which tabs it shows (only those with a section) with
// their titles and theme icons, the tab it opens on, the faces of the tabs' sections (the AI &
// cost tab's is the AI setup), and the
// draft's save with its "Saved" mark and the sentence of a refused or failed save. The window
// tells it when it is shown (the draft reloads) and answers the request to open it (the Settings
// command), optionally on one tab (the AI & cost tab for a sentence that sends the person there),
// by showing itself in front on that tab. Main thread; the faces and the draft given must outlive it.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/settings/SettingsTab.h"
#include "app/settings/qt/SettingsTabValue.h"

namespace nolt {

class AICostAdvancedFacade;
class AISetupFacade;
class AssistantSettingsFacade;
class CallDetectionFacade;
class CostSettingsFacade;
class Desktop;
class FeedbackWindow;
class HelpSettingsFacade;
class SpellingHelperRowFacade;
class LibraryBackupFacade;
class LiveSpeakerControlsFacade;
class OllamaSetupFacade;
class PrivacySettingsFacade;
class PrivateAIModelsFacade;
class ConsentSettingsFacade;
class RecordingSetupPageFacade;
class RecordingSettingsFacade;
class RetentionSettingsFacade;
class SettingsDraft;
class ShellSettingsRows;
class StorageFacade;
class CalendarsSectionFacade;
class RecorderCloudFacade;
class RecorderDevicesFacade;
class TemplateSettingsFacade;
class UpdateSettingsFacade;

class SettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.")
    Q_MOC_INCLUDE("AISetupFacade.h")
    Q_MOC_INCLUDE("AssistantSettingsFacade.h")
    Q_MOC_INCLUDE("CallDetectionFacade.h")
    Q_MOC_INCLUDE("HelpSettingsFacade.h")
    Q_MOC_INCLUDE("OllamaSetupFacade.h")
    Q_MOC_INCLUDE("LibraryBackupFacade.h")
    Q_MOC_INCLUDE("LiveSpeakerControlsFacade.h")
    Q_MOC_INCLUDE("RecordingSettingsFacade.h")
    Q_MOC_INCLUDE("AICostAdvancedFacade.h")
    Q_MOC_INCLUDE("CostSettingsFacade.h")
    Q_MOC_INCLUDE("PrivacySettingsFacade.h")
    Q_MOC_INCLUDE("PrivateAIModelsFacade.h")
    Q_MOC_INCLUDE("ConsentSettingsFacade.h")
    Q_MOC_INCLUDE("RecordingSetupPageFacade.h")
    Q_MOC_INCLUDE("RetentionSettingsFacade.h")
    Q_MOC_INCLUDE("StorageFacade.h")
    Q_MOC_INCLUDE("CalendarsSectionFacade.h")
    Q_MOC_INCLUDE("RecorderCloudFacade.h")
    Q_MOC_INCLUDE("RecorderDevicesFacade.h")
    Q_MOC_INCLUDE("SpellingHelperRowFacade.h")
    Q_MOC_INCLUDE("UpdateSettingsFacade.h")
    Q_MOC_INCLUDE("TemplateSettingsFacade.h")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QList<nolt::SettingsTabValue> tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QString initialTab READ initialTab NOTIFY changed)
    Q_PROPERTY(nolt::UpdateSettingsFacade* updates READ updates NOTIFY changed)
    Q_PROPERTY(nolt::PrivacySettingsFacade* privacy READ privacy CONSTANT)
    // The privacy tab's "Recording consent" section; null leaves it out.
    Q_PROPERTY(nolt::ConsentSettingsFacade* consent READ consent CONSTANT)
    Q_PROPERTY(nolt::TemplateSettingsFacade* templates READ templates CONSTANT)
    Q_PROPERTY(nolt::AISetupFacade* aiSetup READ aiSetup CONSTANT)
    // The AI & cost tab's "Ollama (advanced)" section and its sheet; null leaves it out.
    Q_PROPERTY(nolt::OllamaSetupFacade* ollamaSetup READ ollamaSetup CONSTANT)
    Q_PROPERTY(nolt::RecordingSetupPageFacade* recordingSetup READ recordingSetup CONSTANT)
    Q_PROPERTY(nolt::RecordingSettingsFacade* recording READ recording CONSTANT)
    Q_PROPERTY(nolt::HelpSettingsFacade* helpRows READ helpRows CONSTANT)
    Q_PROPERTY(nolt::SpellingHelperRowFacade* spellingHelper READ spellingHelper CONSTANT)
    Q_PROPERTY(nolt::SpellingHelperRowFacade* setupSpellingHelper READ setupSpellingHelper CONSTANT)
    Q_PROPERTY(nolt::LibraryBackupFacade* libraryBackup READ libraryBackup CONSTANT)
    // The Assistant tab's changes by assistants and its setup sheet; null leaves them out.
    Q_PROPERTY(nolt::AssistantSettingsFacade* assistant READ assistant CONSTANT)
    Q_PROPERTY(nolt::StorageFacade* storage READ storage CONSTANT)
    // The Storage tab's "Private AI models" section; null leaves it out.
    Q_PROPERTY(nolt::PrivateAIModelsFacade* privateModels READ privateModels CONSTANT)
    Q_PROPERTY(nolt::CalendarsSectionFacade* calendars READ calendars CONSTANT)
    Q_PROPERTY(nolt::RecorderDevicesFacade* devices READ devices CONSTANT)
    // The Devices tab's encrypted cloud handoff section; null leaves it out.
    Q_PROPERTY(nolt::RecorderCloudFacade* cloud READ cloud CONSTANT)
    // The Recording tab's live speaker guesses; null leaves the section out.
    Q_PROPERTY(nolt::LiveSpeakerControlsFacade* liveSpeakers READ liveSpeakers CONSTANT)
    Q_PROPERTY(nolt::CallDetectionFacade* callDetection READ callDetection CONSTANT)
    Q_PROPERTY(nolt::RetentionSettingsFacade* retention READ retention CONSTANT)
    Q_PROPERTY(nolt::CostSettingsFacade* cost READ cost CONSTANT)
    Q_PROPERTY(bool systemSearch READ systemSearch WRITE setSystemSearch NOTIFY systemSearchChanged)
    Q_PROPERTY(QString systemSearchHeading READ systemSearchHeading CONSTANT)
    Q_PROPERTY(QString systemSearchTitle READ systemSearchTitle CONSTANT)
    Q_PROPERTY(QString backupHeading READ backupHeading CONSTANT)
    Q_PROPERTY(QString systemSearchCaption READ systemSearchCaption CONSTANT)
    // The AI & cost tab's sections below the chooser; null without a draft.
    Q_PROPERTY(nolt::AICostAdvancedFacade* aiAdvanced READ aiAdvanced CONSTANT)
    Q_PROPERTY(bool canSave READ canSave CONSTANT)
    Q_PROPERTY(bool saved READ saved NOTIFY saveChanged)
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveChanged)
    Q_PROPERTY(QString saveTitle READ saveTitle CONSTANT)
    Q_PROPERTY(QString savedText READ savedText CONSTANT)
    Q_PROPERTY(QString saveCaption READ saveCaption CONSTANT)
    Q_PROPERTY(QString saveErrorTitle READ saveErrorTitle CONSTANT)
    Q_PROPERTY(bool helpLinks READ helpLinks CONSTANT)
    Q_PROPERTY(bool canSendFeedback READ canSendFeedback CONSTANT)
    Q_PROPERTY(QString feedbackTitle READ feedbackTitle CONSTANT)
    Q_PROPERTY(QString feedbackCaption READ feedbackCaption CONSTANT)
    Q_PROPERTY(QString helpHeading READ helpHeading CONSTANT)
    Q_PROPERTY(QString supportTitle READ supportTitle CONSTANT)
    Q_PROPERTY(QString guideTitle READ guideTitle CONSTANT)
    Q_PROPERTY(QString whereHeading READ whereHeading CONSTANT)
    Q_PROPERTY(QString whereText READ whereText CONSTANT)
    Q_PROPERTY(bool includeMaterials READ includeMaterials WRITE setIncludeMaterials NOTIFY draftChanged)

public:
    struct Faces {
        // Any of them may be null: the sections they hold are then left out.
        UpdateSettingsFacade* updates = nullptr;
        PrivacySettingsFacade* privacy = nullptr;
        ConsentSettingsFacade* consent = nullptr;
        SettingsDraft* draft = nullptr;
        TemplateSettingsFacade* templates = nullptr;
        AISetupFacade* aiSetup = nullptr;
        OllamaSetupFacade* ollamaSetup = nullptr;
        // The setup tab's recording setup page.
        RecordingSetupPageFacade* recordingSetup = nullptr;
        RecordingSettingsFacade* recording = nullptr;
        HelpSettingsFacade* helpRows = nullptr;
        // The spelling helper rows: the recording tab's over the draft's switch, the recording
        // setup page's over the stored one.
        SpellingHelperRowFacade* spellingHelper = nullptr;
        SpellingHelperRowFacade* setupSpellingHelper = nullptr;
        // The storage tab's backup row.
        LibraryBackupFacade* libraryBackup = nullptr;
        // The Assistant tab's sections over the assistants' change requests.
        AssistantSettingsFacade* assistant = nullptr;
        // The Recording tab's switch of live speaker guesses, applied at once.
        LiveSpeakerControlsFacade* liveSpeakers = nullptr;
        // The Calendar tab's call detection switches, applied at once.
        CallDetectionFacade* callDetection = nullptr;
        // The storage tab's disk use, recently deleted audio and storage manager.
        StorageFacade* storage = nullptr;
        // The storage tab's downloaded note-writing models, after its own section.
        PrivateAIModelsFacade* privateModels = nullptr;
        // The privacy tab's audio retention controls, on the draft.
        RetentionSettingsFacade* retention = nullptr;
        // The AI & cost tab's "AI cost" section, on the draft.
        CostSettingsFacade* cost = nullptr;
        // The Calendar tab's "Calendars" section, over the calendar center.
        CalendarsSectionFacade* calendars = nullptr;
        // The Devices tab, over the recorder devices center.
        RecorderDevicesFacade* devices = nullptr;
        // Its encrypted cloud handoff section, over the recorder cloud center.
        RecorderCloudFacade* cloud = nullptr;
        // The desktop search switch of the assistant tab, kept on this computer: read and set at
        // once, outside the draft. The tab is left out without it.
        ShellSettingsRows* shellRows = nullptr;
        // Hands a web address to the desktop's browser; the help tab's links need it.
        Desktop* desktop = nullptr;
        // The "Send Feedback" window, opened in front; the help tab's button needs it.
        FeedbackWindow* feedback = nullptr;
        // Where feedback goes by e-mail, named in the help tab's caption.
        QString supportAddress;
    };

    explicit SettingsFacade(Faces faces, QObject* parent = nullptr);

    QString title() const { return QStringLiteral("Settings"); }
    // The tabs shown, in order ("ai", "privacy", "help"), with their titles and icons.
    QList<SettingsTabValue> tabs() const;
    // The setup tab, or the first tab shown while it is left out.
    QString initialTab() const;
    UpdateSettingsFacade* updates() const { return faces_.updates; }
    PrivacySettingsFacade* privacy() const { return faces_.privacy; }
    ConsentSettingsFacade* consent() const { return faces_.consent; }
    TemplateSettingsFacade* templates() const { return faces_.templates; }
    AISetupFacade* aiSetup() const { return faces_.aiSetup; }
    OllamaSetupFacade* ollamaSetup() const { return faces_.ollamaSetup; }
    RecordingSetupPageFacade* recordingSetup() const { return faces_.recordingSetup; }
    RecordingSettingsFacade* recording() const { return faces_.recording; }
    HelpSettingsFacade* helpRows() const { return faces_.helpRows; }
    SpellingHelperRowFacade* spellingHelper() const { return faces_.spellingHelper; }
    SpellingHelperRowFacade* setupSpellingHelper() const { return faces_.setupSpellingHelper; }
    LibraryBackupFacade* libraryBackup() const { return faces_.libraryBackup; }
    AssistantSettingsFacade* assistant() const { return faces_.assistant; }
    StorageFacade* storage() const { return faces_.storage; }
    PrivateAIModelsFacade* privateModels() const { return faces_.privateModels; }
    CalendarsSectionFacade* calendars() const { return faces_.calendars; }
    RecorderDevicesFacade* devices() const { return faces_.devices; }
    RecorderCloudFacade* cloud() const { return faces_.cloud; }
    LiveSpeakerControlsFacade* liveSpeakers() const { return faces_.liveSpeakers; }
    CallDetectionFacade* callDetection() const { return faces_.callDetection; }
    RetentionSettingsFacade* retention() const { return faces_.retention; }
    CostSettingsFacade* cost() const { return faces_.cost; }
    bool systemSearch() const;
    void setSystemSearch(bool on);
    QString systemSearchHeading() const { return QStringLiteral("Desktop search"); }
    QString backupHeading() const { return QStringLiteral("Backups"); }
    QString systemSearchTitle() const { return QStringLiteral("Show meeting titles and summaries in desktop search"); }
    QString systemSearchCaption() const;
    // Which tabs hold a section, from the faces given.
    SettingsTabs::Contents contents() const;
    AICostAdvancedFacade* aiAdvanced() const { return aiAdvanced_; }
    // When the update wrapper comes or goes.
    void setUpdates(UpdateSettingsFacade* updates);

    bool canSave() const { return faces_.draft != nullptr; }
    bool saved() const;
    QString saveError() const;
    QString saveTitle() const { return QStringLiteral("Save settings"); }
    QString savedText() const { return QStringLiteral("Saved"); }
    QString saveCaption() const;
    QString saveErrorTitle() const { return QStringLiteral("Could not save settings"); }

    // The draft's switch that lets indexed meeting materials into AI note requests.
    bool includeMaterials() const;
    void setIncludeMaterials(bool on);

    // The help tab's "Get help" links ("Troubleshooting", "Nolt Help"), also the Help menu's.
    bool helpLinks() const { return faces_.desktop != nullptr; }
    QString helpHeading() const { return QStringLiteral("Get help"); }
    QString supportTitle() const { return QStringLiteral("Troubleshooting"); }
    QString guideTitle() const { return QStringLiteral("Nolt Help"); }
    // Where the library, the audio and the API keys are kept.
    QString whereHeading() const { return QStringLiteral("Where things are"); }
    QString whereText() const;
    Q_INVOKABLE void openGuide();
    Q_INVOKABLE void openSupport();

    // The help tab's "Send Feedback…" and the caption under the "Get help" buttons.
    bool canSendFeedback() const { return faces_.feedback != nullptr; }
    QString feedbackTitle() const { return QStringLiteral("Send Feedback…"); }
    QString feedbackCaption() const;
    Q_INVOKABLE void sendFeedback();

    // Brings the window up (the Settings command) on the tab it opens on.
    Q_INVOKABLE void open();
    // Brings the window up on the named tab; on the tab it opens on when that one is not shown.
    Q_INVOKABLE void openTab(const QString& name);
    // The window has become visible: the draft reloads from the saved settings.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void save();
    Q_INVOKABLE void dismissSaveError();

signals:
    void changed();
    // `tab`: the tab to show, or empty for the one it opens on.
    void openRequested(const QString& tab);
    void saveChanged();
    void draftChanged();
    void systemSearchChanged();

private:
    QStringList tabNames() const;
    Faces faces_;
    AICostAdvancedFacade* aiAdvanced_ = nullptr;
    Subscriptions subscriptions_;
};

}  // namespace nolt
