// The privacy tab, top to bottom: "Recording consent"; "Help improve Nolt" with the usage-count
// switch (it acts at once), what it means, the disclosure "View what is shared" (the example
// count as sent, where counts go, the last send) and the link to the privacy policy; then
// "Privacy" with the audio retention controls and the switch for indexed meeting materials in
// AI notes, both on the draft. Texts come from App.settings.privacy.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    property PrivacySettingsFacade privacy: App.settings ? App.settings.privacy : null
    property bool sharedOpen: false

    ColumnLayout {
        width: tab.availableWidth
        spacing: 10

        ConsentSettingsSection {
            Layout.fillWidth: true
            Layout.bottomMargin: 12
        }
        Label {
            textFormat: Text.PlainText
            text: tab.privacy ? tab.privacy.heading : ""
            font.bold: true
            font.pixelSize: 15
            Accessible.role: Accessible.Heading
        }
        Switch {
            text: tab.privacy ? tab.privacy.switchTitle : ""
            checked: tab.privacy !== null && tab.privacy.sharing
            AccessibleClick {}
            Accessible.name: text
            onToggled: tab.privacy.sharing = checked
        }
        Label {
            textFormat: Text.PlainText
            text: tab.privacy ? tab.privacy.explanation : ""
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
        }
        // A disclosure group: closed when the tab opens.
        Button {
            text: (tab.sharedOpen ? "\u25BE " : "\u25B8 ") + (tab.privacy ? tab.privacy.exampleHeading : "")
            flat: true
            leftPadding: 0
            Accessible.name: tab.privacy ? tab.privacy.exampleHeading : ""
            Accessible.role: Accessible.ButtonMenu
            onClicked: tab.sharedOpen = !tab.sharedOpen
        }
        ColumnLayout {
            visible: tab.sharedOpen
            Layout.fillWidth: true
            Layout.leftMargin: 16
            spacing: 6
            TextEdit {
                text: tab.privacy ? tab.privacy.exampleLine : ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font.family: "monospace"
                font.pixelSize: 11
                color: tab.palette.windowText
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
                text: tab.privacy ? tab.privacy.destination : ""
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                opacity: 0.7
            }
            Label {
                textFormat: Text.PlainText
                text: tab.privacy ? tab.privacy.lastSentLine : ""
                visible: text !== ""
                font.pixelSize: 11
                opacity: 0.7
            }
        }
        // A link in looks, a button to the keyboard: Tab reaches it, Space opens the page.
        Button {
            id: link
            text: tab.privacy ? tab.privacy.linkTitle : ""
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
            onClicked: tab.privacy.openPrivacyPage()
        }

        ColumnLayout {
            visible: App.settings !== null && App.settings.canSave
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 6
            Label {
                textFormat: Text.PlainText
                text: tab.privacy ? tab.privacy.materialsHeading : ""
                font.bold: true
                font.pixelSize: 15
                Accessible.role: Accessible.Heading
            }
            Loader {
                active: App.settings !== null && App.settings.retention !== null
                visible: active
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                sourceComponent: RetentionSettingsControls { retention: App.settings.retention }
            }
            Switch {
                text: tab.privacy ? tab.privacy.materialsTitle : ""
                checked: App.settings !== null && App.settings.includeMaterials
                AccessibleClick {}
                Accessible.name: text
                onToggled: App.settings.includeMaterials = checked
            }
            Label {
                textFormat: Text.PlainText
                text: tab.privacy ? tab.privacy.materialsCaption : ""
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                opacity: 0.7
            }
        }
    }
}
