// A selectable, monospaced block of text on the text background that scrolls once it is taller
// than 170 points: the feedback window's system details and log preview.
import QtQuick
import QtQuick.Layouts

FocusScrollView {
    id: box

    property alias text: area.text
    property alias pixelSize: area.font.pixelSize
    property string accessibleName: ""

    Layout.fillWidth: true
    Layout.preferredHeight: Math.min(170, area.implicitHeight)
    clip: true

    FocusTextArea {
        id: area
        Accessible.name: box.accessibleName
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        font.family: "monospace"
        wrapMode: TextEdit.Wrap
        padding: 8
        background: Rectangle {
            color: palette.base
            radius: 6
        }
    }
}
