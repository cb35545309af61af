// The help tab: "Get help" with the troubleshooting and help pages, the update section while an
// update wrapper exists, and where things are kept.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    ColumnLayout {
        width: tab.availableWidth
        spacing: 16

        ColumnLayout {
            spacing: 8
            visible: App.settings !== null && App.settings.helpLinks
            Label {
                text: App.settings ? App.settings.helpHeading : ""
                font.bold: true
                font.pixelSize: 15
                Accessible.role: Accessible.Heading
            }
            RowLayout {
                spacing: 8
                Button {
                    text: App.settings ? App.settings.supportTitle : ""
                    Accessible.name: text
                    onClicked: App.settings.openSupport()
                }
                Button {
                    text: App.settings ? App.settings.guideTitle : ""
                    Accessible.name: text
                    onClicked: App.settings.openGuide()
                }
            }
        }

        UpdateSettingsSection {
            Layout.fillWidth: true
            visible: App.settings !== null && App.settings.updates !== null
            updates: App.settings ? App.settings.updates : null
        }

        ColumnLayout {
            spacing: 6
            Layout.fillWidth: true
            Label {
                text: App.settings ? App.settings.whereHeading : ""
                font.bold: true
                font.pixelSize: 15
                Accessible.role: Accessible.Heading
            }
            Label {
                text: App.settings ? App.settings.whereText : ""
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                opacity: 0.7
            }
        }
    }
}
