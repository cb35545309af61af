// The meeting's speakers as a row of choices that narrow the passage list to one of them (a
// stand-in for the speakers section, which is not part of this version).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Flow {
    id: bar
    readonly property var detail: App.meetingDetail
    DetailTheme { id: theme }

    objectName: "speakerFilter"
    spacing: 6

    Label {
        text: "Speakers"
        font.pixelSize: theme.captionSize
        font.weight: Font.DemiBold
        height: 28
        verticalAlignment: Text.AlignVCenter
    }
    Repeater {
        model: bar.detail.speakers
        delegate: Button {
            required property var modelData
            objectName: "speaker_" + modelData.name
            text: modelData.name + " · " + modelData.count
            checkable: true
            checked: bar.detail.speakerFilter === modelData.speakerID
            font.pixelSize: theme.captionSize
            onClicked: bar.detail.speakerFilter = checked ? modelData.speakerID : ""
        }
    }
}
