// The "Updates" section of the settings: the installed version, the last check and how it went,
// "Check for Updates…", a ready update that waits for Nolt to be idle, and the update switches
// with the rules they follow. Everything comes from App.updates.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    readonly property UpdateSettingsFacade updates: App.updates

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
            Label { text: section.updates ? section.updates.versionLine : "" }
            Label {
                visible: section.updates !== null && section.updates.updatesOn
                text: section.updates ? section.updates.lastCheckLine : ""
                font.pixelSize: 11
                opacity: 0.7
            }
            Label {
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
        visible: section.updates !== null && section.updates.waitingMessage !== ""
        text: "\u2B07 " + (section.updates ? section.updates.waitingMessage : "")
        color: "#1a5fd0"
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }

    Label {
        visible: section.updates !== null && !section.updates.updatesOn
        text: section.updates ? section.updates.offReason : ""
        font.pixelSize: 11
        opacity: 0.7
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }

    // Made only while updates are on: the switches mean nothing otherwise.
    Loader {
        active: section.updates !== null && section.updates.updatesOn
        visible: active
        Layout.fillWidth: true
        sourceComponent: switches
    }

    Component {
        id: switches

        ColumnLayout {
            spacing: 4

            CheckBox {
                text: "Check for updates automatically"
                checked: App.updates.automaticallyChecks
                onToggled: App.updates.automaticallyChecks = checked
            }
            CheckBox {
                text: "Download updates in the background"
                enabled: App.updates.automaticallyChecks
                checked: App.updates.automaticallyDownloads
                onToggled: App.updates.automaticallyDownloads = checked
            }
            CheckBox {
                text: "Get beta updates"
                checked: App.updates.betaUpdates
                onToggled: App.updates.betaUpdates = checked
            }
            Label {
                text: App.updates.explanation
                font.pixelSize: 11
                opacity: 0.7
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
            }
        }
    }
}
