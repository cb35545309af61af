// The speakers section of a meeting's transcript: Find speakers and its progress, this
// meeting's analysis error, the count of passages with an uncertain speaker, and one row per
// speaker with its colour, name (which opens the name editor), counts and options menu. The
// transcript's speaker filter is the detail pane's; the rows set it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: panel
    readonly property SpeakersPanelFacade speakers: App.speakers
    readonly property MeetingDetailFacade detail: App.meetingDetail

    objectName: "speakersPanel"
    implicitHeight: column.implicitHeight + 20
    radius: 9
    color: Qt.rgba(0.85, 0.85, 0.87, 0.25)

    Binding { target: panel.speakers; property: "meetingID"; value: panel.detail.meetingID }
    Binding { target: panel.speakers; property: "filter"; value: panel.detail.speakerFilter }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "speakersHeading"
                text: "Speakers"
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "findSpeakers"
                visible: panel.speakers.showsFind
                text: panel.speakers.findTitle
                enabled: panel.speakers.findEnabled
                font.pixelSize: DetailTheme.captionSize
                ToolTip.visible: hovered
                ToolTip.text: panel.speakers.findHelp
                Accessible.description: panel.speakers.findHelp
                onClicked: panel.speakers.find()
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: panel.speakers.uncertainText !== ""
            text: panel.speakers.uncertainText
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            ToolTip.visible: uncertainHover.hovered
            ToolTip.text: panel.speakers.uncertainHelp
            HoverHandler { id: uncertainHover }
        }
        Button {
            visible: panel.speakers.showsReview
            text: "Review speakers\u2026"
            font.pixelSize: DetailTheme.captionSize
            ToolTip.visible: hovered
            ToolTip.text: panel.speakers.reviewHelp
            Accessible.description: panel.speakers.reviewHelp
            onClicked: App.speakerReviews.open(panel.detail.meetingID)
        }
        // The progress block, read as one element.
        ColumnLayout {
            visible: panel.speakers.running
            Layout.fillWidth: true
            spacing: 2
            Accessible.role: Accessible.ProgressBar
            Accessible.name: panel.speakers.progressMessage
            RowLayout {
                Layout.fillWidth: true
                ProgressBar {
                    from: 0
                    to: 1
                    indeterminate: panel.speakers.fraction < 0
                    value: Math.max(0, panel.speakers.fraction)
                    Layout.fillWidth: true
                }
                Button {
                    text: "Cancel"
                    font.pixelSize: DetailTheme.captionSize
                    ToolTip.visible: hovered
                    ToolTip.text: panel.speakers.cancelHelp
                    onClicked: panel.speakers.cancel()
                }
            }
            Label {
                textFormat: Text.PlainText
                text: panel.speakers.progressMessage
                font.pixelSize: DetailTheme.captionSize
                color: DetailTheme.secondaryText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "speakerAnalysisError"
            visible: panel.speakers.error !== ""
            text: "\u26A0 " + panel.speakers.error
            Accessible.name: panel.speakers.error
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.caution
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Repeater {
            model: panel.speakers.rows
            delegate: Rectangle {
                id: row
                required property speakerRowValue modelData
                readonly property color tint: SpeakerColors.color(modelData.colorIndex)
                Layout.fillWidth: true
                implicitHeight: line.implicitHeight + 6
                radius: 6
                color: modelData.filtered ? Qt.rgba(tint.r, tint.g, tint.b, 0.12) : "transparent"
                objectName: "speakerRow_" + modelData.name

                RowLayout {
                    id: line
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    spacing: 6
                    Rectangle {
                        width: 8
                        height: 8
                        radius: 4
                        color: row.tint
                    }
                    Button {
                        id: nameButton
                        contentItem: PlainControlText { control: nameButton; centred: true }
                        flat: true
                        text: row.modelData.name
                        Accessible.name: row.modelData.name
                        Accessible.description: row.modelData.nameHelp
                        ToolTip.visible: hovered
                        ToolTip.text: row.modelData.nameHelp
                        Layout.maximumWidth: 220
                        onClicked: App.speakers.edit(row.modelData.speakerID)

                        SpeakerNameEditorPopup {
                            x: nameButton.width + 4
                            y: 0
                            speakerID: row.modelData.speakerID
                        }
                    }
                    Label {
                        visible: row.modelData.showsPencil
                        text: "\u270E"
                        color: DetailTheme.secondaryText
                        Accessible.ignored: true
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        textFormat: Text.PlainText
                        text: row.modelData.countText
                        font.pixelSize: DetailTheme.captionSize
                        color: DetailTheme.secondaryText
                    }
                    ToolButton {
                        objectName: "speakerOptions"
                        text: "\u22EF"
                        Accessible.name: row.modelData.optionsLabel
                        onClicked: options.open()

                        Menu {
                            id: options
                            objectName: "speakerOptionsMenu"
                            MenuItem {
                                id: nameEntryItem
                                contentItem: PlainControlText { control: nameEntryItem }
                                text: row.modelData.nameEntry
                                onTriggered: App.speakers.edit(row.modelData.speakerID)
                            }
                            MenuItem {
                                id: filterEntryItem
                                contentItem: PlainControlText { control: filterEntryItem }
                                objectName: "speakerFilterEntry"
                                text: row.modelData.filterEntry
                                onTriggered: App.meetingDetail.speakerFilter = row.modelData.filtered ? "" : row.modelData.speakerID
                            }
                            SpeakerTargetMenu {
                                title: "Same person as\u2026"
                                enabled: row.modelData.mergeIDs.length > 0
                                ids: row.modelData.mergeIDs
                                names: row.modelData.mergeNames
                                onChosen: (targetID) => App.speakers.merge(row.modelData.speakerID, targetID)
                            }
                            MenuItem {
                                visible: row.modelData.canSeparate
                                height: visible ? implicitHeight : 0
                                text: "Separate merged voices"
                                onTriggered: App.speakers.separate(row.modelData.speakerID)
                            }
                            MenuItem {
                                visible: row.modelData.canClearName
                                height: visible ? implicitHeight : 0
                                text: "Clear name"
                                onTriggered: App.speakers.clearName(row.modelData.speakerID)
                            }
                        }
                    }
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: panel.speakers.footnote !== ""
            text: panel.speakers.footnote
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
