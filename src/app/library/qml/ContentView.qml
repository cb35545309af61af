// The main window's content: the library sidebar beside the detail column, which shows the
// home screen, the people browser or one meeting, and the window's dialogs and sheets.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Item {
    id: content

    SplitView {
        anchors.fill: parent
        orientation: Qt.Horizontal

        SidebarColumn {
            objectName: "sidebar"
            SplitView.minimumWidth: 220
            SplitView.preferredWidth: 245
            SplitView.maximumWidth: 300
        }

        Item {
            objectName: "detailColumn"
            SplitView.fillWidth: true

            ContinuityHomeView {
                anchors.fill: parent
                visible: App.library.destination === "home"
            }

            Pane {
                anchors.fill: parent
                visible: App.library.destination === "people"
                Label { anchors.centerIn: parent; text: App.library.sheetUnavailableText; opacity: 0.6 }
            }

            Loader {
                anchors.fill: parent
                active: App.library.destination === "meeting" && App.library.selectedMeetingID !== ""
                sourceComponent: MeetingDetailPane { meetingID: App.library.selectedMeetingID }
            }

            ColumnLayout {
                anchors.centerIn: parent
                visible: App.library.destination === "meeting" && App.library.selectedMeetingID === ""
                spacing: 16
                Label {
                    visible: App.library.recoveryNotice !== ""
                    text: "⚠ " + App.library.recoveryNotice
                    textFormat: Text.PlainText
                    color: "#d9730d"
                    Layout.margins: 16
                }
                Label { text: qsTr("No meeting selected"); font.pixelSize: 18; Layout.alignment: Qt.AlignHCenter }
                Button {
                    text: qsTr("New Meeting")
                    highlighted: true
                    enabled: App.library.newMeetingEnabled
                    Layout.alignment: Qt.AlignHCenter
                    onClicked: App.library.newMeeting()
                }
            }
        }
    }

    WindowDialogs { anchors.fill: parent }

    Component.onCompleted: App.library.windowShown()
}
