// The top block of a meeting's detail: the recorder line of a handed-off recording, the title
// to edit with its suggestion row, the details line with the consent menu and the note template
// menu, the folder and tags line (the folder menu, the tag chips and the add field), and the row
// of actions ending in the More menu: beside the title where both have room, else under it, and
// by symbols alone only where even its own line is narrower than the titled row.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: header
    readonly property MeetingDetailFacade detail: App.meetingDetail
    readonly property meetingHeaderValue info: header.detail.header
    // The least width the title keeps beside the action row; with less the row goes under it.
    readonly property real titleLeast: 240

    spacing: 6

    RowLayout {
        id: recorderLine
        objectName: "recorderLine"
        readonly property recorderValue recorder: header.info.recorder
        visible: recorder.shows
        spacing: 10
        Layout.fillWidth: true
        SymbolImage {
            objectName: "recorderIcon"
            visible: recorderLine.recorder.icon !== ""
            symbol: recorderLine.recorder.icon
            size: 14
            color: DetailTheme.secondaryText
            Layout.rightMargin: -6
        }
        Label {
            objectName: "recorderDevice"
            text: recorderLine.recorder.deviceLabel
            Accessible.name: recorderLine.recorder.deviceLabel
            textFormat: Text.PlainText
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            elide: Text.ElideMiddle
            Layout.maximumWidth: 320
            ToolTip.visible: recorderHover.hovered
            ToolTip.text: recorderLine.recorder.deviceHelp
            HoverHandler { id: recorderHover }
        }
        Label {
            textFormat: Text.PlainText
            visible: recorderLine.recorder.timingEstimated
            text: recorderLine.recorder.timingLabel
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            ToolTip.visible: timingHover.hovered
            ToolTip.text: recorderLine.recorder.timingHelp
            HoverHandler { id: timingHover }
        }
        Button {
            id: calendarButton
            contentItem: PlainControlText { control: calendarButton; centred: true }
            objectName: "calendarButton"
            text: recorderLine.recorder.calendarLabel + " \u25BE"
            flat: true
            font.pixelSize: DetailTheme.captionSize
            Accessible.name: recorderLine.recorder.calendarLabel
            onClicked: calendarMenu.popup(calendarButton, 0, calendarButton.height)
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        Label {
            objectName: "processingStatus"
            visible: recorderLine.recorder.showsProcessing
            text: recorderLine.recorder.processingSymbol + " " + recorderLine.recorder.processingLabel
            textFormat: Text.PlainText
            Accessible.name: recorderLine.recorder.processingLabel
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            ToolTip.visible: processingHover.hovered && recorderLine.recorder.processingHelp !== ""
            ToolTip.text: recorderLine.recorder.processingHelp
            HoverHandler { id: processingHover }
        }
        ActionMenu {
            id: calendarMenu
            objectName: "calendarMenu"
            items: recorderLine.recorder.events
            onChosen: (key) => { if (key !== "") header.detail.linkCalendarEvent(key) }
        }
    }

    GridLayout {
        columns: header.width >= actions.wideWidth + header.titleLeast + columnSpacing ? 2 : 1
        columnSpacing: 10
        rowSpacing: 6
        Layout.fillWidth: true
        TextField {
            id: title
            objectName: "titleField"
            text: header.info.title
            placeholderText: header.info.placeholder
            Accessible.name: header.info.placeholder
            font.pixelSize: 20
            font.weight: Font.DemiBold
            background: null
            Layout.fillWidth: true
            onTextEdited: header.detail.setTitle(title.text)
        }
        HeaderActions {
            id: actions
            // Titled wherever its own line has room for the titled row.
            compact: header.width < actions.wideWidth
            Layout.alignment: Qt.AlignVCenter
        }
    }

    RowLayout {
        objectName: "suggestionRow"
        visible: header.info.hasSuggestion
        spacing: 8
        Label {
            textFormat: Text.PlainText
            text: header.info.suggestionText
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            elide: Text.ElideRight
            Layout.maximumWidth: 420
        }
        Button {
            objectName: "useTitleButton"
            text: header.info.useTitle
            flat: true
            font.pixelSize: DetailTheme.captionSize
            onClicked: header.detail.useSuggestion(header.info.suggestion)
        }
        Button {
            text: "\u2715"
            flat: true
            Accessible.name: header.info.dismissTitle
            ToolTip.visible: hovered
            ToolTip.text: header.info.dismissHelp
            onClicked: header.detail.dismissSuggestion()
        }
    }
    Button {
        objectName: "suggestSubjectButton"
        visible: header.info.offersSubject
        enabled: header.info.subjectEnabled
        text: header.info.subjectTitle
        flat: true
        font.pixelSize: DetailTheme.captionSize
        ToolTip.visible: hovered
        ToolTip.text: header.info.subjectHelp
        onClicked: header.detail.suggestSubject()
    }

    RowLayout {
        spacing: 10
        Layout.fillWidth: true
        Label {
            textFormat: Text.PlainText
            objectName: "dateText"
            text: header.info.dateText
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
        }
        Label {
            textFormat: Text.PlainText
            visible: header.info.otherDevice
            text: header.info.otherDeviceLabel
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            ToolTip.visible: deviceHover.hovered
            ToolTip.text: header.info.otherDeviceHelp
            HoverHandler { id: deviceHover }
        }
        ConsentHeaderButton {
            consent: header.info.consent
        }
        Label {
            textFormat: Text.PlainText
            visible: header.info.hasInvitees
            text: header.info.invitees
            font.pixelSize: DetailTheme.captionSize
            color: DetailTheme.secondaryText
            elide: Text.ElideRight
            Layout.maximumWidth: 360
            ToolTip.visible: inviteeHover.hovered
            ToolTip.text: header.info.inviteesHelp
            HoverHandler { id: inviteeHover }
        }
        Item { Layout.fillWidth: true }
        Button {
            id: templateButton
            contentItem: PlainControlText { control: templateButton; centred: true }
            objectName: "templateButton"
            text: header.info.templateLabel + " \u25BE"
            flat: true
            font.pixelSize: DetailTheme.captionSize
            Accessible.name: header.info.templateAccessibleName
            ToolTip.visible: hovered
            ToolTip.text: header.info.templateHelp
            onClicked: templateMenu.popup(templateButton, 0, templateButton.height)
        }
    }

    RowLayout {
        id: filingLine
        objectName: "filingLine"
        readonly property folderMenuValue folder: header.info.folder
        readonly property tagsValue tagging: header.info.tags
        spacing: 12
        Layout.fillWidth: true
        Layout.topMargin: 2

        Button {
            id: folderButton
            contentItem: PlainControlText { control: folderButton; centred: true }
            objectName: "folderButton"
            text: filingLine.folder.symbol + " " + App.isolated(filingLine.folder.label) + " \u25BE"
            flat: true
            font.pixelSize: DetailTheme.captionSize
            Accessible.name: filingLine.folder.accessibleName
            ToolTip.visible: hovered
            ToolTip.text: filingLine.folder.help
            Layout.alignment: Qt.AlignTop
            onClicked: folderMenu.popup(folderButton, 0, folderButton.height)
        }

        // The chips wrap onto as many lines as the width needs.
        Flow {
            objectName: "tagsEditor"
            spacing: 5
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter

            Repeater {
                model: filingLine.tagging.tags
                delegate: Rectangle {
                    id: chip
                    required property tagValue modelData
                    readonly property meetingHeaderValue info: App.meetingDetail.header
                    objectName: "tagChip_" + modelData.text
                    height: chipRow.implicitHeight + 4
                    width: chipRow.implicitWidth + 14
                    radius: height / 2
                    color: DetailTheme.plumChip
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4
                        Label {
                            text: chip.modelData.text
                            textFormat: Text.PlainText
                            font.pixelSize: DetailTheme.captionSize
                            color: DetailTheme.plum
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        ToolButton {
                            objectName: "removeTag_" + chip.modelData.text
                            text: chip.info.tags.removeSymbol
                            font.pixelSize: DetailTheme.captionSize - 2
                            font.bold: true
                            padding: 0
                            implicitWidth: 16
                            implicitHeight: 16
                            palette.buttonText: DetailTheme.secondaryText
                            Accessible.name: chip.modelData.removeAccessibleName
                            ToolTip.visible: hovered
                            ToolTip.text: chip.modelData.removeHelp
                            anchors.verticalCenter: parent.verticalCenter
                            onClicked: App.meetingDetail.removeTag(chip.modelData.text)
                        }
                    }
                }
            }

            Row {
                spacing: 3
                height: tagField.implicitHeight
                ToolTip.visible: fieldHover.hovered
                ToolTip.text: filingLine.tagging.help
                HoverHandler { id: fieldHover }
                Label {
                    textFormat: Text.PlainText
                    text: filingLine.tagging.symbol
                    font.pixelSize: DetailTheme.captionSize
                    color: DetailTheme.secondaryText
                    anchors.verticalCenter: parent.verticalCenter
                }
                TextField {
                    id: tagField
                    objectName: "tagField"
                    width: filingLine.tagging.fieldWidth || 64
                    placeholderText: filingLine.tagging.placeholder
                    font.pixelSize: DetailTheme.captionSize
                    background: null
                    leftPadding: 2
                    rightPadding: 2
                    Accessible.name: filingLine.tagging.fieldAccessibleName
                    function commit() {
                        header.detail.commitTags(tagField.text)
                        tagField.clear()
                    }
                    onAccepted: tagField.commit()
                    // A typed tag is kept when the field loses focus.
                    onActiveFocusChanged: if (!activeFocus && tagField.text !== "") tagField.commit()
                }
            }
        }
    }

    ActionMenu {
        id: folderMenu
        objectName: "folderMenu"
        items: filingLine.folder.items
        onChosen: (key) => header.detail.chooseFolder(key)
    }

    ActionMenu {
        id: templateMenu
        objectName: "templateMenu"
        checkable: true
        // The built-in presets, then the person's templates.
        items: header.info.templateItems
        onChosen: (key) => { if (key !== "") header.detail.selectTemplate(key) }
    }
}
