// The live transcript of the meeting being recorded, in the transcript column's place: the
// header with its options menu, the banner saying the text is provisional, where the call
// plays, the status with its one action, and the passages and notices, following the newest
// text until the person scrolls up ("Jump to live" brings them back). Made only while
// App.meetingDetail.live is set.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: panel
    readonly property LiveTranscriptFacade live: App.meetingDetail.live
    // Whether the list keeps scrolling to the newest text.
    property bool followLive: true

    objectName: "liveTranscriptPanel"
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: "Live transcript"
            font.bold: true
            Accessible.role: Accessible.Heading
        }
        Item { Layout.fillWidth: true }
        SymbolButton {
            id: optionsButton
            objectName: "liveTranscriptOptions"
            symbol: "ellipsis.circle"
            flat: true
            display: AbstractButton.IconOnly
            text: "Live transcript options"
            ToolTip.visible: hovered
            ToolTip.text: "Turn the live transcript on or off on this computer. Recording is not affected."
            onClicked: optionsMenu.popup(optionsButton, 0, optionsButton.height)
        }
        Menu {
            id: optionsMenu
            MenuItem {
                text: "Restart live transcript"
                enabled: panel.live.canRestart
                onTriggered: panel.live.restart()
            }
            MenuItem {
                text: panel.live.offersTurnOn ? "Turn on live transcript" : "Turn off live transcript"
                onTriggered: panel.live.offersTurnOn ? panel.live.turnOn() : panel.live.turnOff()
            }
        }
    }

    Label {
        Layout.fillWidth: true
        text: "Live · provisional — the saved transcript is made from the recording after you stop"
        wrapMode: Text.WordWrap
        font.pixelSize: DetailTheme.captionSize
        color: DetailTheme.secondaryText
        leftPadding: 7
        rightPadding: 7
        topPadding: 4
        bottomPadding: 4
        background: Rectangle {
            radius: 6
            color: Qt.rgba(0.85, 0.85, 0.87, 0.6)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: "Call location"
            font.pixelSize: DetailTheme.captionSize
            font.bold: true
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        CheckBox {
            text: "Remember my choice"
            font.pixelSize: DetailTheme.captionSize
            checked: panel.live.remembersChoice
            AccessibleClick {}
            ToolTip.visible: hovered
            ToolTip.text: "Use this call location for new meetings and revisit setup when the audio environment changes."
            onToggled: panel.live.setRemembersChoice(checked)
        }
    }
    SegmentRow {
        Layout.fillWidth: true
        Accessible.name: "Where is the call playing?"
        Accessible.description: callPlaceTip.text
        titles: ["This computer", "Another device"]
        currentIndex: panel.live.otherDevice ? 1 : 0
        onChosen: (index) => panel.live.chooseOtherDevice(index === 1)
        HoverHandler { id: callPlaceHover }
        ToolTip {
            id: callPlaceTip
            visible: callPlaceHover.hovered
            text: "Changes speaker-label interpretation, not the recording or its audio sources."
        }
    }
    Label {
        Layout.fillWidth: true
        visible: panel.live.otherDevice
        text: "All voices share this mic. Live guesses are optional; review speakers after stopping."
        wrapMode: Text.WordWrap
        font.pixelSize: DetailTheme.captionSize
        color: DetailTheme.secondaryText
    }

    LiveSpeakerControls {
        Layout.fillWidth: true
        speakers: panel.live.speakers
        compact: true
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: "Live transcript status: " + panel.live.statusText
        BusyIndicator {
            visible: panel.live.indicator === "progress"
            running: visible
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
        }
        Rectangle {
            visible: panel.live.indicator === "live"
            width: 7
            height: 7
            radius: 3.5
            color: DetailTheme.good
        }
        SymbolImage {
            visible: panel.live.indicator === "paused" || panel.live.indicator === "off"
            symbol: panel.live.indicator === "paused" ? "pause.circle.fill" : "quote.bubble"
            color: panel.live.indicator === "paused" ? DetailTheme.orange : DetailTheme.secondaryText
            size: 12
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: panel.live.statusText
            wrapMode: Text.WordWrap
            font.pixelSize: DetailTheme.captionSize
            color: panel.live.indicator === "paused" ? DetailTheme.orange : DetailTheme.secondaryText
        }
    }
    Button {
        visible: panel.live.action === "tryAgain"
        text: "Try again"
        onClicked: panel.live.tryAgain()
    }
    Button {
        visible: panel.live.action === "turnOn"
        text: "Turn on live transcript"
        onClicked: panel.live.turnOn()
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 120

        ListView {
            id: list
            objectName: "liveRows"
            anchors.fill: parent
            clip: true
            spacing: 8
            model: panel.live.rows
            ScrollBar.vertical: ScrollBar {}
            property real lastContentY: 0

            onContentYChanged: {
                const offset = list.contentY - list.originY
                panel.followLive = panel.live.followsAfter(panel.followLive, list.lastContentY, offset, list.height,
                                                           list.contentHeight, list.moving)
                list.lastContentY = offset
            }
            // New or growing text keeps the newest row in view while following; "Jump to live"
            // lands on the end itself.
            onCountChanged: if (panel.followLive && !jumpToLive.gliding) followTimer.restart()
            onContentHeightChanged: if (panel.followLive && !jumpToLive.gliding) followTimer.restart()
            Timer {
                id: followTimer
                interval: 0
                onTriggered: list.positionViewAtEnd()
            }

            delegate: Item {
                id: row
                required property string rowID
                required property bool isNotice
                required property bool isFinal
                required property bool fromMicrophone
                required property string speaker
                required property string time
                required property string text
                required property bool pinned
                required property string pinName
                required property string accessibleLabel
                width: ListView.view.width
                implicitHeight: row.isNotice ? noticeRow.implicitHeight : passageRow.implicitHeight

                RowLayout {
                    id: noticeRow
                    visible: row.isNotice
                    width: row.width
                    spacing: 6
                    Accessible.role: Accessible.StaticText
                    Accessible.name: row.text
                    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: DetailTheme.quaternaryFill }
                    Label {
                        textFormat: Text.PlainText
                        Layout.maximumWidth: row.width * 0.8
                        text: row.text
                        wrapMode: Text.WordWrap
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: DetailTheme.captionSize - 1
                        color: DetailTheme.secondaryText
                    }
                    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: DetailTheme.quaternaryFill }
                }
                Rectangle {
                    id: passageRow
                    visible: !row.isNotice
                    width: row.width
                    implicitHeight: passage.implicitHeight + 16
                    radius: 8
                    color: Qt.rgba(0.85, 0.85, 0.87, row.isFinal ? 0.3 : 0.15)
                    Accessible.role: Accessible.Grouping
                    Accessible.name: row.accessibleLabel
                    ColumnLayout {
                        id: passage
                        anchors.fill: parent
                        anchors.margins: 8
                        spacing: 3
                        RowLayout {
                            spacing: 6
                            Label {
                                id: speakerName
                                // With speaker guesses the name may be a guess: its help says so.
                                readonly property bool guessed: panel.live.speakers !== null
                                textFormat: Text.PlainText
                                text: row.speaker
                                font.pixelSize: DetailTheme.captionSize
                                font.bold: true
                                color: row.fromMicrophone ? "indigo" : "teal"
                                Accessible.name: text
                                Accessible.description: guessed ? guessTip.text : ""
                                HoverHandler { id: guessHover }
                                ToolTip {
                                    id: guessTip
                                    visible: guessHover.hovered && speakerName.guessed
                                    text: "Live speaker guesses are provisional. Review the saved transcript after stopping."
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: row.time
                                font.pixelSize: DetailTheme.captionSize
                                font.family: "monospace"
                                color: DetailTheme.secondaryText
                            }
                            Label {
                                visible: !row.isFinal
                                text: "recognizing…"
                                font.pixelSize: DetailTheme.captionSize - 1
                                color: DetailTheme.secondaryText
                            }
                            Item { Layout.fillWidth: true }
                            SymbolButton {
                                symbol: "pin"
                                flat: true
                                display: AbstractButton.IconOnly
                                text: row.pinned ? "Pinned" : "Pin this moment"
                                Accessible.name: row.pinName
                                enabled: !row.pinned
                                opacity: row.pinned ? 1 : 0.6
                                ToolTip.visible: hovered
                                ToolTip.text: row.pinned
                                    ? "Pinned. After you stop, the saved passage at this moment is pinned to your notes."
                                    : "Pin this moment. After you stop, the saved passage at this time is pinned to your notes."
                                onClicked: panel.live.pin(row.rowID)
                            }
                        }
                        TextEdit {
                            Layout.fillWidth: true
                            text: row.text
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            font.italic: !row.isFinal
                            color: row.isFinal ? palette.text : DetailTheme.secondaryText
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
        Label {
            anchors.centerIn: parent
            visible: panel.live.listening
            width: parent.width - 16
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: "Listening… Words appear here a moment after they're spoken."
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
        }
        LiveJumpButton {
            id: jumpToLive
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottomMargin: 8
            visible: !panel.followLive && list.count > 0
            list: list
            onJumped: panel.followLive = true
        }
    }
}
