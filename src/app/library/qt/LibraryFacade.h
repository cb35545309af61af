// The main window's QML face (App.library): the destination and the sidebar (search, the
// library list, the folders section, the tag filter, the library tools), the folder prompt and
// confirmations, the delete and move-to-Trash confirmations, the window alert and the sheet
// that is up, with the commands the views call. Texts, enabling and order come from the
// presenters (MainWindow, LibraryList, FoldersSection, FolderPrompts, FolderMenus). Every
// scalar property changes with changed(); the lists change row by row.
//
// Threads: the main thread. The window must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/guards/qt/RecordingRecoveryFacade.h"
#include "app/library/FolderPrompts.h"
#include "app/library/MainWindow.h"
#include "app/library/WindowSheet.h"
#include "app/library/qt/EnhancedNoteFacade.h"
#include "app/library/qt/LibraryListModels.h"

namespace nolt {

class LibraryFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.library.")
    // "home", "people" or "meeting".
    Q_PROPERTY(QString destination READ destination NOTIFY listChanged)
    Q_PROPERTY(QString selectedMeetingID READ selectedMeetingID NOTIFY listChanged)
    // The row the list shows selected: the selected meeting on the meeting destination.
    Q_PROPERTY(QString listSelection READ listSelection NOTIFY listChanged FINAL)
    Q_PROPERTY(bool newMeetingEnabled READ newMeetingEnabled NOTIFY gateChanged)
    Q_PROPERTY(bool actionBlocked READ actionBlocked NOTIFY gateChanged)
    Q_PROPERTY(QString recoveryNotice READ recoveryNotice NOTIFY listChanged)
    // Every notice of reading the library, each naming its meeting and file.
    Q_PROPERTY(QStringList recoveryNotices READ recoveryNotices NOTIFY listChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY listChanged)
    Q_PROPERTY(QString searchPrompt READ searchPrompt CONSTANT)
    Q_PROPERTY(nolt::LibraryRowListModel* rows READ rows CONSTANT FINAL)
    // The recording recovery window; null where the window has none.
    Q_PROPERTY(nolt::RecordingRecoveryFacade* recovery READ recovery CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    // The library is still being read: the folders show no count yet.
    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    Q_PROPERTY(bool noMatches READ noMatches NOTIFY listChanged)
    // Empty when the ask row is hidden.
    Q_PROPERTY(QString askTitle READ askTitle NOTIFY listChanged)
    Q_PROPERTY(nolt::MenuItemListModel* tools READ tools CONSTANT)
    Q_PROPERTY(nolt::FolderRowListModel* folders READ folders CONSTANT)
    Q_PROPERTY(QString newFolderHelp READ newFolderHelp NOTIFY foldersChanged)
    Q_PROPERTY(bool tagMenuShown READ tagMenuShown NOTIFY foldersChanged)
    Q_PROPERTY(bool tagsChosen READ tagsChosen NOTIFY foldersChanged)
    Q_PROPERTY(QString tagMenuLabel READ tagMenuLabel NOTIFY foldersChanged)
    Q_PROPERTY(QString tagMenuAccessibleName READ tagMenuAccessibleName NOTIFY foldersChanged)
    Q_PROPERTY(nolt::MenuItemListModel* tagItems READ tagItems CONSTANT)
    // The "Move to folder" submenu of the meeting last asked for with prepareMoveMenu().
    Q_PROPERTY(nolt::MenuItemListModel* moveItems READ moveItems CONSTANT)
    // The folder prompt and the delete-folder confirmation.
    Q_PROPERTY(bool folderPromptOpen READ folderPromptOpen NOTIFY promptsChanged)
    Q_PROPERTY(QString folderPromptTitle READ folderPromptTitle NOTIFY promptsChanged)
    Q_PROPERTY(QString folderPromptCommit READ folderPromptCommit NOTIFY promptsChanged)
    Q_PROPERTY(QString folderName READ folderName WRITE setFolderName NOTIFY promptsChanged)
    Q_PROPERTY(bool folderDeleteOpen READ folderDeleteOpen NOTIFY promptsChanged)
    Q_PROPERTY(QString folderDeleteTitle READ folderDeleteTitle NOTIFY promptsChanged)
    Q_PROPERTY(QString folderDeleteMessage READ folderDeleteMessage NOTIFY promptsChanged)
    // The meeting and material confirmations, the alert and the sheet.
    Q_PROPERTY(bool deleteOpen READ deleteOpen NOTIFY promptsChanged)
    Q_PROPERTY(bool attachmentRemovalOpen READ attachmentRemovalOpen NOTIFY promptsChanged)
    Q_PROPERTY(QString attachmentRemovalName READ attachmentRemovalName NOTIFY promptsChanged)
    Q_PROPERTY(QString alert READ alert NOTIFY promptsChanged)
    // Empty while no sheet is up.
    Q_PROPERTY(QString sheet READ sheet NOTIFY promptsChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY promptsChanged)
    Q_PROPERTY(QString sheetUnavailableText READ sheetUnavailableText CONSTANT)
    // The crash prompt: empty title while it is hidden.
    Q_PROPERTY(QString crashTitle READ crashTitle NOTIFY crashChanged)
    Q_PROPERTY(QString crashExplanation READ crashExplanation NOTIFY crashChanged)
    Q_PROPERTY(bool crashOffersReport READ crashOffersReport NOTIFY crashChanged)

public:
    explicit LibraryFacade(MainWindow& window, QObject* parent = nullptr);

    QString destination() const;
    QString selectedMeetingID() const;
    QString listSelection() const;
    bool newMeetingEnabled() const { return window_.newMeetingEnabled(); }
    bool actionBlocked() const { return window_.actionBlocked(); }
    QString recoveryNotice() const;
    QStringList recoveryNotices() const;
    QString search() const;
    void setSearch(const QString& text);
    QString searchPrompt() const;
    LibraryRowListModel* rows() { return &rows_; }
    RecordingRecoveryFacade* recovery() const { return recovery_; }
    // Set once, before the views read it.
    void setRecovery(RecordingRecoveryFacade* recovery) { recovery_ = recovery; }
    QString emptyText() const;
    bool loading() const { return window_.store().loading().get(); }
    bool noMatches() const;
    QString askTitle() const;
    MenuItemListModel* tools() { return &tools_; }
    FolderRowListModel* folders() { return &folders_; }
    QString newFolderHelp() const;
    bool tagMenuShown() const;
    bool tagsChosen() const;
    QString tagMenuLabel() const;
    QString tagMenuAccessibleName() const;
    MenuItemListModel* tagItems() { return &tagItems_; }
    MenuItemListModel* moveItems() { return &moveItems_; }
    bool folderPromptOpen() const;
    QString folderPromptTitle() const;
    QString folderPromptCommit() const;
    QString folderName() const;
    void setFolderName(const QString& name);
    bool folderDeleteOpen() const;
    QString folderDeleteTitle() const;
    QString folderDeleteMessage() const;
    bool deleteOpen() const;
    bool attachmentRemovalOpen() const;
    QString attachmentRemovalName() const;
    QString alert() const;
    QString sheet() const;
    QString sheetTitle() const;
    QString sheetUnavailableText() const;
    QString crashTitle() const;
    QString crashExplanation() const;
    bool crashOffersReport() const;

    // The window. The app becoming active again reaches the window by itself.
    Q_INVOKABLE void windowShown() { window_.windowShown(); }
    Q_INVOKABLE void applicationActivated() { window_.applicationActivated(); }
    Q_INVOKABLE void showHome();
    Q_INVOKABLE void showPeople();
    Q_INVOKABLE void openMeeting(const QString& meetingID);
    // The meeting of the list's row `index` (Return on the list's current row).
    Q_INVOKABLE void openRow(int index);
    Q_INVOKABLE void newMeeting() { window_.newMeeting(); }
    Q_INVOKABLE void openRecordingRecovery();
    Q_INVOKABLE void openReviewedFollowUps();
    Q_INVOKABLE void openLibraryAsk();
    Q_INVOKABLE void askAboutSearch() { window_.askAboutSearch(); }
    // An item of the "Library tools" menu, by its identifier.
    Q_INVOKABLE void runTool(const QString& itemID);

    // The folders section.
    Q_INVOKABLE void selectFolder(const QString& filter);
    // Files the meetings named by the dropped texts into the row's folder; false when none is a
    // meeting identifier (the drop is refused).
    Q_INVOKABLE bool dropOnFolder(const QString& filter, const QStringList& texts);
    Q_INVOKABLE void toggleTag(const QString& tag);
    Q_INVOKABLE void clearTags();
    Q_INVOKABLE void prepareMoveMenu(const QString& meetingID);
    // A folder identifier, or empty for unfiled.
    Q_INVOKABLE void moveMeeting(const QString& meetingID, const QString& folderID);
    // "New folder…"; with a meeting, that meeting is filed into the new folder.
    Q_INVOKABLE void openNewFolder(const QString& meetingID = QString());
    Q_INVOKABLE void openRenameFolder(const QString& folderID);
    Q_INVOKABLE void openDeleteFolder(const QString& folderID);
    Q_INVOKABLE void commitFolderPrompt() { prompts_.commit(); }
    Q_INVOKABLE void cancelFolderPrompt() { prompts_.cancel(); }
    Q_INVOKABLE void confirmDeleteFolder() { prompts_.confirmDelete(); }
    Q_INVOKABLE void cancelDeleteFolder() { prompts_.cancelDelete(); }

    // Confirmations, the alert, the sheet.
    Q_INVOKABLE void requestDelete(const QString& meetingID);
    Q_INVOKABLE void confirmDelete() { window_.confirmDelete(); }
    Q_INVOKABLE void dismissDelete() { window_.dismissDelete(); }
    Q_INVOKABLE void confirmAttachmentRemoval() { window_.confirmAttachmentRemoval(); }
    Q_INVOKABLE void dismissAttachmentRemoval() { window_.dismissAttachmentRemoval(); }
    Q_INVOKABLE void dismissAlert() { window_.dismissAlert(); }
    Q_INVOKABLE void dismissSheet();
    Q_INVOKABLE void sendCrashReport();
    Q_INVOKABLE void putOffCrashReport();
    // The crash prompt came into view.
    Q_INVOKABLE void crashPromptShown();

    // A new enhanced note view's face, owned by the view that asks.
    Q_INVOKABLE nolt::EnhancedNoteFacade* createNoteView();

signals:
    // One signal for each part of the window, so a change redraws only what reads that part.
    void listChanged();
    void gateChanged();
    void foldersChanged();
    void promptsChanged();
    void crashChanged();

private:
    RecordingRecoveryFacade* recovery_ = nullptr;
    // The sheet that the window's stand-in shows: the one up, unless it has a view of its own.
    std::optional<WindowSheet> standInSheet() const;
    void refreshRows();
    void refreshFolders();
    void refreshTools();
    // The parts of the window a change may touch; `notify` emits each one's signal.
    enum Part : unsigned { listPart = 1, gatePart = 2, foldersPart = 4, promptsPart = 8, crashPart = 16 };
    void notify(unsigned parts);

    MainWindow& window_;
    FolderPrompts prompts_;
    LibraryRowTexts texts_;
    LibraryRowListModel rows_;
    MenuItemListModel tools_;
    FolderRowListModel folders_;
    MenuItemListModel tagItems_;
    bool tagMenuShown_ = false;
    MenuItemListModel moveItems_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
