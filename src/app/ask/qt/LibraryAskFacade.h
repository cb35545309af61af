// The ask window's face (App.ask): the question, filters and saved questions, the instant
// results, the written-answer card with its sources, the footer, and the saved actions editor
// (editor). Texts and enabling come from the ask model and its text rules; the answer's text
// is escaped here and its only links are the citations made from the parsed answer.
//
// Threads: the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/ask/AnswerPlayback.h"
#include "app/ask/LibraryAskModel.h"
#include "app/ask/LibraryAskSource.h"
#include "app/ask/SavedActionsEditor.h"
#include "app/ask/qt/AskChoiceListModel.h"
#include "app/ask/qt/AskRowListModel.h"
#include "app/ask/qt/SavedActionsFacade.h"
#include "app/base/Subscriptions.h"

namespace nolt {

class MeetingStore;

class LibraryAskFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.ask.")
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(bool pinVisible READ pinVisible NOTIFY changed)
    Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
    Q_PROPERTY(QString pinLabel READ pinLabel NOTIFY changed)
    Q_PROPERTY(QString pinHelp READ pinHelp NOTIFY changed)
    Q_PROPERTY(bool workStarts READ workStarts NOTIFY changed)
    Q_PROPERTY(bool canSaveAsAction READ canSaveAsAction NOTIFY changed)
    Q_PROPERTY(QString actionCaption READ actionCaption NOTIFY changed)
    Q_PROPERTY(nolt::AskChoiceListModel* actions READ actions CONSTANT)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY changed)
    Q_PROPERTY(QString templateLabel READ templateLabel NOTIFY changed)
    Q_PROPERTY(nolt::AskChoiceListModel* templates READ templates CONSTANT)
    Q_PROPERTY(QString speakerLabel READ speakerLabel NOTIFY changed)
    Q_PROPERTY(QString speakerHelp READ speakerHelp NOTIFY changed)
    Q_PROPERTY(bool speakerEnabled READ speakerEnabled NOTIFY changed)
    Q_PROPERTY(QStringList speakerNames READ speakerNames NOTIFY changed)
    Q_PROPERTY(bool confirmedOnly READ confirmedOnly WRITE setConfirmedOnly NOTIFY changed)
    Q_PROPERTY(bool filtersEmpty READ filtersEmpty NOTIFY changed)
    Q_PROPERTY(nolt::AskChoiceListModel* savedQuestions READ savedQuestions CONSTANT)
    // "examples", "error", "empty", "results" or "none".
    Q_PROPERTY(QString resultsMode READ resultsMode NOTIFY changed)
    Q_PROPERTY(QString instantError READ instantError NOTIFY changed)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY changed)
    Q_PROPERTY(QString hiddenNote READ hiddenNote NOTIFY changed)
    Q_PROPERTY(QStringList examples READ examples CONSTANT)
    Q_PROPERTY(nolt::AskRowListModel* results READ results CONSTANT)
    // "idle", "gathering", "confirming", "writing", "answered", "nothingToSend", "failed".
    Q_PROPERTY(QString writtenState READ writtenState NOTIFY changed)
    Q_PROPERTY(QString writtenMessage READ writtenMessage NOTIFY changed)
    Q_PROPERTY(QString dontAskAgainLabel READ dontAskAgainLabel NOTIFY changed)
    Q_PROPERTY(QString supportText READ supportText NOTIFY changed)
    Q_PROPERTY(QString supportSymbol READ supportSymbol NOTIFY changed)
    Q_PROPERTY(QString supportTone READ supportTone NOTIFY changed)
    // The answer as rich text: the writer's Markdown formatted, its words escaped, citations as links.
    Q_PROPERTY(QString answerText READ answerText NOTIFY changed)
    Q_PROPERTY(QString ignoredCitations READ ignoredCitations NOTIFY changed)
    Q_PROPERTY(bool sourcesShown READ sourcesShown NOTIFY changed)
    Q_PROPERTY(QString sourcesLabel READ sourcesLabel NOTIFY changed)
    Q_PROPERTY(QString sentLine READ sentLine NOTIFY changed)
    Q_PROPERTY(nolt::AskRowListModel* sources READ sources CONSTANT)
    Q_PROPERTY(QString writerLine READ writerLine NOTIFY changed)
    Q_PROPERTY(QString materialsLine READ materialsLine NOTIFY changed)
    Q_PROPERTY(bool canWrite READ canWrite NOTIFY changed)
    Q_PROPERTY(nolt::SavedActionsFacade* editor READ editor CONSTANT)

