// The speaker review window's header: the task and the meeting, "Find speakers" (or "Find
// again"), the microphone switch when the meeting has a microphone recording, the running
// search with its progress and "Cancel", why edits wait, and this meeting's search error.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

// Shows nothing until the window gives it its review.
ColumnLayout {
    id: header
    property SpeakerReviewFacade review
    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Label {
                text: "Review speakers"
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Label {
                text: (header.review?.meetingTitle ?? "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
                ToolTip.visible: titleHover.hovered && truncated
                ToolTip.text: (header.review?.meetingTitle ?? "")
                HoverHandler { id: titleHover }
            }
            Label {
                text: "Listen to a sample, name the voice, then fix any exceptions."
                color: DetailTheme.secondaryText
            }
        }
        SymbolButton {
            symbol: "person.wave.2"
            text: (header.review?.findTitle ?? "")
            enabled: (header.review?.canFind ?? false)
            onClicked: header.review.find()
        }
    }
    RowLayout {
        visible: (header.review?.showsMicrophone ?? false)
        Label { text: "Several people in the microphone audio?" }
        CheckBox {
            text: "Separate microphone voices"
            enabled: (header.review?.canEdit ?? false)
            checked: (header.review?.separatesMicrophone ?? false)
            // Also when a screen reader toggles it; a refused edit puts the stored mode back.
            onCheckedChanged: if (checked !== header.review.separatesMicrophone) header.review.separatesMicrophone = checked
        }
    }
    RowLayout {
        visible: (header.review?.finding ?? false)
        Layout.fillWidth: true
        BusyIndicator {
            running: (header.review?.finding ?? false)
            implicitWidth: 22
            implicitHeight: 22
            Accessible.name: "Finding speakers"
        }
        Label {
            textFormat: Text.PlainText
            text: (header.review?.findingMessage ?? "")
            Layout.fillWidth: true
        }
        Button {
            text: "Cancel"
            onClicked: header.review.cancelFind()
        }
    }
    Label {
        textFormat: Text.PlainText
        visible: (header.review?.status ?? "") !== ""
        text: (header.review?.status ?? "")
        color: DetailTheme.secondaryText
    }
    Label {
        textFormat: Text.PlainText
        visible: (header.review?.findError ?? "") !== ""
        text: (header.review?.findError ?? "")
        color: DetailTheme.caution
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
