// Where AI work runs: in full form the boundary card, then one row per path (on this computer,
// subscription, API key), each with its title, its promise about the person's data, the
// "Recommended" and "In use" marks, and, for the open row, the panel that sets the path up.
// The first run embeds the compact form (no card, smaller titles). Choosing a row changes no
// setting. Texts and state come from the AI setup's face.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: chooser

    property AISetupFacade setup: null
    property bool compact: false
    // Whether the API key panel offers its own monthly budget field.
    property bool keyBudgetShown: true

    spacing: 10
    Component.onCompleted: if (setup) setup.shown()

    AIBoundaryCard {
        visible: !chooser.compact
        setup: chooser.setup
        Layout.fillWidth: true
    }

    // The rows are made anew whenever the setup changes (a path coming into use, say): the row
    // that had the keyboard gives it to its new self, on its header or its open panel's first
    // control, as before.
    property int keyboardRow: -1
    property bool keyboardInPanel: false

    Repeater {
        model: chooser.setup ? chooser.setup.rows : []

        onItemRemoved: (index, item) => {
            const focused = item.Window.activeFocusItem
            for (let at = focused; at; at = at.parent) {
                if (at !== item) continue
                chooser.keyboardRow = index
                chooser.keyboardInPanel = focused !== item.header
                return
            }
        }
        onItemAdded: (index, item) => {
            if (index !== chooser.keyboardRow) return
            chooser.keyboardRow = -1
            item.takeKeyboard(chooser.keyboardInPanel)
        }

        Rectangle {
            id: row

            required property aiPathValue modelData
            readonly property Item header: header

            // The open panel's first control that takes the focus by Tab, else the header.
            function takeKeyboard(inPanel: bool) {
                const panels = [keyPanel, subscriptionPanel, privatePanel]
                for (const panel of panels) {
                    if (!inPanel || !panel.visible) continue
                    const first = panel.nextItemInFocusChain(true)
                    for (let at = first; at; at = at.parent) {
                        if (at !== panel) continue
                        first.forceActiveFocus(Qt.TabFocusReason)
                        return
                    }
                }
                header.forceActiveFocus(Qt.TabFocusReason)
            }

            Layout.fillWidth: true
            implicitHeight: rowColumn.implicitHeight + 20
            radius: 12
            color: modelData.open ? Qt.rgba(AISetupPalette.plum.r, AISetupPalette.plum.g, AISetupPalette.plum.b, 0.055) : "transparent"
            border.color: modelData.open ? Qt.rgba(AISetupPalette.plum.r, AISetupPalette.plum.g, AISetupPalette.plum.b, 0.35)
                                         : Qt.rgba(0.5, 0.5, 0.5, 0.20)

            ColumnLayout {
                id: rowColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 10
                spacing: 8

                AbstractButton {
                    id: header
                    Layout.fillWidth: true
                    implicitHeight: headerRow.implicitHeight
                    checkable: false
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: row.modelData.title
                    Accessible.description: row.modelData.promise
                    Accessible.checkable: true
                    Accessible.checked: row.modelData.open
                    onClicked: chooser.setup.choosePath(row.modelData.name)

                    RowLayout {
                        id: headerRow
                        width: parent.width
                        spacing: 10

                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 3
                            width: 16
                            height: 16
                            radius: 8
                            color: "transparent"
                            border.width: 2
                            border.color: row.modelData.open ? AISetupPalette.plum : Qt.rgba(0.5, 0.5, 0.5, 1)
                            Rectangle {
                                anchors.centerIn: parent
                                width: 8
                                height: 8
                                radius: 4
                                visible: row.modelData.open
                                color: AISetupPalette.plum
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            RowLayout {
                                spacing: 8
                                Label {
                                    textFormat: Text.PlainText
                                    text: row.modelData.title
                                    font.family: "serif"
                                    font.bold: true
                                    font.pixelSize: chooser.compact ? 14 : 17
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    visible: row.modelData.recommended
                                    text: chooser.setup ? chooser.setup.recommendedText : ""
                                    font.pixelSize: 11
                                    font.bold: true
                                    color: AISetupPalette.badgeText
                                    leftPadding: 6
                                    rightPadding: 6
                                    topPadding: 1
                                    bottomPadding: 1
                                    background: Rectangle {
                                        radius: height / 2
                                        color: Qt.rgba(AISetupPalette.peanut.r, AISetupPalette.peanut.g, AISetupPalette.peanut.b, 0.28)
                                    }
                                }
                                RowLayout {
                                    visible: row.modelData.inUse
                                    spacing: 3
                                    SymbolImage {
                                        symbol: "checkmark"
                                        size: 11
                                        color: AISetupPalette.confirmed
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        text: chooser.setup ? chooser.setup.inUseText : ""
                                        font.pixelSize: 11
                                        color: AISetupPalette.confirmed
                                    }
                                }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 5
                                SymbolImage {
                                    Layout.alignment: Qt.AlignTop
                                    symbol: row.modelData.local ? "lock" : "square.and.arrow.up"
                                    size: 12
                                    opacity: 0.7
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: row.modelData.promise
                                    wrapMode: Text.WordWrap
                                    opacity: 0.7
                                }
                            }
                        }
                    }
                }

                // Made with the row and given their facade only while open: this Qt cannot load a
                // bound file's component from a Loader.
                APIKeyPanel {
                    id: keyPanel
                    Layout.fillWidth: true
                    visible: row.modelData.open && row.modelData.name === "apiKey"
                    keys: visible && chooser.setup ? chooser.setup.keys : null
                    budgetShown: chooser.keyBudgetShown
                }
                SubscriptionPanel {
                    id: subscriptionPanel
                    Layout.fillWidth: true
                    visible: row.modelData.open && row.modelData.name === "subscription"
                    subscriptions: visible && chooser.setup ? chooser.setup.subscriptions : null
                }
                PrivateSetupPanel {
                    id: privatePanel
                    Layout.fillWidth: true
                    visible: row.modelData.open && row.modelData.name === "onThisComputer"
                    setup: visible ? chooser.setup : null
                    compact: chooser.compact
                }
            }
        }
    }
}
