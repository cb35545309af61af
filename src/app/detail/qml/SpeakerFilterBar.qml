// The meeting's speakers as a row of choices that narrow the passage list to one of them (a
// stand-in for the speakers section, which is not part of this version).
import QtQuick
import QtQuick.Controls
import Nolt

Flow {
    id: bar
    readonly property MeetingDetailFacade detail: App.meetingDetail

    objectName: "speakerFilter"
    spacing: 6

    Label {
        text: "Speakers"
        font.pixelSize: DetailTheme.captionSize
        font.weight: Font.DemiBold
        height: 28
        verticalAlignment: Text.AlignVCenter
    }
    Repeater {
        model: bar.detail.speakers
        delegate: Button {
            required property speakerValue modelData
            objectName: "speaker_" + modelData.name
            text: DetailTheme.label(modelData.name + " · " + modelData.count)
            checkable: true
            checked: App.meetingDetail.speakerFilter === modelData.speakerID
            font.pixelSize: DetailTheme.captionSize
            onClicked: App.meetingDetail.speakerFilter = checked ? modelData.speakerID : ""
        }
    }
}
