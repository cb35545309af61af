// The notes column of a meeting's detail: the demo tour's card while it runs, the "My notes"
// and "Enhanced" tabs, the toolbar of the chosen note, the formatted AI notes or the editor of
// the chosen note, the meeting's materials and the strip of pinned audio moments.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: workspace
    readonly property MeetingDetailFacade detail: App.meetingDetail
    readonly property notesWorkspaceValue info: workspace.detail.notes
    readonly property bool enhanced: workspace.detail.notesPane === "enhanced"

    objectName: "notesWorkspace"
    spacing: 8

    Loader {
        active: workspace.detail.demoTour !== null && workspace.detail.demoTour.tour
        visible: active
        Layout.fillWidth: true
        sourceComponent: DemoTourCard {}
    }

    // The picker of the two notes.
    SegmentRow {
        objectName: "notesTabs"
        titles: ["My notes", "Enhanced"]
        currentIndex: workspace.enhanced ? 1 : 0
        Accessible.name: "Notes"
        Layout.fillWidth: true
        onChosen: (index) => workspace.detail.notesPane = index === 1 ? "enhanced" : "draft"
    }

    // The AI notes' toolbar.
    RowLayout {
        visible: workspace.info.showsEnhancedToolbar
        spacing: 8
        Layout.fillWidth: true
        Button {
            objectName: "rewriteButton"
            text: "Rewrite…"
            flat: true
            enabled: workspace.info.rewriteEnabled
            ToolTip.visible: hovered
            ToolTip.text: workspace.info.rewriteHelp
            onClicked: workspace.detail.rewrite()
        }
        Label {
            textFormat: Text.PlainText
            objectName: "evidenceSummary"
            text: (workspace.info.summaryComplete ? "\u2714 " : "\u2713 ") + workspace.info.summary
            color: workspace.info.summaryComplete ? DetailTheme.good : DetailTheme.secondaryText
            font.pixelSize: DetailTheme.captionSize
            ToolTip.visible: summaryHover.hovered
            ToolTip.text: workspace.info.summaryHelp
            HoverHandler { id: summaryHover }
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "editButton"
            text: workspace.info.editTitle
            flat: true
            ToolTip.visible: hovered
            ToolTip.text: workspace.info.editHelp
            onClicked: workspace.detail.toggleEditing()
        }
    }

    // The rough notes' toolbar, hint and term notes.
    ColumnLayout {
        visible: workspace.info.showsDraftToolbar
        spacing: 4
        Layout.fillWidth: true
        RowLayout {
            spacing: 8
            Button {
                objectName: "insertOutlineButton"
                text: "Insert outline"
                flat: true
                enabled: workspace.info.insertOutlineEnabled
                onClicked: workspace.detail.insertOutline()
            }
            Button {
                objectName: "addTermNoteButton"
                text: "Add term note"
                flat: true
                onClicked: workspace.detail.addTermNote()
            }
        }
        Label {
            textFormat: Text.PlainText
            text: workspace.info.draftHint
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Repeater {
            model: workspace.info.termRows
            delegate: RowLayout {
                id: term
                required property termRowValue modelData
                readonly property notesWorkspaceValue notes: App.meetingDetail.notes
                spacing: 6
                Label {
                    textFormat: Text.PlainText
                    text: term.modelData.text
                    font.pixelSize: DetailTheme.captionSize
                }
                Button {
                    text: "\u2715"
                    flat: true
                    Accessible.name: "Remove term note"
                    ToolTip.visible: hovered
                    ToolTip.text: term.notes.removeTermHelp
                    onClicked: App.meetingDetail.removeTermNote(term.modelData.termID)
                }
            }
        }
    }

    // The note itself.
    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 120

        EnhancedNoteView {
            anchors.fill: parent
            visible: workspace.info.showsFormattedNotes
            meetingID: workspace.detail.meetingID
        }
        FocusScrollView {
            anchors.fill: parent
            visible: !workspace.info.showsFormattedNotes
            FocusTextArea {
                id: editor
                objectName: "notesEditor"
                Accessible.name: workspace.enhanced ? "Enhanced notes" : "My notes"
                readonly property string stored: workspace.enhanced ? workspace.detail.enhancedNotes
                                                                    : workspace.detail.roughNotes
                text: editor.stored
                placeholderText: workspace.info.placeholder
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                onTextChanged: {
                    if (editor.text !== editor.stored)
                        workspace.detail.setNotesText(editor.text)
                }
            }
        }
    }

    MaterialsBox {
        visible: workspace.info.showsMaterials
        Layout.fillWidth: true
    }

    PinnedMomentsStrip {
        Layout.fillWidth: true
    }
}
