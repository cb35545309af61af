// The Calendar tab's "Calendars" section: why to connect, one row per connected account (its
// source and chosen count, "Connect again" or "Disconnect", its problem with "Try again", and
// "Choose calendars" with a check box per calendar), the Google and Outlook sign-in buttons and
// the button that connects this computer's calendar folder, the connection under way with
// "Cancel", and the last notice. Disconnecting asks first. Texts come from App.settings.calendars.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    readonly property CalendarsSectionFacade calendars: App.settings ? App.settings.calendars : null
    // Accounts whose "Choose calendars" group is open.
    property var expanded: ({})
    property var confirming: null

    spacing: 10

    SettingsHeading { text: section.calendars ? section.calendars.heading : "" }
    Label {
        textFormat: Text.PlainText
        text: section.calendars ? section.calendars.introduction : ""
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }

    Repeater {
        model: section.calendars ? section.calendars.accounts : []
        // One connected account.
        ColumnLayout {
            id: row

            required property calendarAccountValue modelData
            readonly property bool open: section.expanded[modelData.id] === true

            spacing: 6
            Layout.fillWidth: true
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            Accessible.role: Accessible.Grouping
            Accessible.name: modelData.label

            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                SymbolImage { symbol: "calendar"; size: 18; opacity: 0.7 }
                ColumnLayout {
                    spacing: 1
                    Layout.fillWidth: true
                    Label { textFormat: Text.PlainText; text: row.modelData.label; elide: Text.ElideMiddle; Layout.fillWidth: true }
                    Label { textFormat: Text.PlainText; text: row.modelData.subtitle; font.pixelSize: 11; opacity: 0.7 }
                }
                Button {
                    visible: row.modelData.reconnect
                    text: "Connect again"
                    enabled: !section.calendars.connecting
                    Accessible.name: text
                    onClicked: section.calendars.reconnect(row.modelData.id)
                }
                Button {
                    text: "Disconnect"
                    Accessible.name: text
                    onClicked: {
                        section.confirming = row.modelData
                        confirmDisconnect.open()
                    }
                }
            }

            RowLayout {
                visible: row.modelData.problem !== ""
                spacing: 6
                Layout.fillWidth: true
                SymbolImage { symbol: "exclamationmark.triangle"; color: colors.caution; size: 12; Layout.alignment: Qt.AlignTop }
                Label {
                    textFormat: Text.PlainText
                    text: row.modelData.problem
                    color: colors.caution
                    font.pixelSize: 11
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                }
            }
            RowLayout {
                visible: row.modelData.tryAgain
                spacing: 8
                Layout.fillWidth: true
                Button {
                    text: "Try again"
                    enabled: !section.calendars.refreshing
                    Accessible.name: text
                    onClicked: section.calendars.tryAgain()
                }
                SettingsCaption { text: "Showing events from the last update. Nolt retries on its own." }
            }

            // A disclosure group: closed when the tab opens.
            Button {
                text: (row.open ? "\u25BE " : "\u25B8 ") + "Choose calendars"
                flat: true
                leftPadding: 0
                font.pixelSize: 11
                Accessible.name: "Choose calendars"
                Accessible.role: Accessible.ButtonMenu
                onClicked: {
                    const next = Object.assign({}, section.expanded)
                    next[row.modelData.id] = !row.open
                    section.expanded = next
                }
            }
            ColumnLayout {
                visible: row.open
                spacing: 4
                Layout.fillWidth: true
                Layout.leftMargin: 4
                Repeater {
                    model: row.modelData.calendars
                    CheckBox {
                        id: calendarBox
                        contentItem: PlainControlText { control: calendarBox }
                        required property calendarChoiceValue modelData
                        text: modelData.name
                        checked: modelData.selected
                        Accessible.name: text
                        // The accessibility toggle sets `checked` without a toggled signal.
                        onCheckedChanged: if (checked !== modelData.selected) section.calendars.setCalendar(row.modelData.id, modelData.id, checked)
                    }
                }
                SettingsCaption { text: row.modelData.choiceNote }
            }
        }
    }

    Flow {
        spacing: 8
        Layout.fillWidth: true
        Repeater {
            model: section.calendars ? section.calendars.signInButtons : []
            Button {
                required property signInButtonValue modelData
                text: modelData.title
                enabled: !section.calendars.connecting
                Accessible.name: text
                Accessible.description: modelData.help
                ToolTip.visible: hovered
                ToolTip.text: modelData.help
                onClicked: section.calendars.connectSignIn(modelData.kind)
            }
        }
    }

    Button {
        text: section.calendars ? section.calendars.localConnectTitle : ""
        enabled: section.calendars !== null && section.calendars.localConnectEnabled
        Accessible.name: text
        Accessible.description: section.calendars ? section.calendars.localConnectHelp : ""
        ToolTip.visible: hovered
        ToolTip.text: section.calendars ? section.calendars.localConnectHelp : ""
        onClicked: section.calendars.connectLocal()
    }

    RowLayout {
        visible: section.calendars !== null && section.calendars.connecting
        spacing: 8
        Layout.fillWidth: true
        BusyIndicator { running: parent.visible; implicitWidth: 16; implicitHeight: 16 }
        Label {
            textFormat: Text.PlainText
            text: section.calendars ? section.calendars.connectingText : ""
            font.pixelSize: 11
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
        }
        Button {
            text: "Cancel"
            Accessible.name: text
            onClicked: section.calendars.cancelConnect()
        }
    }

    RowLayout {
        visible: section.calendars !== null && section.calendars.notice !== ""
        spacing: 6
        Layout.fillWidth: true
        SymbolImage { symbol: "info.circle"; color: colors.caution; size: 12; Layout.alignment: Qt.AlignTop }
        Label {
            textFormat: Text.PlainText
            text: section.calendars ? section.calendars.notice : ""
            color: colors.caution
            font.pixelSize: 11
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
        }
    }
    SettingsCaption {
        text: section.calendars && section.calendars.notice === "" ? section.calendars.signInNote : ""
    }

    Sheet {
        id: confirmDisconnect
        title: section.confirming ? section.confirming.disconnectTitle : ""
        modal: true
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: confirmDisconnect.fittedWidth(440)
        onClosed: section.confirming = null

        Label {
            textFormat: Text.PlainText
            width: confirmDisconnect.availableWidth
            text: section.confirming ? section.confirming.disconnectMessage : ""
            wrapMode: Text.WordWrap
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                text: "Cancel"
                Accessible.name: text
                onClicked: confirmDisconnect.close()
            }
            Button {
                text: "Disconnect"
                Accessible.name: text
                onClicked: {
                    section.calendars.disconnect(section.confirming.id)
                    confirmDisconnect.close()
                }
            }
            Item { implicitWidth: 4 }
        }
    }

    NoltColors { id: colors }
}
