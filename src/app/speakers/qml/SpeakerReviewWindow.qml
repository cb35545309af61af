// The speaker review window of one meeting: the header with "Find speakers" (or "Find again"),
// its progress and error, and "Separate microphone voices"; the voice groups at the left; the
// chosen group's header, passages and selection actions; and the footer with a failed save's
// "Retry save", "Undo speaker change", the outcome of the last change and the player that
// "Listen" and "Listen to sample" start. Escape or Ctrl+W closes it, Ctrl+Z undoes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

FittedWindow {
    id: reviewWindow
    property SpeakerReviewFacade review

    title: "Review speakers"
    wantedWidth: 980
    wantedHeight: 740
    leastWidth: 900
    leastHeight: 620
    visible: false
    Component.onCompleted: {
        if (review === null) return
        show()
        raise()
        requestActivate()
    }
    onClosing: if (review) review.close()

    Connections {
        target: reviewWindow.review
        function onRaiseRequested() {
            reviewWindow.show()
            reviewWindow.raise()
            reviewWindow.requestActivate()
        }
    }
    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: reviewWindow.close()
    }
    AppShortcuts {}
    Shortcut {
        sequence: "Ctrl+Z"
        enabled: (reviewWindow.review?.canUndo ?? false)
        onActivated: reviewWindow.review.undo()
    }

    Label {
        visible: !(reviewWindow.review?.exists ?? false)
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: "Meeting unavailable\nThis meeting may have been removed from your library."
    }

    ColumnLayout {
        visible: (reviewWindow.review?.exists ?? false)
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        SpeakerReviewHeader {
            review: reviewWindow.review
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10

            SpeakerReviewSidebar {
                review: reviewWindow.review
                Layout.preferredWidth: 235
                Layout.fillHeight: true
            }

            SpeakerReviewGroupPane {
                review: reviewWindow.review
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        SpeakerReviewFooter {
            review: reviewWindow.review
            Layout.fillWidth: true
        }
    }

    Sheet {
        id: mergeDialog
        title: "Combine these voice groups?"
        readonly property bool wanted: (reviewWindow.review?.pendingMerge ?? "") !== ""
        onWantedChanged: wanted ? open() : close()
        anchors.centerIn: parent
        width: mergeDialog.fittedWidth(420)
        modal: true
        onRejected: reviewWindow.review.cancelMerge()
        Label {
            textFormat: Text.PlainText
            text: (reviewWindow.review?.pendingMerge ?? "")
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

    Sheet {
        id: namePrompt
        title: "Name the selected passages"
        readonly property bool wanted: (reviewWindow.review?.pendingName ?? false)
        onWantedChanged: {
            if (wanted) {
                passageName.text = ""
                open()
                passageName.forceActiveFocus()
            } else {
                close()
            }
        }
        modal: true
        anchors.centerIn: parent
        width: namePrompt.fittedWidth(400)
        onRejected: reviewWindow.review.cancelName()
        ColumnLayout {
            width: parent.width
            Label {
                text: "Only the selected passages move. Use a different name to separate a misidentified passage."
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            TextField {
                id: passageName
                placeholderText: "Speaker name"
                Accessible.name: placeholderText
                Layout.fillWidth: true
                onAccepted: if (text.trim() !== "") namePrompt.accept()
            }
        }
        footer: DialogButtonBox {
            standardButtons: Dialog.Cancel
            Button {
                text: "Assign name"
                enabled: passageName.text.trim() !== ""
                onClicked: namePrompt.accept()
            }
            onRejected: namePrompt.reject()
        }
        onAccepted: reviewWindow.review.assignPendingName(passageName.text)
    }
}
