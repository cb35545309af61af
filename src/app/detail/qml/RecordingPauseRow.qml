// A pause of the recording between two passages: a thin line with "Paused 3 min · 12:00–15:00".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

RowLayout {
    id: pause
    property string text: ""
    property string accessibleName: ""
    DetailTheme { id: theme }

    objectName: "pauseMarker"
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: pause.accessibleName

    Rectangle { height: 1; color: theme.quaternaryFill; Layout.fillWidth: true }
    Label {
        text: "\u275A\u275A  " + pause.text
        font.pixelSize: 10
        color: theme.secondaryText
    }
    Rectangle { height: 1; color: theme.quaternaryFill; Layout.fillWidth: true }
}
