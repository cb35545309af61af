// The help tab: "Get help" with "Send Feedback…", the troubleshooting and help pages, where
// feedback goes and the diagnostic logs, the
// update section while an update wrapper exists, the welcome and the demo meeting again, the
// speech engine comparison on the build's samples, and where things are kept.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    readonly property HelpSettingsFacade rows: App.settings ? App.settings.helpRows : null
    property bool transcriptOpen: false

    ColumnLayout {
        width: tab.availableWidth
        spacing: 16

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            visible: App.settings !== null && (App.settings.helpLinks || App.settings.canSendFeedback || tab.rows !== null)
            SettingsHeading { text: App.settings ? App.settings.helpHeading : "" }
            RowLayout {
                spacing: 8
                visible: App.settings !== null && (App.settings.helpLinks || App.settings.canSendFeedback)
                Button {
                    visible: App.settings !== null && App.settings.canSendFeedback
                    text: App.settings ? App.settings.feedbackTitle : ""
                    Accessible.name: text
                    onClicked: App.settings.sendFeedback()
                }
                Button {
                    visible: App.settings !== null && App.settings.helpLinks
                    text: App.settings ? App.settings.supportTitle : ""
                    Accessible.name: text
                    onClicked: App.settings.openSupport()
                }
                Button {
                    visible: App.settings !== null && App.settings.helpLinks
                    text: App.settings ? App.settings.guideTitle : ""
                    Accessible.name: text
                    onClicked: App.settings.openGuide()
                }
            }
            SettingsCaption {
                textFormat: Text.PlainText
                visible: App.settings !== null && App.settings.canSendFeedback
                text: App.settings ? App.settings.feedbackCaption : ""
            }
            Button {
                visible: tab.rows !== null
                text: tab.rows ? tab.rows.logsTitle : ""
                Accessible.name: text
                onClicked: tab.rows.revealLogs()
            }
            SettingsCaption { text: tab.rows ? tab.rows.logsCaption : "" }
        }

        UpdateSettingsSection {
            Layout.fillWidth: true
            visible: App.settings !== null && App.settings.updates !== null
            updates: App.settings ? App.settings.updates : null
        }

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            visible: tab.rows !== null
            SettingsHeading { text: tab.rows ? tab.rows.welcomeHeading : "" }
            RowLayout {
                spacing: 8
                Button {
                    text: tab.rows ? tab.rows.restartWelcomeTitle : ""
                    enabled: tab.rows !== null && tab.rows.canRestartWelcome
                    Accessible.name: text
                    onClicked: tab.rows.restartWelcome()
                }
                Button {
                    text: tab.rows ? tab.rows.demoTitle : ""
                    Accessible.name: text
                    onClicked: tab.rows.openDemo()
                }
            }
            SettingsCaption { text: tab.rows ? tab.rows.demoCaption : "" }
        }

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            visible: tab.rows !== null
            SettingsHeading { text: tab.rows ? tab.rows.compareHeading : "" }
            SettingsPicker {
                Layout.fillWidth: true
                label: tab.rows ? tab.rows.engineLabel : ""
                options: tab.rows ? tab.rows.engines : []
                index: tab.rows ? tab.rows.engineIndex : -1
                onChosen: (at) => tab.rows.engineIndex = at
            }
            SettingsPicker {
                Layout.fillWidth: true
                label: tab.rows ? tab.rows.sampleLabel : ""
                options: tab.rows ? tab.rows.samples : []
                index: tab.rows ? tab.rows.sampleIndex : -1
                onChosen: (at) => tab.rows.sampleIndex = at
            }
            Button {
                text: tab.rows ? tab.rows.runTitle : ""
                enabled: tab.rows !== null && tab.rows.canRun
                Accessible.name: text
                onClicked: tab.rows.run()
            }
            RowLayout {
                spacing: 8
                visible: tab.rows !== null && tab.rows.running
                BusyIndicator {
                    running: parent.visible
                    implicitWidth: 24
                    implicitHeight: 24
                    Accessible.name: tab.rows ? tab.rows.runningText : ""
                }
                Label { textFormat: Text.PlainText; text: tab.rows ? tab.rows.runningText : "" }
            }
            Label {
                textFormat: Text.PlainText
                visible: text.length > 0
                text: tab.rows ? tab.rows.result : ""
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                Accessible.name: text
            }
            // A disclosure group, closed at first.
            Button {
                visible: tab.rows !== null && tab.rows.transcript.length > 0
                text: (tab.transcriptOpen ? "\u25BE " : "\u25B8 ") + (tab.rows ? tab.rows.transcriptTitle : "")
                flat: true
                leftPadding: 0
                Accessible.name: tab.rows ? tab.rows.transcriptTitle : ""
                onClicked: tab.transcriptOpen = !tab.transcriptOpen
            }
            TextEdit {
                visible: tab.transcriptOpen && tab.rows !== null && tab.rows.transcript.length > 0
                text: tab.rows ? tab.rows.transcript : ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.pixelSize: 11
                color: tab.palette.text
                Layout.fillWidth: true
            }
            SettingsCaption { text: tab.rows ? tab.rows.compareCaption : "" }
        }

        ColumnLayout {
            spacing: 6
            Layout.fillWidth: true
            SettingsHeading { text: App.settings ? App.settings.whereHeading : "" }
            SettingsCaption { text: App.settings ? App.settings.whereText : "" }
        }
    }
}
