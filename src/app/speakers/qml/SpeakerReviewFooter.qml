// The speaker review window's footer: a failed save with "Retry save", "Undo speaker change"
// with the outcome of the last change, the player that the window's "Listen" buttons start,
// and the reminder that notes are not rewritten.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

// Shows nothing until the window gives it its review.
ColumnLayout {
    id: footer
    property SpeakerReviewFacade review
    spacing: 6

    RowLayout {
        visible: (footer.review?.storageError ?? "") !== ""
        Layout.fillWidth: true
        SymbolImage { symbol: "exclamationmark.triangle.fill"; color: DetailTheme.caution }
        Label {
            textFormat: Text.PlainText
            text: (footer.review?.storageError ?? "")
            color: DetailTheme.caution
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Button {
            text: "Retry save"
            enabled: (footer.review?.canRetrySave ?? false)
            onClicked: footer.review.retrySave()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        // The sentence says why the button may be off (a change made elsewhere is kept), so it
        // shows on hover while the button is disabled too: a disabled control hears no hover.
        Item {
            implicitWidth: undoButton.implicitWidth
            implicitHeight: undoButton.implicitHeight
            HoverHandler { id: undoHover }
            Button {
                id: undoButton
                objectName: "undoSpeakerChange"
                anchors.fill: parent
                text: "\u21B6 Undo speaker change"
                Accessible.name: "Undo speaker change"
                Accessible.description: undoTip.text
                enabled: (footer.review?.canUndo ?? false)
                onClicked: footer.review.undo()
            }
            ToolTip {
                id: undoTip
                objectName: "undoSpeakerChangeTip"
                visible: undoHover.hovered
                text: "Undo the last change in this window; changes made elsewhere are preserved."
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "reviewResult"
            text: (footer.review?.result ?? "")
            color: DetailTheme.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    SavedAudioPlaybackView {
        meetingID: (footer.review?.meetingID ?? "")
        Layout.fillWidth: true
    }
    Label {
        text: "Speaker edits do not rewrite existing notes. Update the note when you\u2019re done if it needs the new names."
        font.pixelSize: DetailTheme.captionSize
        color: DetailTheme.secondaryText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
