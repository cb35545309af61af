// The "Story chapters" sheet over the main window, open while the window asks for it: the list of
// the meeting's chapters ("New chapter", "Edit and review…", "Export folder…", "Delete draft"),
// the editor of one chapter (its title and text, the passages and photos to share, "Save draft",
// "Preview sharing copy") and the sharing copy to accept ("Save reviewed chapter"). Texts and
// enabling come from App.storyChapters; Escape closes what is in front.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    readonly property StoryChaptersFacade chapters: App.storyChapters

    objectName: "storyChaptersSheet"
    visible: sheet.chapters !== null && sheet.chapters.open
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 20
    width: sheet.fittedWidth(sheet.chapters && sheet.chapters.face !== "list" ? 860 : 760)
    height: sheet.fittedHeight(sheet.chapters && sheet.chapters.face !== "list" ? 640 : 550)

    ColumnLayout {
        anchors.fill: parent
        spacing: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: "Story chapters"
        Keys.onEscapePressed: {
            if (sheet.chapters.face === "list") {
                sheet.chapters.close()
            } else {
                sheet.chapters.closeEditor()
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(heading.implicitHeight, buttons.implicitHeight)
            Label {
                textFormat: Text.PlainText
                id: heading
                text: sheet.chapters.face === "list" ? "Story chapters"
                    : sheet.chapters.face === "compose" ? "Build a chapter" : "Review the sharing copy"
                font.pixelSize: 20
                font.weight: Font.Bold
                elide: Text.ElideRight
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Heading
            }
            Row {
                id: buttons
                spacing: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                SymbolButton {
                    visible: sheet.chapters.face === "list"
                    symbol: "plus"
                    text: "New chapter"
                    enabled: !sheet.chapters.exporting && sheet.chapters.hasMeeting
                    onClicked: sheet.chapters.newChapter()
                }
                Button {
                    visible: sheet.chapters.face === "list"
                    text: "Done"
                    enabled: !sheet.chapters.exporting
                    onClicked: sheet.chapters.close()
                }
                Button {
                    visible: sheet.chapters.face !== "list"
                    text: "Cancel"
                    enabled: !sheet.chapters.busy
                    onClicked: sheet.chapters.closeEditor()
                }
            }
        }

        Label {
            visible: !sheet.chapters.hasMeeting
            text: "This meeting is unavailable."
        }

        // The list of chapters.
        ColumnLayout {
            visible: sheet.chapters.hasMeeting && sheet.chapters.face === "list"
            spacing: 14
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                text: "Choose the text, audio passages, and photos you want to share. Review the complete sharing copy before export. Your full meeting stays in Nolt."
                wrapMode: Text.Wrap
                color: palette.placeholderText
                Layout.fillWidth: true
            }
            FocusScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    ColumnLayout {
                        visible: sheet.chapters.chapters.length === 0
                        spacing: 4
                        Layout.fillWidth: true
                        RowLayout {
                            SymbolImage { symbol: "book.pages"; color: palette.windowText }
                            Label { text: "Make a chapter"; font.weight: Font.DemiBold }
                        }
                        Label {
                            text: "A family story, a walkthrough, or a research excerpt can travel as an ordinary folder with text, photos, and audio clips."
                            wrapMode: Text.Wrap
                            color: palette.placeholderText
                            Layout.fillWidth: true
                        }
                    }
                    Repeater {
                        model: sheet.chapters.chapters
                        delegate: Rectangle {
                            id: card
                            required property storyChapterValue modelData
                            radius: 10
                            color: Qt.rgba(0.5, 0.5, 0.5, 0.12)
                            implicitHeight: cardColumn.implicitHeight + 28
                            Layout.fillWidth: true
                            ColumnLayout {
                                id: cardColumn
                                anchors.fill: parent
                                anchors.margins: 14
                                spacing: 8
                                Label { text: card.modelData.title; textFormat: Text.PlainText; font.weight: Font.DemiBold }
                                Label { textFormat: Text.PlainText; text: card.modelData.caption; color: palette.placeholderText }
                                RowLayout {
                                    Layout.fillWidth: true
                                    Button {
                                        text: "Edit and review…"
                                        enabled: !sheet.chapters.exporting
                                        onClicked: sheet.chapters.edit(card.modelData.id)
                                    }
                                    SymbolButton {
                                        symbol: "square.and.arrow.up"
                                        text: card.modelData.exporting ? "Exporting…" : "Export folder…"
                                        enabled: !sheet.chapters.exporting && card.modelData.reviewed
                                        onClicked: sheet.chapters.exportChapter(card.modelData.id)
                                    }
                                    Item { Layout.fillWidth: true }
                                    Button {
                                        text: "Delete draft"
                                        enabled: !sheet.chapters.exporting
                                        onClicked: sheet.chapters.askToRemove(card.modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Label {
                visible: text !== ""
                text: sheet.chapters.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#c0392b"
                font.pixelSize: 12
                Layout.fillWidth: true
            }
            Label {
                visible: text !== ""
                text: sheet.chapters.exported
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                Layout.fillWidth: true
            }
            Label {
                text: "Export includes only chosen content. Sharing review does not mark chapter text as a confirmed spoken claim."
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: palette.placeholderText
                Layout.fillWidth: true
            }
        }

        // The compose pane.
        RowLayout {
            visible: sheet.chapters.hasMeeting && sheet.chapters.face === "compose"
            enabled: !sheet.chapters.busy
            spacing: 16
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                TextField {
                    placeholderText: "Chapter title"
                    Accessible.name: "Chapter title"
                    text: sheet.chapters.title
                    Layout.fillWidth: true
                    onTextEdited: sheet.chapters.setTitle(text)
                }
                Label { text: "Your chapter text"; font.weight: Font.DemiBold }
                FocusScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    // Framed as the other long text fields are, so it reads as a place to write.
                    background: Rectangle { radius: 6; color: palette.base; border.width: 1; border.color: Qt.rgba(0.5, 0.5, 0.5, 0.3) }
                    FocusTextArea {
                        Accessible.name: "Your chapter text"
                        text: sheet.chapters.body
                        wrapMode: TextEdit.Wrap
                        onTextChanged: if (text !== sheet.chapters.body) sheet.chapters.setBody(text)
                    }
                }
                Label {
                    text: "Write or paste the version you want someone else to read. This text is separate from your meeting notes."
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: palette.placeholderText
                    Layout.fillWidth: true
                }
            }
            ColumnLayout {
                Layout.preferredWidth: 380
                Layout.maximumWidth: 380
                Layout.fillHeight: true
                Label { text: "Choose audio and photos"; font.weight: Font.DemiBold }
                TextField {
                    placeholderText: "Find a passage"
                    Accessible.name: "Find a passage"
                    text: sheet.chapters.query
                    Layout.fillWidth: true
                    onTextEdited: sheet.chapters.setQuery(text)
                }
                FocusScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth
                    ColumnLayout {
                        width: parent.width
                        spacing: 8
                        ColumnLayout {
                            visible: sheet.chapters.unavailable
                            Layout.fillWidth: true
                            Label {
                                text: "Some saved selections are unavailable or need a newer Nolt. Remove them explicitly to review the remaining content."
                                wrapMode: Text.Wrap
                                font.pixelSize: 12
                                color: palette.placeholderText
                                Layout.fillWidth: true
                            }
                            Button { text: "Remove unavailable selections"; onClicked: sheet.chapters.removeUnavailable() }
                        }
                        Label { textFormat: Text.PlainText; text: sheet.chapters.passagesHeading; font.weight: Font.Bold }
                        Label {
                            text: "Clips use exactly the selected passage range. Replay it to check that the boundaries fit what you want to share."
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: palette.placeholderText
                            Layout.fillWidth: true
                        }
                        Repeater {
                            model: sheet.chapters.passages
                            delegate: ColumnLayout {
                                id: passage
                                required property storyPassageValue modelData
                                Layout.fillWidth: true
                                CheckBox {
                                    id: passageBox
                                    contentItem: PlainControlText { control: passageBox }
                                    text: passage.modelData.text
                                    checked: passage.modelData.chosen
                                    Layout.fillWidth: true
                                    // Also when a screen reader toggles it, which sends no toggled().
                                    onCheckedChanged: if (checked !== passage.modelData.chosen) sheet.chapters.choosePassage(passage.modelData.id, checked)
                                }
                                RowLayout {
                                    Label { textFormat: Text.PlainText; text: passage.modelData.caption; font.pixelSize: 12; color: palette.placeholderText }
                                    Button {
                                        text: "Listen"
                                        flat: true
                                        enabled: passage.modelData.canListen
                                        Accessible.name: "Listen to " + passage.modelData.text
                                        onClicked: sheet.chapters.listen(passage.modelData.id)
                                    }
                                }
                            }
                        }
                        Label {
                            visible: sheet.chapters.morePassages
                            textFormat: Text.PlainText
                            text: sheet.chapters.morePassagesNote
                            font.pixelSize: 12
                            color: palette.placeholderText
                        }
                        Label { textFormat: Text.PlainText; text: sheet.chapters.photosHeading; font.weight: Font.Bold }
                        Repeater {
                            model: sheet.chapters.photos
                            delegate: CheckBox {
                                id: photo
                                contentItem: PlainControlText { control: photo }
                                required property storyPhotoValue modelData
                                text: photo.modelData.label
                                checked: photo.modelData.chosen
                                Layout.fillWidth: true
                                onCheckedChanged: if (checked !== photo.modelData.chosen) sheet.chapters.choosePhoto(photo.modelData.id, checked)
                            }
                        }
                    }
                }
            }
        }

        // The sharing copy.
        ColumnLayout {
            visible: sheet.chapters.hasMeeting && sheet.chapters.face === "sharingCopy"
            spacing: 10
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                textFormat: Text.PlainText
                text: sheet.chapters.copyNotice
                wrapMode: Text.Wrap
                color: palette.placeholderText
                Layout.fillWidth: true
            }
            FocusScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width
                    spacing: 10
                    Label { text: sheet.chapters.copyTitle; textFormat: Text.PlainText; font.pixelSize: 20; font.weight: Font.Bold }
                    SelectableText {
                        objectName: "copyBody"
                        text: sheet.chapters.copyBody
                        Layout.fillWidth: true
                    }
                    Repeater {
                        model: sheet.chapters.copyPassages
                        delegate: ColumnLayout {
                            id: clip
                            required property storyCopyPassageValue modelData
                            Layout.fillWidth: true
                            Label { textFormat: Text.PlainText; text: clip.modelData.headline; font.weight: Font.DemiBold }
                            SelectableText { objectName: "copyPassageText"; text: clip.modelData.text; Layout.fillWidth: true }
                            Button { text: "Listen to selected range"; onClicked: sheet.chapters.listen(clip.modelData.id) }
                        }
                    }
                    Repeater {
                        model: sheet.chapters.copyPhotos
                        delegate: ColumnLayout {
                            id: shared
                            required property storyCopyPhotoValue modelData
                            Layout.fillWidth: true
                            Label { textFormat: Text.PlainText; text: shared.modelData.headline; font.weight: Font.DemiBold }
                            ChapterPhotoPreview {
                                visible: shared.modelData.source !== ""
                                source: shared.modelData.source
                                name: shared.modelData.headline
                                Layout.maximumHeight: 220
                                Layout.fillWidth: true
                            }
                            SelectableText { objectName: "copyPhotoCaption"; text: shared.modelData.caption; Layout.fillWidth: true }
                        }
                    }
                    Label {
                        text: "The exported copy also explains that chapter text and captions are person-reviewed context, and passage text is a transcription to check against the clips."
                        wrapMode: Text.Wrap
                        color: palette.placeholderText
                        Layout.fillWidth: true
                    }
                }
            }
            CheckBox {
                text: "I reviewed this sharing copy, including the clip boundaries, and it is ready to share."
                checked: sheet.chapters.accepted
                onCheckedChanged: if (checked !== sheet.chapters.accepted) sheet.chapters.setAccepted(checked)
            }
        }

        Label {
            visible: sheet.chapters.face !== "list" && text !== ""
            text: sheet.chapters.editorError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#c0392b"
            font.pixelSize: 12
            Layout.fillWidth: true
        }

        RowLayout {
            visible: sheet.chapters.hasMeeting && sheet.chapters.face !== "list"
            Layout.fillWidth: true
            Button {
                visible: sheet.chapters.face === "sharingCopy"
                text: "Back to editing"
                enabled: !sheet.chapters.busy
                onClicked: sheet.chapters.backToEditing()
            }
            Item { Layout.fillWidth: true }
            Button {
                visible: sheet.chapters.face === "compose"
                text: "Save draft"
                enabled: !sheet.chapters.busy
                onClicked: sheet.chapters.saveDraft()
            }
            Button {
                visible: sheet.chapters.face === "compose"
                text: sheet.chapters.busy ? "Preparing…" : "Preview sharing copy"
                enabled: !sheet.chapters.busy && sheet.chapters.title !== ""
                onClicked: sheet.chapters.preview()
            }
            Button {
                visible: sheet.chapters.face === "sharingCopy"
                text: "Save reviewed chapter"
                highlighted: true
                enabled: sheet.chapters.accepted && !sheet.chapters.busy
                onClicked: sheet.chapters.saveReviewed()
            }
        }
    }

    Sheet {
        title: "Delete this chapter draft? Original recordings and photos are kept."
        visible: sheet.chapters !== null && sheet.chapters.removing
        modal: true
        anchors.centerIn: parent
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            Button { text: "Cancel"; onClicked: sheet.chapters.cancelRemoval() }
            Button { text: "Delete draft"; onClicked: sheet.chapters.confirmRemoval() }
        }
    }
}
