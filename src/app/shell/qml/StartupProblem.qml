// Shown in the main window when start-up could not open the library: the sentence and a way out.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Pane {
    id: page

    property string sentence
    signal quitRequested()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: "Nolt can't open its library"
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 20
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            Layout.fillWidth: true
            text: page.sentence
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
        }
        Button {
            Layout.alignment: Qt.AlignHCenter
            text: "Quit"
            Accessible.name: text
            onClicked: page.quitRequested()
        }
    }
}
