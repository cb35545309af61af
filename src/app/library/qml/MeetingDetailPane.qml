// The detail pane of one meeting.
import QtQuick
import QtQuick.Controls

Pane {
    property string meetingID: ""

    Label {
        anchors.centerIn: parent
        text: qsTr("Meeting")
        opacity: 0.6
    }
}
