// The voice groups of the speaker review window, with "Needs review first" putting those with
// the most passages to review first; choosing one shows its passages.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

// Shows nothing until the window gives it its review.
ColumnLayout {
    id: sidebar
    property SpeakerReviewFacade review
    spacing: 6

    Label {
        text: "Voice groups"
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
    }
    CheckBox {
        text: "Needs review first"
        checked: (sidebar.review?.prioritizeReview ?? false)
        onCheckedChanged: if (checked !== sidebar.review.prioritizeReview) sidebar.review.prioritizeReview = checked
    }
    FocusScrollView {
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        ColumnLayout {
            width: sidebar.width
            spacing: 4
            Repeater {
                model: (sidebar.review?.groups ?? [])
                delegate: ItemDelegate {
                    id: groupRow
                    required property reviewGroupValue modelData
                    Layout.fillWidth: true
                    highlighted: groupRow.modelData.chosen
                    Accessible.name: groupRow.modelData.accessibleName
                    onClicked: sidebar.review.choose(groupRow.modelData.groupID)
                    background: Rectangle {
                        radius: 6
                        color: groupRow.highlighted ? DetailTheme.plumSoft : "transparent"
                    }
                    contentItem: ColumnLayout {
                        spacing: 1
                        Label {
                            textFormat: Text.PlainText
                            text: groupRow.modelData.name
                            font.weight: Font.DemiBold
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            Layout.fillWidth: true
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: groupRow.modelData.countText
                            font.pixelSize: DetailTheme.captionSize
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: groupRow.modelData.summary
                            font.pixelSize: DetailTheme.captionSize
                            color: DetailTheme.secondaryText
                        }
                    }
                }
            }
        }
    }
    Label {
        text: "Groups are suggestions, not a count of people. Unassigned passages can contain several voices."
        font.pixelSize: DetailTheme.captionSize
        color: DetailTheme.secondaryText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
