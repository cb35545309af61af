// The explainer about recording and consent: what the laws may ask, what Nolt helps with, that
// it never records on its own, and the consent web page. "Done" (Return) closes it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: dialog
    objectName: "consentInfoDialog"
    // The consent page's title and its opener; the settings section's.
    property string pageTitle: App.settings && App.settings.consent ? App.settings.consent.pageTitle : ""
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 24
    width: dialog.fittedWidth(480)
    title: "Recording and consent"
    // The sheet names itself in its own heading; the title is what a screen reader reads.
    header: Item { implicitHeight: 0 }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 14
        Label {
            text: "Recording and consent"
            font.bold: true
            font.pixelSize: 17
            Accessible.role: Accessible.Heading
        }
        Label {
            text: "Recording laws vary. Some places require everyone's consent before a conversation is recorded; others require only one person's. The rules can also depend on where each participant is."
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Label { text: "Nolt helps you be open about recording:"; wrapMode: Text.WordWrap; Layout.fillWidth: true }
        ColumnLayout {
            spacing: 6
            Layout.fillWidth: true
            Repeater {
                model: ["Copy a short disclosure to paste into the call chat.",
                        "Note what happened: disclosed, verbal consent, or an objection.",
                        "Mark the moment you asked, so you can replay it later.",
                        "If someone objects, delete their audio and keep your own notes, or discard the whole recording."]
                Label {
                    textFormat: Text.PlainText
                    required property string modelData
                    text: "\u2022 " + modelData
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
        }
        Label {
            text: "Nolt never records on its own and has no hidden recording mode. Your recordings stay on this computer unless you choose a cloud engine or export them."
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Label {
            text: "This is general information, not legal advice. If you're unsure what applies to you, check the rules where you and the other participants are."
            wrapMode: Text.WordWrap
            opacity: 0.7
            Layout.fillWidth: true
        }
        Button {
            id: link
            visible: dialog.pageTitle !== ""
            text: dialog.pageTitle
            flat: true
            leftPadding: 0
            Accessible.role: Accessible.Link
            Accessible.name: text
            contentItem: Label {
                textFormat: Text.PlainText
                text: link.text
                color: "#1a5fd0"
                font.underline: link.hovered || link.visualFocus
            }
            background: null
            onClicked: App.settings.consent.openConsentPage()
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                objectName: "consentInfoDone"
                text: "Done"
                highlighted: true
                focus: true
                Keys.onReturnPressed: dialog.close()
                Keys.onEnterPressed: dialog.close()
                onClicked: dialog.close()
            }
        }
    }
}
