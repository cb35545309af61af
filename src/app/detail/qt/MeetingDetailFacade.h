// The QML face of a meeting's detail pane (App.meetingDetail): the meeting the pane shows, the
// texts, states and enablings of every part of it as one typed value per part, its lists as keyed
// models, the main window's pane state it shares (notes tab, find text, speaker filter, the
// editing and disclosure flags) and every control's action.
//
// Whatever the pane shows is worked out again after any published change it reads (the store's
// meetings, settings, errors and library activity; the app model's activity; the player; the
// materials being read; the window's pane state), at most once per turn of the event loop:
// changes are gathered and one queued refresh follows. Setting the meeting works it out at
// once. Each part notifies with its own signal, and only when what it shows changed; the
// window's pane state notifies with paneStateChanged() as soon as it changes.
//
// Threads: the main thread. The services must outlive the facade.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <string>

#include "ActionEntry.h"
#include "DemoTourFacade.h"
#include "DetailLayoutValue.h"
#include "DetailListModels.h"
#include "MeetingHeaderValue.h"
#include "MoreMenuValue.h"
#include "NotesWorkspaceValue.h"
#include "StatusBarValue.h"
#include "TranscriptPaneValue.h"
#include "app/base/Subscriptions.h"
#include "app/detail/MeetingDetailActions.h"
#include "app/detail/MeetingDetailPresenter.h"
#include "app/live/qt/LiveTranscriptFacade.h"

namespace nolt {

class MeetingDetailFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingDetail.")
    Q_PROPERTY(QString meetingID READ meetingID WRITE setMeetingID NOTIFY meetingIDChanged)
    // The store holds the meeting.
    Q_PROPERTY(bool exists READ exists NOTIFY existsChanged)
    Q_PROPERTY(nolt::StatusBarValue status READ status NOTIFY statusChanged)
    Q_PROPERTY(nolt::MeetingHeaderValue header READ header NOTIFY headerChanged)
    Q_PROPERTY(QList<nolt::ActionEntry> wideActions READ wideActions NOTIFY actionsChanged)
    Q_PROPERTY(QList<nolt::ActionEntry> compactActions READ compactActions NOTIFY actionsChanged)
    Q_PROPERTY(QList<nolt::ActionEntry> addItems READ addItems NOTIFY actionsChanged)
    Q_PROPERTY(nolt::MoreMenuValue more READ more NOTIFY moreChanged)
    Q_PROPERTY(nolt::DetailLayoutValue layout READ layout NOTIFY layoutChanged)
    Q_PROPERTY(nolt::NotesWorkspaceValue notes READ notes NOTIFY notesChanged)
    Q_PROPERTY(nolt::TranscriptPaneValue transcript READ transcript NOTIFY transcriptChanged)
    Q_PROPERTY(nolt::PassageListModel* passages READ passages CONSTANT)
    Q_PROPERTY(nolt::SavedRecordingListModel* recordings READ recordings CONSTANT)
    Q_PROPERTY(nolt::MaterialListModel* materials READ materials CONSTANT)
    Q_PROPERTY(nolt::PinnedMomentListModel* pinned READ pinned CONSTANT)
    // Null without the first run's record.
    Q_PROPERTY(nolt::DemoTourFacade* demoTour READ demoTour CONSTANT)
    // Null without a live transcript.
    Q_PROPERTY(nolt::LiveTranscriptFacade* live READ live CONSTANT)
    // The main window's pane state.
    Q_PROPERTY(QString notesPane READ notesPane WRITE setNotesPane NOTIFY paneStateChanged)
    Q_PROPERTY(QString transcriptQuery READ transcriptQuery WRITE setTranscriptQuery NOTIFY paneStateChanged)
    // The transcript column shows; the header's transcript button toggles it.
    Q_PROPERTY(bool showTranscript READ showTranscript NOTIFY paneStateChanged)
    Q_PROPERTY(bool showRawTranscript READ showRawTranscript WRITE setShowRawTranscript NOTIFY paneStateChanged)
    Q_PROPERTY(
        bool showRecordingDetails READ showRecordingDetails WRITE setShowRecordingDetails NOTIFY paneStateChanged)
    Q_PROPERTY(bool editingEnhanced READ editingEnhanced WRITE setEditingEnhanced NOTIFY paneStateChanged)
    Q_PROPERTY(QString speakerFilter READ speakerFilter WRITE setSpeakerFilter NOTIFY paneStateChanged)
    Q_PROPERTY(QString highlightedPassageID READ highlightedPassageID NOTIFY paneStateChanged)
    // The stored texts the editors edit: the rough notes, the AI notes, the full transcript.
    Q_PROPERTY(QString roughNotes READ roughNotes NOTIFY textsChanged)
    Q_PROPERTY(QString enhancedNotes READ enhancedNotes NOTIFY textsChanged)
    Q_PROPERTY(QString fullTranscript READ fullTranscript NOTIFY textsChanged)

public:
    MeetingDetailFacade(MeetingDetailServices services, std::string locale, QObject* parent = nullptr);
    ~MeetingDetailFacade() override;

