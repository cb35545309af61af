// The home screen: ways to begin, the recording in progress, the store's notice, unfinished
// work, the continuity entry points, and the recent conversations (the library's loading state
// while it is read) or the setup prompt.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

FocusScrollView {
    id: home

    contentWidth: availableWidth

    ColumnLayout {
        width: Math.min(home.availableWidth - 56, 960)
        x: 28
        y: 28
        spacing: 24

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            Label {
                text: "Your conversations, connected."
                font.pixelSize: 28
                font.bold: true
                Accessible.role: Accessible.Heading
            }
            Label {
                text: "Start a note, prepare for the next conversation, or pick up unfinished work."
                font.pixelSize: 17
                opacity: 0.7
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Flow {
                spacing: 8
                Layout.topMargin: 8
                Layout.fillWidth: true
                SymbolButton {
                    objectName: "homeNewMeeting"
                    text: "New Meeting"
                    symbol: "plus"
                    highlighted: true
                    enabled: App.home.commandsEnabled
                    onClicked: App.home.newMeeting()
                }
                SymbolButton {
                    objectName: "homeImport"
                    text: "Import recording…"
                    symbol: "waveform"
                    enabled: App.home.commandsEnabled
                    onClicked: App.home.importRecording()
                }
            }
        }

        Frame {
            visible: App.home.recordingBanner !== ""
            Layout.fillWidth: true
            RowLayout {
                anchors.fill: parent
                spacing: 6
                SymbolImage { symbol: "record.circle"; color: colors.recording }
                Label { text: App.home.recordingBanner; textFormat: Text.PlainText; color: colors.recording; Layout.fillWidth: true; elide: Text.ElideRight }
                Button { text: "Open recording"; onClicked: App.home.openMeeting(App.home.recordingMeetingID) }
            }
        }

        RowLayout {
            visible: App.home.recoveryNotice !== ""
            spacing: 6
            Layout.fillWidth: true
            SymbolImage { symbol: "externaldrive.badge.exclamationmark"; color: colors.attention; Layout.alignment: Qt.AlignTop }
            Label {
                text: App.home.recoveryNotice
                textFormat: Text.PlainText
                color: colors.attention
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        UpcomingMeetingsSection {
            objectName: "upcomingSection"
            Layout.fillWidth: true
        }

        ColumnLayout {
            objectName: "attentionSection"
            visible: attentionRows.count > 0
            spacing: 10
            Layout.fillWidth: true
            Label { text: "Pick up where you left off"; font.pixelSize: 20; font.bold: true; Accessible.role: Accessible.Heading }
            Label {
                text: "Saved audio waiting for processing, or unfinished recordings that need your review."
                opacity: 0.7
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Repeater {
                id: attentionRows
                model: App.home.attention
                ConversationRow {}
            }
            Button {
                objectName: "seeAllUnfinished"
                visible: App.home.showsAllUnfinished
                text: "See all unfinished recordings…"
                onClicked: App.home.seeAllUnfinished()
            }
        }

        Pane {
            Layout.fillWidth: true
            padding: 20
            background: Rectangle { radius: 12; color: Qt.rgba(0, 0, 0, 0.04) }
            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 12
                Label { text: "Prepare and follow through"; font.pixelSize: 20; font.bold: true; Accessible.role: Accessible.Heading }
                Label {
                    text: "Link conversations to a person, revisit reviewed decisions, and keep pending work in view."
                    opacity: 0.7
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Flow {
                    spacing: 8
                    Layout.fillWidth: true
                    SymbolButton { text: "People"; symbol: "person.2"; onClicked: App.home.openPeople() }
                    SymbolButton { text: "Reviewed follow-ups"; symbol: "checklist"; onClicked: App.home.openReviewedFollowUps() }
                    SymbolButton { text: "Project history"; symbol: "clock.arrow.circlepath"; onClicked: App.home.openProjectHistory() }
                }
            }
        }

        ColumnLayout {
            objectName: "recentSection"
            visible: !App.home.showsSetupPrompt
            spacing: 10
            Layout.fillWidth: true
            RowLayout {
                Layout.fillWidth: true
                Label { text: "Recent conversations"; font.pixelSize: 20; font.bold: true; Accessible.role: Accessible.Heading }
                Item { Layout.fillWidth: true }
                Button { objectName: "homeAsk"; text: "Ask your meetings…"; onClicked: App.home.openLibraryAsk() }
            }
            // The library is still being read: neither its meetings nor the empty library's prompt yet.
            RowLayout {
                objectName: "homeLoading"
                visible: App.home.loading
                spacing: 8
                BusyIndicator { running: parent.visible; implicitWidth: 24; implicitHeight: 24 }
                Label { textFormat: Text.PlainText; text: "Loading meetings…"; opacity: 0.7 }
            }
            Repeater {
                model: App.home.recent
                ConversationRow {}
            }
        }

        ColumnLayout {
            objectName: "setupPrompt"
            visible: App.home.showsSetupPrompt
            spacing: 8
            Layout.fillWidth: true
            Label { text: "Start with a short recording check"; font.pixelSize: 20; font.bold: true; Accessible.role: Accessible.Heading }
            Label {
                text: "Confirm your microphone and call audio before your first real conversation."
                opacity: 0.7
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Flow {
                spacing: 8
                Layout.fillWidth: true
                Button { text: "Recording setup…"; onClicked: App.home.openRecordingSetup() }
                Button { objectName: "exploreSample"; text: "Explore a sample conversation"; onClicked: App.home.exploreSample() }
            }
            // Why the sample could not be opened; the next try clears it.
            RowLayout {
                visible: App.home.demoError !== ""
                spacing: 6
                Layout.fillWidth: true
                SymbolImage { symbol: "exclamationmark.triangle.fill"; color: colors.caution; size: 15; Layout.alignment: Qt.AlignTop }
                Label {
                    objectName: "homeDemoError"
                    text: App.home.demoError
                    textFormat: Text.PlainText
                    color: colors.caution
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }

        Item { Layout.preferredHeight: 4 }
    }

    NoltColors { id: colors }

    // A meeting on the home screen: its icon, title, creation time and phase; opens the meeting.
    component ConversationRow: ItemDelegate {
        id: row

        required property string meetingID
        required property string title
        required property string detail
        required property bool needsAttention

        Layout.fillWidth: true
        padding: 12
        Accessible.name: App.isolated(title) + ", " + detail
        onClicked: App.home.openMeeting(meetingID)

        background: Rectangle {
            radius: 8
            color: row.visualFocus || row.hovered ? Qt.rgba(0, 0, 0, 0.08) : Qt.rgba(0, 0, 0, 0.04)
        }
        contentItem: RowLayout {
            spacing: 12
            SymbolImage {
                symbol: row.needsAttention ? "exclamationmark.circle" : "bubble.left.and.bubble.right"
                color: row.needsAttention ? colors.attention : palette.windowText
                opacity: row.needsAttention ? 1 : 0.6
                size: 20
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                Label { text: row.title; textFormat: Text.PlainText; font.weight: Font.DemiBold; elide: Text.ElideRight; Layout.fillWidth: true }
                Label { text: row.detail; textFormat: Text.PlainText; font.pixelSize: 11; opacity: 0.7 }
            }
            SymbolImage { symbol: "chevron.right"; opacity: 0.6 }
        }

        NoltColors { id: colors }
    }
}
