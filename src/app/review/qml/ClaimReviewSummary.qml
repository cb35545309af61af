// The end of the statement review: its heading, the four counts, the button for the notes left
// out, and the recap to copy (with or without the unverified statements) in a preview.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: summary

    readonly property ClaimReviewFacade review: App.claimReview

    spacing: 14

    Label {
        textFormat: Text.PlainText
        text: summary.review.summaryHeading
        font.family: "serif"
        font.pixelSize: 18
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Layout.fillWidth: true
    }
    RowLayout {
        visible: summary.review.hasItems
        spacing: 18
        Count { value: summary.review.confirmedCount; label: "confirmed"; tint: AISetupPalette.confirmed }
        Count { value: summary.review.editedCount; label: "edited"; tint: palette.placeholderText }
        Count { value: summary.review.notSupportedCount; label: "not supported"; tint: AISetupPalette.caution }
        Count { value: summary.review.skippedCount; label: "left unverified"; tint: palette.placeholderText }
    }
    Button {
        visible: summary.review.alsoReviewTitle !== ""
        text: summary.review.alsoReviewTitle
        onClicked: summary.review.alsoReviewNotes()
    }
    Rectangle { color: palette.mid; height: 1; Layout.fillWidth: true }
    RowLayout {
        Layout.fillWidth: true
        CheckBox {
            text: "Include unverified items, labeled “unverified”"
            checked: summary.review.includeUnverified
            AccessibleClick {}
            onToggled: summary.review.includeUnverified = checked
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "claimReviewCopyRecap"
            text: summary.review.copied ? "Copied" : "Copy recap"
            icon.name: summary.review.copied ? "object-select" : "edit-copy"
            highlighted: true
            onClicked: summary.review.copyRecap()
        }
    }
    FocusScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: 180
        background: Rectangle { color: Qt.rgba(0.5, 0.5, 0.5, 0.12); radius: 8 }
        FocusTextArea {
            text: summary.review.recap
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.family: "monospace"
            padding: 10
            Accessible.name: "Recap preview"
        }
    }

    // One count over its label, read as one element.
    component Count: ColumnLayout {
        property int value
        property string label
        property color tint
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: value + " " + label
        Label {
            textFormat: Text.PlainText
            text: parent.value
            color: parent.tint
            font.pixelSize: 22
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        Label { textFormat: Text.PlainText; text: parent.label; font.pixelSize: 11; color: palette.placeholderText; Accessible.ignored: true }
    }
}
