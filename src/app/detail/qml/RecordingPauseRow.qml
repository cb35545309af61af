// A pause of the recording between two passages: a thin line with "Paused 3 min · 12:00–15:00".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

RowLayout {
    id: pause
    property string text: ""
    property string accessibleName: ""

    objectName: "pauseMarker"
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: pause.accessibleName

    Rectangle { height: 1; color: DetailTheme.quaternaryFill; Layout.fillWidth: true }
    Label {
        textFormat: Text.PlainText
        text: "\u275A\u275A  " + pause.text
        font.pixelSize: 10
        color: DetailTheme.secondaryText
    }
    Rectangle { height: 1; color: DetailTheme.quaternaryFill; Layout.fillWidth: true }
}
