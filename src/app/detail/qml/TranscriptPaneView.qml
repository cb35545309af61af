// The transcript and audio column of a meeting's detail: the header with the Full text or
// Passages switch; where the call plays, the language, the notes about the audio, the saved
// recordings and the speakers, scrolling in the room the passages leave them; the statement
// being linked, the playback bar, and the passage list with its find field, or the full
// transcript text to edit.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: column
    readonly property MeetingDetailFacade detail: App.meetingDetail
    readonly property transcriptPaneValue info: column.detail.transcript
    // The row of the passage last played from the list, or -1.
    property int playedPassage: -1

    objectName: "transcriptPane"
    spacing: 8
    // The height the passages, or the full text, keep below the blocks above them.
    readonly property real belowRoom: column.info.showsPassages ? passagesBox.Layout.minimumHeight : 120

    // A note on the transcript, shown when it says something.
    component NoteLine: Label {
        visible: text !== ""
        color: DetailTheme.secondaryText
        wrapMode: Text.WordWrap
        font.pixelSize: DetailTheme.captionSize
    }

    // The Report issue menu of the passage `reportMenu.passageID`.
    function openReport(passageID, available, anchor) {
        reportMenu.passageID = passageID
        reportMenu.items = column.detail.reportItems(available)
        reportMenu.popup(anchor, 0, anchor.height)
    }

    ActionMenu {
        id: reportMenu
        objectName: "reportMenu"
        property string passageID: ""
        onChosen: (key) => {
            if (key === "export")
                column.detail.exportClip(reportMenu.passageID)
            else
                column.detail.report(Number(key), reportMenu.passageID)
        }
    }

    RowLayout {
        id: header
        Layout.fillWidth: true
        Label {
            textFormat: Text.PlainText
            text: column.info.title
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "transcriptToggle"
            visible: column.info.hasToggle
            text: column.info.toggleTitle
            flat: true
            ToolTip.visible: hovered
            ToolTip.text: column.info.toggleHelp
            onClicked: column.detail.toggleRawTranscript()
        }
    }

    // What sits above the passages scrolls within the room they leave: a long meeting's
    // recordings and speakers would otherwise squeeze the passage list to a line on a laptop.
    CappedHeightScroll {
        id: blocks
        objectName: "transcriptBlocks"
        // The passages are what a person reads here: they keep their readable height and at
        // least 45% of the column. The full text scrolls and is edited in its readable height:
        // holding more of the column for it hid the speakers behind it on a laptop.
        cap: Math.max(column.height / 4,
                      column.height - header.implicitHeight
                      - Math.max(column.belowRoom, column.info.showsPassages ? column.height * 0.45 : 0)
                      - 3 * column.spacing
                      - (claimBanner.visible ? claimBanner.implicitHeight + column.spacing : 0)
                      - (playback.visible ? playback.implicitHeight + column.spacing : 0))
        // Rows keep clear of the scroll bar.
        // Always, not only while it scrolls: a width that followed the bar would rewrap the rows,
        // change their height and flip the bar again inside one layout pass.
        readonly property real rowWidth: blocks.width - 14
        Layout.fillWidth: true
        // Its cap keeps it small enough: the column never squeezes it further.
        Layout.minimumHeight: implicitHeight
        Layout.preferredHeight: implicitHeight

        ColumnLayout {
            objectName: "captureModeBox"
            spacing: 4
            width: blocks.rowWidth
            Label {
                textFormat: Text.PlainText
                text: column.info.captureModeTitle
                font.pixelSize: DetailTheme.captionSize
                font.weight: Font.DemiBold
            }
            // The switch goes under the choice where the column is narrow.
            Flow {
                spacing: 8
                Layout.fillWidth: true
                SegmentRow {
                    objectName: "captureMode"
                    titles: Array.from(column.info.captureModes)
                    currentIndex: column.info.otherDevice ? 1 : 0
                    fillsWidth: false
                    Accessible.name: column.info.captureModeTitle
                    onChosen: (index) => column.detail.setOtherDevice(index === 1)
                }
                CheckBox {
                    objectName: "rememberChoice"
                    visible: column.info.showsRememberChoice
                    text: column.info.rememberChoiceTitle
                    checked: column.info.rememberChoice
                    AccessibleClick {}
                    font.pixelSize: DetailTheme.captionSize
                    onToggled: column.detail.setRememberChoice(checked)
                }
            }
        }

        // The menu goes under its label where the row has no room for both, so that its text
        // shows whole.
        Flow {
            id: languageBox
            objectName: "languageBox"
            visible: column.info.showsLanguage
            spacing: 8
            width: blocks.rowWidth
            Label {
                height: languageMenu.height
                verticalAlignment: Text.AlignVCenter
                text: "Transcription language"
                font.pixelSize: DetailTheme.captionSize
                font.weight: Font.DemiBold
            }
            ComboBox {
                id: languageMenu
                objectName: "languageMenu"
                model: column.info.languages
                textRole: "label"
                currentIndex: column.info.languageIndex
                // As wide as the chosen language's text, where the column has room.
                readonly property TextInput shownField: languageMenu.contentItem as TextInput
                implicitWidth: Math.ceil(shownText.advanceWidth) + leftPadding + rightPadding
                               + (shownField ? shownField.leftPadding + shownField.rightPadding : 0)
                width: Math.min(implicitWidth, languageBox.width)
                TextMetrics {
                    id: shownText
                    font: languageMenu.font
                    text: languageMenu.displayText
                }
                font.pixelSize: DetailTheme.captionSize
                Accessible.name: "Transcription language"
                ToolTip.visible: hovered
                ToolTip.text: column.info.languageHelp
                delegate: ItemDelegate {
                    id: languageRow
                    required property languageEntry modelData
                    readonly property bool divider: languageRow.modelData.divider
                    width: ListView.view ? ListView.view.width : implicitWidth
                    enabled: !languageRow.divider
                    text: languageRow.divider ? "" : languageRow.modelData.label
                    font.pixelSize: DetailTheme.captionSize
                    implicitHeight: languageRow.divider ? 9 : implicitContentHeight + topPadding + bottomPadding
                    Rectangle {
                        visible: languageRow.divider
                        anchors.centerIn: parent
                        width: parent.width - 16
                        height: 1
                        color: DetailTheme.quaternaryFill
                    }
                }
                onActivated: (index) => column.detail.setTranscriptionLanguage(index)
            }
        }

        NoteLine { text: column.info.otherDeviceNote; width: blocks.rowWidth }
        NoteLine { text: column.info.showsLanguage ? column.info.lastTranscribed : ""; width: blocks.rowWidth }
        NoteLine { text: column.info.importNote; width: blocks.rowWidth }
        // Silence another device's recording explains is grey; a silent track here is orange.
        Rectangle {
            id: silenceBox
            objectName: "silenceGuidance"
            visible: column.info.silenceGuidance !== ""
            width: blocks.rowWidth
            implicitHeight: silenceRow.implicitHeight + 18
            radius: 8
            readonly property color tint: column.info.silenceExpected ? DetailTheme.secondaryText : DetailTheme.orange
            color: Qt.rgba(tint.r, tint.g, tint.b, 0.1)
            RowLayout {
                id: silenceRow
                anchors.fill: parent
                anchors.margins: 9
                spacing: 6
                Label {
                    objectName: "silenceSymbol"
                    textFormat: Text.PlainText
                    text: column.info.silenceSymbol
                    color: silenceBox.tint
                    font.pixelSize: DetailTheme.captionSize
                    Accessible.ignored: true
                    Layout.alignment: Qt.AlignTop
                }
                Label {
                    objectName: "silenceText"
                    textFormat: Text.PlainText
                    text: column.info.silenceGuidance
                    color: silenceBox.tint
                    wrapMode: Text.WordWrap
                    font.pixelSize: DetailTheme.captionSize
                    Layout.fillWidth: true
                }
            }
        }

        SavedRecordingBox {
            width: blocks.rowWidth
        }

        SpeakersPanel {
            visible: column.info.showsSpeakers
            width: blocks.rowWidth
        }
    }

    Rectangle {
        id: claimBanner
        objectName: "claimBanner"
        visible: column.info.hasClaimBanner
        radius: 8
        color: Qt.rgba(DetailTheme.orange.r, DetailTheme.orange.g, DetailTheme.orange.b, 0.12)
        Layout.fillWidth: true
        implicitHeight: bannerRow.implicitHeight + 18
        RowLayout {
            id: bannerRow
            anchors.fill: parent
            anchors.margins: 9
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    text: column.info.claimTitle
                    font.pixelSize: DetailTheme.captionSize
                    font.weight: Font.DemiBold
                }
                Label {
                    textFormat: Text.PlainText
                    text: column.info.claimText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.pixelSize: DetailTheme.captionSize
                    Layout.fillWidth: true
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        text: "Play a passage first, then confirm the match."
                        wrapMode: Text.WordWrap
                        font.pixelSize: DetailTheme.captionSize - 1
                        color: DetailTheme.secondaryText
                        Layout.fillWidth: true
                    }
                    Button {
                        text: "Cancel"
                        flat: true
                        onClicked: column.detail.cancelLinking()
                    }
                }
            }
        }
    }

    SavedAudioPlaybackView {
        id: playback
        meetingID: column.detail.meetingID
        Layout.fillWidth: true
    }

    // The passages with their find field.
    ColumnLayout {
        id: passagesBox
        visible: column.info.showsPassages
        spacing: 6
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: findField.implicitHeight + (filterRow.visible ? filterRow.implicitHeight + spacing : 0)
                              + spacing + passageScroll.Layout.minimumHeight
        TextField {
            id: findField
            objectName: "findField"
            placeholderText: column.info.findPlaceholder
            // Named by its placeholder, so a screen reader user can find the passages too.
            Accessible.name: column.info.findPlaceholder
            text: column.detail.transcriptQuery
            Layout.fillWidth: true
            onTextEdited: column.detail.transcriptQuery = text
        }
        RowLayout {
            id: filterRow
            visible: column.info.hasFilter
            Label {
                textFormat: Text.PlainText
                objectName: "filterLabel"
                text: column.info.filter
                font.pixelSize: DetailTheme.captionSize
            }
            Button {
                objectName: "showAllButton"
                text: "Show all"
                flat: true
                onClicked: column.detail.showAllSpeakers()
            }
        }
        // Its bar shows while there are more passages, and a passage's focused button is brought into sight.
        FocusScrollView {
            id: passageScroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 120

            ListView {
                id: passages
                objectName: "passageList"
                model: column.detail.passages
                spacing: 8
                clip: true
                reuseItems: true
                // The passage last played keeps wholly in view while the playback bar above the
                // list opens and takes its height.
                onModelChanged: column.playedPassage = -1
                onHeightChanged: {
                    const played = column.playedPassage
                    if (played >= 0 && played < count && App.savedAudio && App.savedAudio.meetingID !== "")
                        positionViewAtIndex(played, ListView.Contain)
                }
                // Each of the row's properties is set from the passage's role of the same name.
                delegate: PassageRowView {
                    id: passageRow
                    required property int index
                    required passageID
                    required pauses
                    required tag
                    required time
                    required text
                    required available
                    required uncertain
                    required playing
                    required highlighted
                    required pinned
                    required playHelp
                    required suggestion
                    required useSpellingEnabled
                    required repairEnabled
                    required pinTitle
                    required showsConfirm
                    required confirmEnabled
                    width: ListView.view.width - 12
                    // A row waiting for reuse is only culled, which the accessibility tree still
                    // reads as a shown passage: hide it until it is used again.
                    ListView.onPooled: visible = false
                    ListView.onReused: visible = true
                    onPlayRequested: () => { column.playedPassage = passageRow.index }
                    onReportRequested: (anchor) => column.openReport(passageID, available, anchor)
                }
            }
        }
        // A find or a filter that leaves no passage says so, over the list and not scrolling with it.
        ColumnLayout {
            objectName: "noResults"
            parent: passages
            visible: column.info.noResults !== ""
            anchors.centerIn: parent
            width: Math.min(passages.width - 24, 320)
            spacing: 4
            Label {
                textFormat: Text.PlainText
                text: column.info.noResults
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
                text: column.info.noResultsHint
                font.pixelSize: DetailTheme.captionSize
                color: DetailTheme.secondaryText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
        }
    }

    // The full transcript text, or its placeholder.
    FocusScrollView {
        visible: !column.info.showsPassages
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 120
        FocusTextArea {
            id: fullText
            objectName: "fullTranscript"
            // Held only while it shows: laying out the text of a long transcript behind its
            // passages took minutes and several times the text's memory.
            text: column.info.showsPassages ? "" : column.detail.fullTranscript
            placeholderText: column.info.placeholder
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            onTextChanged: {
                if (!column.info.showsPassages && fullText.text !== column.detail.fullTranscript)
                    column.detail.setTranscriptText(fullText.text)
            }
        }
    }
}
