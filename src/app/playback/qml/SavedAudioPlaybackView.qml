// The playback bar of the shared saved-audio player, shown only while what it holds belongs to
// `meetingID`: what plays, its error or that it opens, and while it is open the position slider,
// back and forward 15 seconds, pause or resume, the times and the speed. It keeps no state of its
// own; the Playback menu holds the keyboard shortcuts.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: bar

    property string meetingID
    readonly property SavedAudioPlaybackFacade audio: App.savedAudio
    readonly property bool shown: bar.audio !== null && bar.audio.meetingID !== ""
                                  && bar.audio.meetingID === bar.meetingID

    objectName: "savedAudioPlayback"
    visible: bar.shown
    implicitHeight: bar.shown ? column.implicitHeight + 20 : 0
    // As wide as the pane gives it; its controls never widen the pane. Icon buttons are square
    // and the texts elide, so the slider and the controls fit a narrow card.
    implicitWidth: 0
    radius: 9
    color: AISetupPalette.plumSoft
    Accessible.role: Accessible.Grouping
    Accessible.name: bar.audio && bar.audio.passage ? "Source passage" : "Recording playback"

    // As wide as its icon: a push button's least width, made for a title, would push the bar's
    // controls past its edge in a laptop's transcript column.
    component IconButton: SymbolButton {
        display: AbstractButton.IconOnly
        flat: true
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 10
        spacing: 7

        RowLayout {
            Layout.fillWidth: true
            SymbolImage { symbol: "waveform"; color: palette.windowText }
            Label {
                textFormat: Text.PlainText
                text: bar.audio && bar.audio.passage ? "Source passage" : "Recording playback"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.minimumWidth: 0
            }
            IconButton {
                objectName: "savedAudioStop"
                symbol: "xmark"
                text: "Close playback"
                onClicked: bar.audio.stop()
            }
        }
        Label {
            text: bar.audio ? bar.audio.title : ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: palette.placeholderText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            Layout.fillWidth: true
            ToolTip.visible: titleHover.hovered
            ToolTip.text: text
            HoverHandler { id: titleHover }
        }
        // Said as an alert, so a screen reader user hears why nothing plays. The alert is the
        // item around the sentence: a Label puts back its own role once a reader listens.
        Item {
            objectName: "savedAudioError"
            visible: errorText.text !== ""
            implicitHeight: errorText.implicitHeight
            Layout.fillWidth: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: errorText.text
            Label {
                id: errorText
                width: parent.width
                text: bar.audio ? bar.audio.error : ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: AISetupPalette.caution
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
        RowLayout {
            visible: bar.audio !== null && bar.audio.error === "" && bar.audio.loading
            BusyIndicator { running: parent.visible; implicitWidth: 18; implicitHeight: 18 }
            Label { text: "Opening saved audio…"; font.pixelSize: 12 }
        }
        ColumnLayout {
            readonly property bool open: bar.audio !== null && bar.audio.error === "" && !bar.audio.loading
            visible: open
            spacing: 7
            Layout.fillWidth: true

            Label {
                visible: bar.audio !== null && bar.audio.seeking
                text: "Seeking in saved audio…"
                font.pixelSize: 12
                color: palette.placeholderText
            }
            Slider {
                id: slider
                objectName: "savedAudioPosition"
                readonly property real lower: bar.audio ? bar.audio.lowerBound : 0
                readonly property real upper: bar.audio ? bar.audio.upperBound : 0
                from: lower
                to: Math.max(upper, lower + 0.001)
                value: bar.audio ? bar.audio.position : 0
                enabled: upper - lower > 0
                live: true
                Layout.fillWidth: true
                Accessible.name: bar.audio && bar.audio.passage ? "Passage position" : "Recording position"
                Accessible.description: bar.audio ? bar.audio.elapsedText + " of " + bar.audio.lengthText : ""
                onMoved: bar.audio.seek(value)
            }
            RowLayout {
                spacing: 10
                Layout.fillWidth: true
                IconButton {
                    symbol: "gobackward.15"
                    text: bar.audio ? bar.audio.backTitle : ""
                    ToolTip.visible: hovered
                    ToolTip.text: text + " within this source (Ctrl+Alt+Left)"
                    onClicked: bar.audio.back()
                }
                IconButton {
                    objectName: "savedAudioToggle"
                    symbol: bar.audio && bar.audio.playing ? "pause.fill" : "play.fill"
                    text: bar.audio && bar.audio.playing ? "Pause playback" : "Resume playback"
                    ToolTip.visible: hovered
                    ToolTip.text: "Pause or resume saved audio (Ctrl+Alt+Space)"
                    onClicked: bar.audio.toggle()
                }
                IconButton {
                    symbol: "goforward.15"
                    text: bar.audio ? bar.audio.forwardTitle : ""
                    ToolTip.visible: hovered
                    ToolTip.text: text + " within this source (Ctrl+Alt+Right)"
                    onClicked: bar.audio.forward()
                }
                Label {
                    textFormat: Text.PlainText
                    text: bar.audio ? bar.audio.elapsedText + " / " + bar.audio.lengthText : ""
                    font.pixelSize: 12
                    color: palette.placeholderText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                }
                ComboBox {
                    objectName: "savedAudioSpeed"
                    model: bar.audio ? bar.audio.rateTexts : []
                    displayText: bar.audio ? bar.audio.rateText : ""
                    currentIndex: bar.audio ? bar.audio.rateIndex : -1
                    font.pixelSize: 12
                    flat: true
                    Accessible.name: "Playback speed"
                    ToolTip.visible: hovered
                    ToolTip.text: "Playback speed; this does not alter your recording"
                    Layout.preferredWidth: 76
                    onActivated: (index) => bar.audio.setRateAt(index)
                }
            }
        }
    }
}
