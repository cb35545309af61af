// The main window's content: the crash prompt across the top when there is one; below it, until
// the first run is over its view, then the library sidebar
// beside the detail column, which shows the home screen, the people browser or one meeting; the
// window's dialogs and sheets over either, the drop targets of recordings and the import
// progress panel in the bottom-right corner.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Item {
    id: content

    // Above all content, the first-run screen included; no room at all while hidden.
    CrashPromptBanner {
        id: crashBanner
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: crashBanner.visible ? crashBanner.height : 0
        active: App.onboarding.shown
        sourceComponent: FirstRunView {}
    }

    SplitView {
        anchors.fill: parent
        anchors.topMargin: crashBanner.visible ? crashBanner.height : 0
        orientation: Qt.Horizontal
        visible: !App.onboarding.shown

        SidebarColumn {
            objectName: "sidebar"
            SplitView.minimumWidth: 220
            SplitView.preferredWidth: 245
            SplitView.maximumWidth: 300
        }

        ColumnLayout {
            spacing: 0
            SplitView.fillWidth: true

            Item {
                id: detailColumn
                objectName: "detailColumn"
                Layout.fillWidth: true
                Layout.fillHeight: true

                ContinuityHomeView {
                    anchors.fill: parent
                    visible: App.library.destination === "home"
                }

                FirstUseLoader {
                    wanted: App.library.destination === "people"
                    visible: wanted
                    sourceComponent: PeopleView {}
                }

                Loader {
                    id: detail
                    anchors.fill: parent
                    active: App.library.destination === "meeting" && App.library.selectedMeetingID !== ""
                    sourceComponent: MeetingDetailPane { meetingID: App.library.selectedMeetingID }

                    // The meeting shown; a new one (Ctrl+N, a button that went with the view it
                    // was on) takes the keyboard where it was left nowhere.
                    readonly property string shownMeeting: active ? App.library.selectedMeetingID : ""
                    onShownMeetingChanged: if (shownMeeting !== "") afterOpening.restart()
                    Timer {
                        id: afterOpening
                        interval: 0
                        onTriggered: {
                            const focused = detail.Window.activeFocusItem
                            // Left on no control: nothing, a hidden item or a scope of the window.
                            const lost = !focused || !focused.visible || !focused.activeFocusOnTab
                            const first = detail.item ? detail.item.nextItemInFocusChain(true) : null
                            if (lost && first) first.forceActiveFocus(Qt.TabFocusReason)
                        }
                    }
                }

                ColumnLayout {
                    objectName: "noSelection"
                    anchors.centerIn: parent
                    visible: App.library.destination === "meeting" && App.library.selectedMeetingID === ""
                    spacing: 0
                    RowLayout {
                        visible: App.library.recoveryNotice !== ""
                        spacing: 6
                        Layout.margins: 16
                        Layout.maximumWidth: 560
                        SymbolImage { symbol: "externaldrive.badge.exclamationmark"; color: colors.attention; Layout.alignment: Qt.AlignTop }
                        Label {
                            text: App.library.recoveryNotice
                            textFormat: Text.PlainText
                            color: colors.attention
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                    RowLayout {
                        objectName: "noSelectionLoading"
                        visible: App.library.loading
                        spacing: 8
                        Layout.margins: 40
                        BusyIndicator { running: parent.visible }
                        Label { textFormat: Text.PlainText; text: "Loading meetings…"; opacity: 0.7 }
                    }
                    // The invitation to a first meeting waits until the library is read.
                    HomeEmptyState { visible: !App.library.loading; Layout.preferredWidth: 480; Layout.margins: 40 }
                }
            }
        }
    }

    // Recordings dropped anywhere become meetings; on an open meeting, they are added to it.
    ImportDropTarget {
        anchors.fill: parent
        enabled: !App.onboarding.shown

        ImportDropTarget {
            x: detailColumn.parent.x + detailColumn.x
            y: detailColumn.parent.y + detailColumn.y
            width: detailColumn.width
            height: detailColumn.height
            enabled: App.library.destination === "meeting" && App.library.selectedMeetingID !== ""
            meetingID: enabled ? App.library.selectedMeetingID : ""
        }
    }

    ImportProgressPanel {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
    }

    WindowDialogs {
        anchors.fill: parent
        alertArea: detailColumn
    }
    // Each sheet is made when it is first opened (its own state says when), but the reviewed
    // follow-ups: tab buttons made inside the shown window offer a screen reader no press (Qt 6.4).
    ReviewedFollowUpsView {}
    FirstUseLoader { wanted: App.attachmentDetails.open; sourceComponent: AttachmentDetailsSheet {} }
    FirstUseLoader { wanted: App.passageRepair.open; sourceComponent: PassageRepairView {} }
    FirstUseLoader { wanted: App.termNote.open; sourceComponent: MeetingTermNoteView {} }
    FirstUseLoader { wanted: App.claimReview !== null && App.claimReview.open; sourceComponent: ClaimReviewView {} }
    FirstUseLoader { wanted: App.comparison !== null && App.comparison.open; sourceComponent: ComparisonView {} }
    FirstUseLoader { wanted: App.noteRewrite !== null && App.noteRewrite.open; sourceComponent: NoteRewriteView {} }
    FirstUseLoader { wanted: App.meetingQuestions !== null && App.meetingQuestions.open; sourceComponent: MeetingQuestionsView {} }
    FirstUseLoader { wanted: App.storyChapters !== null && App.storyChapters.open; sourceComponent: StoryChaptersView {} }
    FirstUseLoader { wanted: App.onboarding.sheet.open; sourceComponent: RecordingSetupSheet {} }
    FirstUseLoader { wanted: App.ask !== null && App.ask.open; sourceComponent: LibraryAskSheet {} }
    FirstUseLoader { wanted: App.projectHistory.shown; sourceComponent: ProjectHistoryView {} }
    FirstUseLoader { wanted: App.preparation.shown; sourceComponent: MeetingPreparationView {} }
    FirstUseLoader { wanted: App.followUpDraft.shown; sourceComponent: FollowUpDraftView {} }
    FirstUseLoader { wanted: App.granola !== null && App.granola.open; sourceComponent: GranolaImportSheet {} }
    FirstUseLoader { wanted: App.library.recovery !== null && App.library.recovery.shown; sourceComponent: RecordingRecoverySheet {} }

    NoltColors { id: colors }

    Component.onCompleted: App.library.windowShown()
}
