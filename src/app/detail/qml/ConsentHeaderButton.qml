// The header's recording-consent menu: the status as a button (orange when someone objected)
// whose menu copies the disclosure ("Copied" for 2 s), sets the status, opens the private note
// editor, marks and replays consent moments and, after its confirmation, removes the other
// participants' audio; "About recording consent" opens the explainer.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Button {
    id: button
    objectName: "consentButton"
    property consentValue consent
    readonly property MeetingDetailFacade detail: App.meetingDetail
    property bool copied: false

    text: (consent.symbol ? consent.symbol + " " : "") + consent.title + " \u25BE"
    flat: true
    font.pixelSize: DetailTheme.captionSize
    palette.buttonText: consent.objected ? DetailTheme.orange : DetailTheme.secondaryText
    Accessible.name: "Recording consent: " + consent.title
    ToolTip.visible: hovered
    ToolTip.text: consent.help
    onClicked: menu.popup(button, 0, button.height)

    ActionMenu {
        id: menu
        objectName: "consentMenu"
        items: button.copied ? button.consent.copiedItems : button.consent.items
        onChosen: (key) => {
            if (key === "editNote") {
                noteField.text = button.consent.noteDraft
                noteDialog.open()
            } else if (key === "removeOthers") {
                removalDialog.open()
            } else if (key === "aboutConsent") {
                info.open()
            } else if (key !== "") {
                button.detail.consentAction(key)
                if (key === "copyDisclosure") {
                    button.copied = true
                    copiedReset.restart()
                }
            }
        }
    }

    ConsentInfoDialog { id: info }

    Timer {
        id: copiedReset
        interval: 2000
        onTriggered: button.copied = false
    }

    Sheet {
        id: noteDialog
        objectName: "consentNoteDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        // Set widths: a wrapped label's implicit width is its unwrapped line, which would draw
        // the dialog the window's whole width.
        width: noteDialog.fittedWidth(420)
        title: button.consent.noteTitle
        standardButtons: Dialog.Save | Dialog.Cancel
        ColumnLayout {
            width: noteDialog.availableWidth
            spacing: 8
            Label {
                text: button.consent.noteMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            TextField {
                id: noteField
                objectName: "consentNoteField"
                placeholderText: button.consent.notePlaceholder
                Accessible.name: button.consent.noteTitle
                Layout.fillWidth: true
                onAccepted: noteDialog.accept()
            }
        }
        onAccepted: button.detail.setConsentNote(noteField.text)
    }

    Sheet {
        id: removalDialog
        objectName: "consentRemovalDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 16
        width: removalDialog.fittedWidth(420)
        title: button.consent.removalTitle
        Label {
            textFormat: Text.PlainText
            text: button.consent.removalMessage
            wrapMode: Text.WordWrap
            width: removalDialog.availableWidth
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "consentRemovalConfirm"
                text: button.consent.removalConfirm
                palette.buttonText: DetailTheme.problem
                Layout.bottomMargin: 12
                onClicked: {
                    removalDialog.close()
                    button.detail.consentAction("removeOthers")
                }
            }
            Button {
                text: "Cancel"
                Layout.rightMargin: 12
                Layout.bottomMargin: 12
                onClicked: removalDialog.close()
            }
        }
    }
}
