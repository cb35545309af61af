// The speaker review window of one meeting: the voice groups at the left, the chosen group's
// header (its name, "Listen to sample", "Save name", "Combine with…"), its passages with their
// match strengths and check boxes, "Move selected to…", and the footer with "Undo speaker
// change" and the outcome of the last change. Shown while App.speakerReview is; Escape or
// Ctrl+W closes it, Ctrl+Z undoes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ApplicationWindow {
    id: reviewWindow
    readonly property SpeakerReviewFacade review: App.speakerReview

    title: "Review speakers"
    width: 900
    height: 620
    minimumWidth: 900
    minimumHeight: 620
    visible: false
    // Opening again after the window was closed shows it again.
    readonly property bool wanted: review.shown
    onWantedChanged: {
        if (wanted) {
            show()
            raise()
            requestActivate()
        } else {
            hide()
        }
    }
    onClosing: review.close()

    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: reviewWindow.review.close()
    }
    Shortcut {
        sequence: "Ctrl+Z"
        enabled: reviewWindow.review.canUndo
        onActivated: reviewWindow.review.undo()
    }

    Label {
        visible: !reviewWindow.review.exists
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: "Meeting unavailable\nThis meeting may have been removed from your library."
    }

    ColumnLayout {
        visible: reviewWindow.review.exists
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        ColumnLayout {
            spacing: 2
            Label {
                text: "Review speakers"
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Label {
                text: reviewWindow.review.meetingTitle
                elide: Text.ElideRight
                Layout.maximumWidth: 700
            }
            Label {
                text: "Listen to a sample, name the voice, then fix any exceptions."
                color: DetailTheme.secondaryText
            }
            Label {
                visible: reviewWindow.review.status !== ""
                text: reviewWindow.review.status
                color: DetailTheme.secondaryText
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10

            SpeakerReviewSidebar {
                Layout.preferredWidth: 235
                Layout.fillHeight: true
            }

            SpeakerReviewGroupPane {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Button {
                text: "\u21B6 Undo speaker change"
                Accessible.name: "Undo speaker change"
                enabled: reviewWindow.review.canUndo
                ToolTip.visible: hovered
                ToolTip.text: "Undo the last change in this window; changes made elsewhere are preserved."
                onClicked: reviewWindow.review.undo()
            }
            Label {
                objectName: "reviewResult"
                text: reviewWindow.review.result
                color: DetailTheme.secondaryText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Label {
            text: "Speaker edits do not rewrite existing notes. Update the note when you\u2019re done if it needs the new names."
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    Dialog {
        id: mergeDialog
        title: "Combine these voice groups?"
        readonly property bool wanted: reviewWindow.review.pendingMerge !== ""
        onWantedChanged: wanted ? open() : close()
        anchors.centerIn: parent
        width: 420
        modal: true
        onRejected: reviewWindow.review.cancelMerge()
        Label {
            text: reviewWindow.review.pendingMerge
            wrapMode: Text.Wrap
            width: 380
        }
        footer: DialogButtonBox {
            standardButtons: Dialog.Cancel
            Button {
                text: "Combine groups"
                onClicked: mergeDialog.accept()
            }
            onRejected: mergeDialog.reject()
        }
        onAccepted: reviewWindow.review.confirmMerge()
    }
}
