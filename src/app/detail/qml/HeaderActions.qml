// The row of further actions beside a meeting's title: Update notes, the Add menu, Brief, Ask,
// then the icon-only transcript button and More menu. `compact` shows the buttons by their symbols alone.
import QtQuick
import Nolt

Row {
    id: row
    property bool compact: false
    // The width of the titled row, as last measured while it showed: what its caller weighs
    // against the room there is, which the compact row shown meanwhile does not tell.
    property real wideWidth: 0
    readonly property MeetingDetailFacade detail: App.meetingDetail

    onImplicitWidthChanged: if (!row.compact) row.wideWidth = row.implicitWidth

    objectName: "headerActions"
    spacing: 6

    Repeater {
        model: row.compact ? row.detail.compactActions : row.detail.wideActions
        delegate: AdaptiveLabelButton {
            id: control
            required property actionEntry modelData
            objectName: "action_" + modelData.key
            symbol: modelData.symbol
            title: modelData.title
            help: modelData.help
            compact: modelData.compact
            enabled: modelData.enabled
            onClicked: {
                if (control.modelData.key === "add")
                    addMenu.popup(control, 0, control.height)
                else
                    App.meetingDetail.secondary(control.modelData.key)
            }
            // The Add control's menu; a delegate reaches nothing outside itself but App.
            ActionMenu {
                id: addMenu
                objectName: control.modelData.key === "add" ? "addMenu" : ""
                items: control.modelData.key === "add" ? App.meetingDetail.addItems : []
                onChosen: (key) => App.meetingDetail.secondary(key)
            }
        }
    }

    GlyphButton {
        objectName: "transcriptButton"
        text: row.detail.header.transcriptSymbol
        name: row.detail.header.transcriptToggle
        help: row.detail.header.transcriptToggle
        onClicked: row.detail.toggleTranscript()
    }

    GlyphButton {
        id: moreButton
        objectName: "moreButton"
        text: row.detail.more.symbol
        name: row.detail.more.title
        help: row.detail.more.help
        onClicked: moreMenu.popup(moreButton, 0, moreButton.height)
    }

    ActionMenu {
        id: moreMenu
        objectName: "moreMenu"
        items: row.detail.more.items
        onChosen: (key) => row.detail.moreAction(key)
    }
}
