// The explanatory text under a Settings control: caption size, dimmed, wrapped to the width.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Label {
    Layout.fillWidth: true
    wrapMode: Text.WordWrap
    font.pixelSize: 11
    opacity: 0.7
    visible: text.length > 0
}
