// The band's block while this meeting records or its recording is being stopped: the consent
// strip (while it records), the system
// audio and route warnings, the banner warning, the "Recording details" disclosure with the
// buffers received and the fallback note, and the recording-space notice.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: block
    readonly property MeetingDetailFacade detail: App.meetingDetail
    readonly property detailLayoutValue info: block.detail.layout

    objectName: "recordingBlock"
    spacing: 6

    ConsentRecordingStrip { Layout.fillWidth: true }

    Repeater {
        model: block.info.recordingNotices
        delegate: NoticeRow {
            required property noticeValue modelData
            objectName: "recordingNotice"
            text: modelData.text
            symbol: modelData.symbol
            tone: DetailTheme.caution
            Layout.fillWidth: true
        }
    }
    Button {
        objectName: "recordingDetailsToggle"
        visible: block.info.hasRecordingDetails
        flat: true
        text: (block.detail.showRecordingDetails ? "\u25BE" : "\u25B8") + "  Recording details"
        font.pixelSize: DetailTheme.captionSize
        onClicked: block.detail.showRecordingDetails = !block.detail.showRecordingDetails
    }
    Label {
        textFormat: Text.PlainText
        visible: block.detail.showRecordingDetails && block.info.hasRecordingDetails
        text: block.info.recordingDetails
        wrapMode: Text.WordWrap
        font.pixelSize: DetailTheme.captionSize
        color: DetailTheme.secondaryText
        Layout.fillWidth: true
    }
    Label {
        textFormat: Text.PlainText
        visible: block.detail.showRecordingDetails && block.info.fallbackDetail !== ""
        text: block.info.fallbackDetail
        wrapMode: Text.WordWrap
        font.pixelSize: DetailTheme.captionSize
        color: DetailTheme.secondaryText
        Layout.fillWidth: true
    }
    // Red when the disk is almost full, orange while it runs low.
    NoticeRow {
        objectName: "recordingSpaceNotice"
        visible: block.info.recordingSpace !== ""
        text: block.info.recordingSpace
        symbol: "\u26A0"
        tone: block.info.recordingSpaceCritical ? DetailTheme.problem : DetailTheme.orange
        tintsText: true
        actionText: block.info.recordingSpaceAction
        onActioned: block.detail.openRecordingSpacePlace()
        Layout.fillWidth: true
    }
}
