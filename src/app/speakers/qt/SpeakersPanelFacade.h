// The QML face of a meeting's speakers section (App.speakers): Find speakers and its progress,
// the speaker rows with their menus, and the name editor of one speaker at a time. The view
// sets the meeting it shows and the transcript's speaker filter; everything else is worked out
// again (SpeakersPanel) after any change it reads, at most once per turn of the event loop.
// Edits go through the direct speaker actions and come back as the stored meeting's new roster.
//
// Threads: the main thread. Everything in Services must outlive the facade.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "SpeakerRowValue.h"
#include "app/base/Subscriptions.h"
#include "app/speakers/CapitalizedNameTagger.h"
#include "app/speakers/MeetingActionGate.h"
#include "app/speakers/SpeakerFinder.h"
#include "app/speakers/SpeakerNameEditor.h"
#include "app/speakers/SpeakerRosterActions.h"
#include "app/speakers/SpeakersPanel.h"
#include "app/store/MeetingRenderCache.h"

namespace nolt {

class SpeakersPanelFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.speakers.")
    Q_PROPERTY(QString meetingID READ meetingID WRITE setMeetingID NOTIFY changed)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed)
    Q_PROPERTY(bool showsFind READ showsFind NOTIFY changed)
    Q_PROPERTY(QString findTitle READ findTitle NOTIFY changed)
    Q_PROPERTY(QString findHelp READ findHelp NOTIFY changed)
    Q_PROPERTY(bool findEnabled READ findEnabled NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    // -1 while unknown.
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(QString progressMessage READ progressMessage NOTIFY changed)
    Q_PROPERTY(QString cancelHelp READ cancelHelp CONSTANT)
    // Each empty while it does not apply.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString uncertainText READ uncertainText NOTIFY changed)
    Q_PROPERTY(QString uncertainHelp READ uncertainHelp CONSTANT)
    Q_PROPERTY(QString footnote READ footnote NOTIFY changed)
    Q_PROPERTY(bool showsReview READ showsReview NOTIFY changed)
    Q_PROPERTY(QString reviewHelp READ reviewHelp CONSTANT)
    Q_PROPERTY(QList<nolt::SpeakerRowValue> rows READ rows NOTIFY changed)
    // The name editor: open while editingID names a speaker of the roster.
    Q_PROPERTY(QString editingID READ editingID NOTIFY changed)
    Q_PROPERTY(QString editorTitle READ editorTitle NOTIFY changed)
    Q_PROPERTY(QString editorExplanation READ editorExplanation NOTIFY changed)
    Q_PROPERTY(QString editorPlaceholder READ editorPlaceholder NOTIFY changed)
    Q_PROPERTY(QString editorName READ editorName NOTIFY changed)
    Q_PROPERTY(QString editorClearTitle READ editorClearTitle NOTIFY changed)
    // The names found in the meeting for the speaker being named, and where each came from.
    Q_PROPERTY(QList<QString> editorSuggestions READ editorSuggestions NOTIFY changed)
    Q_PROPERTY(QList<QString> editorReasons READ editorReasons NOTIFY changed)

public:
    struct Services {
        MeetingStore& store;
        AppModel& model;
        SpeakerFinder& finder;
        SpeakerRosterActions& actions;
        const MeetingActionGate& gate;
        // The window's: the transcript beside the panel lists the same roster, made once.
        MeetingRenderCache& renderCache;
    };

    explicit SpeakersPanelFacade(Services services, QObject* parent = nullptr);

    QString meetingID() const;
    void setMeetingID(const QString& meetingID);
    QString filter() const;
    void setFilter(const QString& speakerID);
    bool showsFind() const { return panel_.showsFind; }
    QString findTitle() const;
    QString findHelp() const;
    bool findEnabled() const { return panel_.findEnabled; }
    bool running() const { return panel_.running; }
    double fraction() const { return panel_.fraction.value_or(-1); }
    QString progressMessage() const;
    QString cancelHelp() const;
    QString error() const;
    QString uncertainText() const;
    QString uncertainHelp() const;
    QString footnote() const;
    bool showsReview() const { return panel_.showsReview; }
    QString reviewHelp() const;
    QList<SpeakerRowValue> rows() const { return rows_; }
    QString editingID() const;
    QString editorTitle() const;
    QString editorExplanation() const;
    QString editorPlaceholder() const;
    QString editorName() const;
    QString editorClearTitle() const;
    QList<QString> editorSuggestions() const { return suggestions_; }
    QList<QString> editorReasons() const { return reasons_; }

    Q_INVOKABLE void find();
    Q_INVOKABLE void cancel();
    // Opens the name editor of the speaker; closes it for an empty key.
    Q_INVOKABLE void edit(const QString& speakerID);
    Q_INVOKABLE void saveName(const QString& name);
    Q_INVOKABLE void merge(const QString& speakerID, const QString& targetID);
    Q_INVOKABLE void separate(const QString& speakerID);
    Q_INVOKABLE void clearName(const QString& speakerID);
    // A passage's speaker tag: this passage to a speaker, to the speaker with a typed name (a new
    // one when none has it), or back to the automatic speaker.
    Q_INVOKABLE void assignPassage(const QString& passageID, const QString& speakerID);
    Q_INVOKABLE void assignPassageToName(const QString& passageID, const QString& name);
    Q_INVOKABLE void clearPassage(const QString& passageID);
    Q_INVOKABLE QString tagPromptTitle() const;
    Q_INVOKABLE QString tagPromptMessage() const;

signals:
    void changed();

private:
    void schedule();
    void refresh();
    std::optional<SpeakerRoster::Speaker> speaker(const std::string& speakerID) const;

    Services services_;
    std::optional<UUID> meetingID_;
    std::optional<std::string> filter_;
    std::shared_ptr<const SpeakerRoster> roster_;
    SpeakersPanel panel_;
    QList<SpeakerRowValue> rows_;
    std::optional<std::string> editingID_;
    std::optional<SpeakerNameEditor> editor_;
    // Worked out once as the editor opens.
    QList<QString> suggestions_;
    QList<QString> reasons_;
    CapitalizedNameTagger tagger_;
    bool scheduled_ = false;
    Subscriptions subscriptions_;
};

}  // namespace nolt
