// The home screen of an empty library.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Item {
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "No meetings yet"
            font.pixelSize: 22
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Your meetings and their notes will appear here."
            opacity: 0.7
        }
        Button {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: "New Meeting"
            highlighted: true
            onClicked: App.shell.newMeeting()
        }
    }
}
