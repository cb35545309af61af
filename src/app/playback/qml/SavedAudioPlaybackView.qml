// The playback bar of the shared saved-audio player, shown only while what it holds belongs to
// `meetingID`: what plays, pausing or resuming it, stopping it, and the player's error.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

RowLayout {
    id: bar

    property string meetingID
    readonly property SavedAudioPlaybackFacade audio: App.savedAudio

    objectName: "savedAudioPlayback"
    visible: bar.audio !== null && bar.audio.meetingID !== "" && bar.audio.meetingID === bar.meetingID
    spacing: 8

    Button {
        objectName: "savedAudioToggle"
        text: bar.audio && bar.audio.playing ? qsTr("Pause playback") : qsTr("Resume playback")
        flat: true
        onClicked: bar.audio.toggle()
    }
    Label {
        text: bar.audio ? bar.audio.title : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        Layout.fillWidth: true
        Layout.preferredWidth: 1
    }
    Label {
        visible: text !== ""
        text: bar.audio ? bar.audio.error : ""
        textFormat: Text.PlainText
        color: AISetupPalette.caution
    }
    Button {
        objectName: "savedAudioStop"
        text: qsTr("Stop playback")
        flat: true
        onClicked: bar.audio.stop()
    }
}
