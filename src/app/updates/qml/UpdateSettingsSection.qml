// The "Updates" section of the settings: the installed version, the last check and how it went,
// "Check for Updates…", a ready update that waits for Nolt to be idle, and the update switches
// with the rules they follow. Everything comes from the given face (App.updates by default; the
// Settings window passes its own).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property UpdateSettingsFacade updates: App.updates

    spacing: 10

    Label {
        text: "Updates"
        font.bold: true
        font.pixelSize: 15
        Accessible.role: Accessible.Heading
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        ColumnLayout {
            spacing: 2
            Label { textFormat: Text.PlainText; text: section.updates ? section.updates.versionLine : "" }
            Label {
                textFormat: Text.PlainText
                visible: section.updates !== null && section.updates.updatesOn
                text: section.updates ? section.updates.lastCheckLine : ""
                font.pixelSize: 11
                opacity: 0.7
            }
            Label {
                textFormat: Text.PlainText
                visible: section.updates !== null && section.updates.updatesOn && section.updates.problemLine !== ""
                text: section.updates ? section.updates.problemLine : ""
                font.pixelSize: 11
                opacity: 0.7
            }
        }
        Item { Layout.fillWidth: true }
        Button {
            text: "Check for Updates…"
            enabled: section.updates !== null && section.updates.canCheck
            Accessible.name: text
            onClicked: section.updates.checkForUpdates()
        }
    }

    Label {
        textFormat: Text.PlainText
        visible: section.updates !== null && section.updates.waitingMessage !== ""
        text: "\u2B07 " + (section.updates ? section.updates.waitingMessage : "")
        color: "#1a5fd0"
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }

    Label {
        textFormat: Text.PlainText
        visible: section.updates !== null && !section.updates.updatesOn
        text: section.updates ? section.updates.offReason : ""
        font.pixelSize: 11
        opacity: 0.7
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }

    // Made only while updates are on: the switches mean nothing otherwise. The one-element model
    // hands the face to the switches.
    Repeater {
        model: section.updates !== null && section.updates.updatesOn ? [section.updates] : []

        ColumnLayout {
            id: switches

            required property UpdateSettingsFacade modelData

            Layout.fillWidth: true
            spacing: 4

            CheckBox {
                text: "Check for updates automatically"
                checked: switches.modelData.automaticallyChecks
                AccessibleClick {}
                Accessible.name: text
                onToggled: switches.modelData.automaticallyChecks = checked
            }
            CheckBox {
                text: switches.modelData.downloadsTitle
                enabled: switches.modelData.downloadsEnabled
                checked: switches.modelData.downloadsChecked
                AccessibleClick {}
                Accessible.name: text
                Accessible.description: switches.modelData.downloadsNote
                onToggled: switches.modelData.automaticallyDownloads = checked
            }
            Label {
                textFormat: Text.PlainText
                visible: switches.modelData.downloadsNote !== ""
                text: switches.modelData.downloadsNote
                font.pixelSize: 11
                opacity: 0.7
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
            }
            CheckBox {
                text: "Get beta updates"
                checked: switches.modelData.betaUpdates
                AccessibleClick {}
                Accessible.name: text
                onToggled: switches.modelData.betaUpdates = checked
            }
            Label {
                textFormat: Text.PlainText
                text: switches.modelData.explanation
                font.pixelSize: 11
                opacity: 0.7
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
            }
        }
    }
}