    QString meetingID() const;
    void setMeetingID(const QString& id);
    bool exists() const { return exists_; }
    StatusBarValue status() const { return status_; }
    MeetingHeaderValue header() const { return header_; }
    QList<ActionEntry> wideActions() const { return wideActions_; }
    QList<ActionEntry> compactActions() const { return compactActions_; }
    QList<ActionEntry> addItems() const { return addItems_; }
    MoreMenuValue more() const { return more_; }
    DetailLayoutValue layout() const { return layout_; }
    NotesWorkspaceValue notes() const { return notes_; }
    TranscriptPaneValue transcript() const { return transcript_; }
    PassageListModel* passages() { return &passages_; }
    SavedRecordingListModel* recordings() { return &recordings_; }
    MaterialListModel* materials() { return &materials_; }
    PinnedMomentListModel* pinned() { return &pinned_; }
    DemoTourFacade* demoTour() { return demoTour_.get(); }
    LiveTranscriptFacade* live() { return live_.get(); }
    // A passage's Report issue menu: the problems it can be reported for, in order, keyed by
    // their index, then "export" (the clip export, enabled while its audio is `available`).
    Q_INVOKABLE QList<nolt::ActionEntry> reportItems(bool available) const;

    QString notesPane() const;
    void setNotesPane(const QString& pane);
    QString transcriptQuery() const;
    void setTranscriptQuery(const QString& query);
    bool showRawTranscript() const;
    void setShowRawTranscript(bool show);
    bool showTranscript() const;
    bool showRecordingDetails() const;
    void setShowRecordingDetails(bool show);
    bool editingEnhanced() const;
    void setEditingEnhanced(bool editing);
    QString speakerFilter() const;
    void setSpeakerFilter(const QString& speakerID);
    QString highlightedPassageID() const;
    QString roughNotes() const { return roughNotes_; }
    QString enhancedNotes() const { return enhancedNotes_; }
    QString fullTranscript() const;

    // --- The status bar and the header ---------------------------------------------------------
    Q_INVOKABLE void performPrimary();
    Q_INVOKABLE void pauseOrResume();
    Q_INVOKABLE void checkRecording();
    // A control of the action row or an entry of its Add menu, by its key.
    Q_INVOKABLE void secondary(const QString& key);
    // An entry of the more menu, by its key.
    Q_INVOKABLE void moreAction(const QString& key);
    Q_INVOKABLE void setTitle(const QString& text);
    Q_INVOKABLE void useSuggestion(const QString& suggestion);
    Q_INVOKABLE void dismissSuggestion();
    Q_INVOKABLE void suggestSubject();
    // A built-in preset's raw value or a template's identifier.
    Q_INVOKABLE void selectTemplate(const QString& key);
    // An entry of the header's folder menu, by its key.
    Q_INVOKABLE void chooseFolder(const QString& key);
    // Adds the tags typed in the header's tag field; removes one tag.
    Q_INVOKABLE void commitTags(const QString& draft);
    Q_INVOKABLE void removeTag(const QString& tag);
    // An entry of the consent menu, by its key; the note once its editor saves it.
    Q_INVOKABLE void consentAction(const QString& key);
    Q_INVOKABLE void setConsentNote(const QString& note);
    // A cached calendar event of the recorder line's menu, by its key.
    Q_INVOKABLE void linkCalendarEvent(const QString& key);
    Q_INVOKABLE void retrySave();
    // Opens the place the recording-space warning names (Settings on its Storage tab).
    Q_INVOKABLE void openRecordingSpacePlace();
    Q_INVOKABLE void dismissRecoveryNotice();