public:
    struct Sources {
        // Asked on the window's first opening, which makes the model.
        LibraryAskSource& model;
        SavedActionsEditor& editor;
        MeetingStore& store;
        Published<bool>& showing;
        // What the library search field asked, taken as the question when the window opens.
        Published<std::string>& askedFromSearch;
        // Tells when the saved-audio player changes, so the play buttons follow it.
        AnswerPlayback& playback;
    };

    LibraryAskFacade(Sources sources, QObject* parent = nullptr);
    ~LibraryAskFacade() override;

    bool open() const { return sources_.showing.get(); }
    QString question() const;
    void setQuestion(const QString& text);
    bool searching() const;
    bool pinVisible() const;
    bool pinned() const;
    QString pinLabel() const;
    QString pinHelp() const;
    bool workStarts() const;
    bool canSaveAsAction() const;
    QString actionCaption() const;
    AskChoiceListModel* actions() { return &actions_; }
    QString dateLabel() const;
    QString templateLabel() const;
    AskChoiceListModel* templates() { return &templates_; }
    QString speakerLabel() const;
    QString speakerHelp() const;
    bool speakerEnabled() const;
    QStringList speakerNames() const { return speakerNames_; }
    bool confirmedOnly() const;
    void setConfirmedOnly(bool on);
    bool filtersEmpty() const;
    AskChoiceListModel* savedQuestions() { return &savedQuestions_; }
    QString resultsMode() const;
    QString instantError() const;
    QString emptyDescription() const;
    QString hiddenNote() const;
    QStringList examples() const;
    AskRowListModel* results() { return &results_; }
    QString writtenState() const;
    QString writtenMessage() const;
    QString dontAskAgainLabel() const;
    QString supportText() const;
    QString supportSymbol() const;
    QString supportTone() const;
    QString answerText() const;
    QString ignoredCitations() const;
    bool sourcesShown() const;
    QString sourcesLabel() const;
    QString sentLine() const;
    AskRowListModel* sources() { return &sourceRows_; }
    QString writerLine() const;
    QString materialsLine() const;
    bool canWrite() const;
    SavedActionsFacade* editor() { return editorFacade_.get(); }

    Q_INVOKABLE void shown();
    Q_INVOKABLE void close();
    Q_INVOKABLE void search();
    Q_INVOKABLE void useExample(const QString& text) { setQuestion(text); }
    Q_INVOKABLE void togglePin();
    Q_INVOKABLE void runAction(const QString& id);
    Q_INVOKABLE void runSavedQuestion(const QString& id);
    Q_INVOKABLE void unpinSaved(const QString& id);
    Q_INVOKABLE void manageActions();
    // 0 for any time; 7, 30, 90 or 365 days up to today.
    Q_INVOKABLE void chooseDays(int days);
    Q_INVOKABLE void toggleTemplate(const QString& rawValue);
    Q_INVOKABLE void clearTemplates();
    // Empty for anyone.
    Q_INVOKABLE void chooseSpeaker(const QString& name);
    Q_INVOKABLE void clearFilters();
    Q_INVOKABLE void requestWrittenAnswer();
    Q_INVOKABLE void cancelConfirmation();
    Q_INVOKABLE void send(bool dontAskAgain);
    Q_INVOKABLE void clearWrittenAnswer();
    Q_INVOKABLE void tryAgain() { requestWrittenAnswer(); }
    // A citation link "nolt-ask-source://N"; anything else is dropped.
    Q_INVOKABLE void openLink(const QString& link);
    Q_INVOKABLE void play(const QString& rowID);
    Q_INVOKABLE void openRow(const QString& rowID);

signals:
    void openChanged();
    void changed();

private:
    LibraryAskModel& model() const;
    void attach();
    void refresh();
    void readSpeakers();
    const AskRow* rowOf(const QString& id) const;

    Sources sources_;
    mutable LibraryAskModel* model_ = nullptr;
    AskChoiceListModel actions_;
    AskChoiceListModel templates_;
    AskChoiceListModel savedQuestions_;
    AskRowListModel results_;
    AskRowListModel sourceRows_;
    QStringList speakerNames_;
    std::unique_ptr<SavedActionsFacade> editorFacade_;
    Subscriptions subscriptions_;
    Subscriptions modelSubscriptions_;
};

}  // namespace nolt
