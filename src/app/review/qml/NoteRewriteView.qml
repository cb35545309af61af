// The rewrite sheet over the main window, open while the window asks for it: the original AI
// note (read-only, its selection is the part to rewrite) beside the proposed replacement, the
// request, where the preview sends what, and "Preview rewrite", "Accept rewrite" and "Undo
// acceptance". Texts and enabling come from App.noteRewrite; Escape closes, which cancels a
// preview in flight.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    readonly property NoteRewriteFacade rewrite: App.noteRewrite

    objectName: "noteRewriteSheet"
    visible: sheet.rewrite !== null && sheet.rewrite.open
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 20
    width: sheet.fittedWidth(800)
    height: sheet.fittedHeight(640)
    onOpened: originalText.forceActiveFocus()

    ColumnLayout {
        objectName: "noteRewrite"
        anchors.fill: parent
        spacing: 12

        Keys.onEscapePressed: sheet.rewrite.close()

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "Rewrite notes"
                font.pixelSize: 20
                font.bold: true
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            Button {
                text: "Done"
                onClicked: sheet.rewrite.close()
            }
        }
        Label {
            text: "Select text in Original to rewrite that part, or leave it unselected to rewrite the whole note. Your own notes and transcript stay unchanged."
            color: DetailTheme.secondaryText
            font.pixelSize: DetailTheme.captionSize
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        SplitView {
            objectName: "rewriteTexts"
            orientation: Qt.Horizontal
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 240

            ColumnLayout {
                SplitView.minimumWidth: 260
                SplitView.fillWidth: true
                spacing: 6
                Label {
                    text: "Original"
                    font.bold: true
                }
                FocusScrollView {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    FocusTextArea {
                        id: originalText
                        objectName: "rewriteOriginal"
                        text: sheet.rewrite.original
                        readOnly: true
                        selectByMouse: true
                        selectByKeyboard: true
                        persistentSelection: true
                        enabled: !sheet.rewrite.running
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        font.pixelSize: DetailTheme.bodySize
                        Accessible.name: "Original"
                    }
                }
            }
            ColumnLayout {
                SplitView.minimumWidth: 260
                spacing: 6
                Label {
                    textFormat: Text.PlainText
                    text: sheet.rewrite.accepted ? "Accepted rewrite" : "Proposed replacement"
                    font.bold: true
                }
                Label {
                    visible: !sheet.rewrite.hasProposal
                    text: "The proposed text will appear here. Nothing changes until you accept it."
                    color: DetailTheme.secondaryText
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignTop
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                FocusScrollView {
                    visible: sheet.rewrite.hasProposal
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    FocusTextArea {
                        id: proposed
                        objectName: "rewriteProposal"
                        text: sheet.rewrite.replacement
                        enabled: !sheet.rewrite.accepted
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        font.pixelSize: DetailTheme.bodySize
                        Accessible.name: "Proposed text"
                        // The style draws no frame round a text area; this one is edited.
                        background: Rectangle { radius: 7; border.width: 1; border.color: palette.mid; color: palette.base }
                        onTextChanged: {
                            if (proposed.text !== sheet.rewrite.replacement)
                                sheet.rewrite.replacement = proposed.text
                        }
                    }
                }
            }
        }

        Label {
            textFormat: Text.PlainText
            visible: sheet.rewrite.replaceCaption !== ""
            text: sheet.rewrite.replaceCaption
            color: DetailTheme.secondaryText
            font.pixelSize: DetailTheme.captionSize
        }
        FocusTextArea {
            id: requestField
            objectName: "rewriteRequest"
            text: sheet.rewrite.request
            placeholderText: "How should Nolt rewrite it?"
            enabled: !sheet.rewrite.running
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            Accessible.name: "How should Nolt rewrite it?"
            background: Rectangle { radius: 7; border.width: 1; border.color: palette.mid; color: palette.base }
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(requestField.lineCount, 2), 4)
                                    * requestField.font.pixelSize * 1.4 + requestField.topPadding
                                    + requestField.bottomPadding
            onTextChanged: {
                if (requestField.text !== sheet.rewrite.request)
                    sheet.rewrite.request = requestField.text
            }
        }
        Label {
            textFormat: Text.PlainText
            text: sheet.rewrite.providerNotice
            color: DetailTheme.secondaryText
            font.pixelSize: DetailTheme.captionSize
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        TextEdit {
            visible: sheet.rewrite.error !== ""
            text: sheet.rewrite.error
            readOnly: true
            selectByMouse: true
            color: DetailTheme.orange
            wrapMode: TextEdit.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: sheet.rewrite.error
            Layout.fillWidth: true
        }
        Label {
            visible: sheet.rewrite.refusesProposal
            text: "This preview cannot be accepted. Check its text, or request a fresh rewrite if the note or sources changed."
            color: DetailTheme.orange
            font.pixelSize: DetailTheme.captionSize
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            BusyIndicator {
                visible: sheet.rewrite.running
                running: visible
                implicitWidth: 24
                implicitHeight: 24
            }
            Label {
                visible: sheet.rewrite.running
                text: "Preparing a preview…"
            }
            Button {
                visible: sheet.rewrite.running
                text: "Cancel"
                onClicked: sheet.rewrite.cancel()
            }
            Button {
                visible: !sheet.rewrite.running
                text: "Preview rewrite"
                enabled: sheet.rewrite.canPreview
                onClicked: sheet.rewrite.preview(originalText.selectionStart, originalText.selectionEnd)
            }
            Item { Layout.fillWidth: true }
            Label {
                textFormat: Text.PlainText
                visible: sheet.rewrite.accepted
                text: "\u2714 " + "Saved"
                color: DetailTheme.good
                Accessible.name: "Saved"
            }
            Button {
                visible: sheet.rewrite.accepted
                text: "Undo acceptance"
                enabled: sheet.rewrite.canUndo
                onClicked: sheet.rewrite.undo()
            }
            Button {
                visible: !sheet.rewrite.accepted
                text: "Accept rewrite"
                highlighted: true
                enabled: sheet.rewrite.canAccept
                onClicked: sheet.rewrite.accept()
            }
        }
        Label {
            text: "AI can make mistakes. Acceptance does not confirm any rewritten statement against the recording."
            color: DetailTheme.secondaryText
            font.pixelSize: DetailTheme.captionSize
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
