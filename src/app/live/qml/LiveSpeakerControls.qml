// The switch of live speaker guesses with what they are doing: compact beside the switch in the
// live transcript panel, or in full with the status on its own line below (Settings →
// Recording). Turning guesses on always passes through the confirmation; turning them off is
// at once. The checkbox follows the controller, so "Not now" leaves it unchecked.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: controls
    property LiveSpeakerControlsFacade speakers: null
    property bool compact: false

    visible: speakers !== null
    spacing: 3

    // The switch's row is held by a plain item, not placed straight in the column: a row
    // nested in a layout is placed again only when its size hint changes, and "Paused" takes
    // the width "≤4 voices · beta" had, so the one shown after the other stayed where it was
    // never placed, drawn over the switch.
    Item {
        Layout.fillWidth: true
        implicitWidth: switchRow.implicitWidth
        implicitHeight: switchRow.implicitHeight

        RowLayout {
            id: switchRow
            width: parent.width
            spacing: 6
            CheckBox {
                text: "Live speaker guesses"
                font.pixelSize: DetailTheme.captionSize
                checked: controls.speakers !== null && controls.speakers.enabled
                ToolTip.visible: hovered
                ToolTip.text: "Experimental, optional processing on this computer. Supports up to four voices; may be wrong, especially with similar voices or distant speakers."
                Accessible.description: ToolTip.text
                // Checked changes rather than toggled, which the accessibility toggle action does
                // not send.
                onCheckedChanged: {
                    if (controls.speakers === null || checked === controls.speakers.enabled) return
                    const enabling = checked
                    checked = Qt.binding(() => controls.speakers !== null && controls.speakers.enabled)
                    if (enabling) {
                        confirmation.open()
                    } else {
                        controls.speakers.setEnabled(false)
                    }
                }
            }
            Label {
                textFormat: Text.PlainText
                visible: controls.compact && controls.speakers !== null && controls.speakers.enabled
                         && controls.speakers.compactText !== ""
                Layout.fillWidth: true
                text: controls.speakers ? controls.speakers.compactText : ""
                elide: Text.ElideRight
                font.pixelSize: DetailTheme.captionSize - 1
                color: DetailTheme.secondaryText
                ToolTip.visible: compactHover.hovered
                ToolTip.text: controls.speakers ? controls.speakers.statusText : ""
                Accessible.description: ToolTip.text
                HoverHandler { id: compactHover }
            }
            BusyIndicator {
                visible: controls.compact && controls.speakers !== null && controls.speakers.enabled
                         && controls.speakers.preparing
                running: visible
                implicitWidth: 16
                implicitHeight: 16
                Accessible.name: controls.speakers ? controls.speakers.statusText : ""
            }
            Button {
                id: pausedButton
                visible: controls.compact && controls.speakers !== null && controls.speakers.enabled
                         && controls.speakers.paused
                text: "Paused"
                font.pixelSize: DetailTheme.captionSize - 1
                ToolTip.visible: hovered
                ToolTip.text: controls.speakers ? controls.speakers.statusText : ""
                Accessible.description: ToolTip.text
                onClicked: pausedMenu.popup(pausedButton, 0, pausedButton.height)
                Menu {
                    id: pausedMenu
                    MenuItem {
                        text: controls.speakers ? controls.speakers.statusText : ""
                        enabled: false
                    }
                    MenuItem {
                        text: "Retry guesses…"
                        onTriggered: confirmation.open()
                    }
                }
            }
            Item {
                visible: controls.compact
                Layout.fillWidth: true
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: !controls.compact && controls.speakers !== null && controls.speakers.enabled
        spacing: 6
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: controls.speakers ? controls.speakers.statusText : ""
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: DetailTheme.captionSize - 1
            color: DetailTheme.secondaryText
            ToolTip.visible: fullHover.hovered
            ToolTip.text: text
            HoverHandler { id: fullHover }
        }
        Button {
            visible: controls.speakers !== null && controls.speakers.paused
            text: "Retry…"
            font.pixelSize: DetailTheme.captionSize - 1
            onClicked: confirmation.open()
        }
    }

    Sheet {
        id: confirmation
        objectName: "liveGuessesConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "Enable experimental live speaker guesses?"
        Label {
            text: "Audio stays on this computer. Guesses arrive a few seconds after speech and use extra processing power. They tell up to four voices apart and can miss or combine speakers; turn them off for larger groups. Unclear speech stays unassigned. Review names after stopping."
            wrapMode: Text.WordWrap
            width: 380
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                text: "Not now"
                onClicked: confirmation.close()
            }
            Button {
                text: "Enable guesses"
                highlighted: true
                onClicked: {
                    controls.speakers.setEnabled(true)
                    confirmation.close()
                }
            }
            Item { implicitWidth: 4 }
        }
    }
}