    // --- The notes column ----------------------------------------------------------------------
    // The text of the note the notes tab shows, as typed.
    Q_INVOKABLE void setNotesText(const QString& text);
    Q_INVOKABLE void insertOutline();
    Q_INVOKABLE void addTermNote();
    Q_INVOKABLE void removeTermNote(const QString& termNoteID);
    Q_INVOKABLE void rewrite();
    Q_INVOKABLE void toggleEditing();
    Q_INVOKABLE void playPinned(const QString& passageID);
    Q_INVOKABLE void unpin(const QString& passageID);
    Q_INVOKABLE void removeMarker(const QString& markerID);
    Q_INVOKABLE void openMaterial(const QString& materialID);
    Q_INVOKABLE void editMaterial(const QString& materialID);
    Q_INVOKABLE void indexMaterial(const QString& materialID);
    Q_INVOKABLE void removeMaterial(const QString& materialID);
    Q_INVOKABLE void listen(const QString& materialID);

    // --- The statements of the AI notes (for the enhanced note view) --------------------------
    Q_INVOKABLE void chooseAnother(const QString& claimKey);
    Q_INVOKABLE void showSource(const QString& passageID);
    Q_INVOKABLE void removeConfirmation(const QString& claimKey);
    Q_INVOKABLE void exportClip(const QString& passageID);

    // --- The transcript column -----------------------------------------------------------------
    Q_INVOKABLE void toggleTranscript();
    Q_INVOKABLE void toggleRawTranscript();
    Q_INVOKABLE void setTranscriptText(const QString& text);
    Q_INVOKABLE void setOtherDevice(bool otherDevice);
    Q_INVOKABLE void setRememberChoice(bool remember);
    // An entry of the transcript's language menu, by its index in `transcript.languages`.
    Q_INVOKABLE void setTranscriptionLanguage(int index);
    Q_INVOKABLE void showAllSpeakers();
    Q_INVOKABLE void cancelLinking();
    Q_INVOKABLE void playRecording(const QString& artifactID);
    Q_INVOKABLE void retryPart(const QString& artifactID);
    Q_INVOKABLE void play(const QString& passageID);
    Q_INVOKABLE void useSpelling(const QString& passageID);
    Q_INVOKABLE void repair(const QString& passageID);
    // `problem`: an index of reportItems().
    Q_INVOKABLE void report(int problem, const QString& passageID);
    Q_INVOKABLE void pin(const QString& passageID);
    Q_INVOKABLE void confirm(const QString& passageID);

    // Works out what the pane shows now (the queued refresh does it after changes).
    void refresh();

signals:
    void meetingIDChanged();
    void existsChanged();
    void statusChanged();
    void headerChanged();
    void actionsChanged();
    void moreChanged();
    void layoutChanged();
    void notesChanged();
    void transcriptChanged();
    void paneStateChanged();
    void textsChanged();
    // After every refresh.
    void refreshed();

private:
    void scheduleRefresh();
    void subscribe();
    // Runs `action` with the shown meeting's identifier, when one is set.
    template <class Action>
    void withMeeting(Action&& action);
    void show(const MeetingDetailPresenter::View& view);

    MeetingDetailServices services_;
    DateFormatter dates_;
    DateFormatter times_;
    MeetingDetailActions actions_;
    MeetingDetailPresenter presenter_;
    std::optional<UUID> meetingID_;
    std::optional<MeetingDetailPresenter::View> view_;
    // The AI notes last shown, to notice their change.
    std::optional<std::string> shownNotes_;
    std::shared_ptr<const PassageList> shownPassages_;
    bool refreshQueued_ = false;
    bool exists_ = false;

    StatusBarValue status_;
    MeetingHeaderValue header_;
    QList<ActionEntry> wideActions_;
    QList<ActionEntry> compactActions_;
    QList<ActionEntry> addItems_;
    MoreMenuValue more_;
    DetailLayoutValue layout_;
    NotesWorkspaceValue notes_;
    TranscriptPaneValue transcript_;
    QString roughNotes_;
    QString enhancedNotes_;
    // Built while the full text shows; behind the passages only once read, so that the text of a
    // long transcript is not rebuilt at every refresh nobody reads it at.
    mutable std::optional<QString> fullTranscript_;
    PassageListModel passages_;
    SavedRecordingListModel recordings_;
    MaterialListModel materials_;
    PinnedMomentListModel pinned_;
    std::unique_ptr<DemoTourFacade> demoTour_;
    std::unique_ptr<LiveTranscriptFacade> live_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
