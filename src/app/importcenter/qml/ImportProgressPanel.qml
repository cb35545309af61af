// The import progress card in the window's bottom-right corner: one row per import job with its
// state, the actions of finished jobs (open the meeting, import a duplicate again, dismiss), and
// "Clear". Gone while there is no job.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: panel

    objectName: "importProgressPanel"
    readonly property ImportCenterFacade imports: App.imports
    visible: imports !== null && imports.hasJobs
    width: 360
    padding: 12
    Accessible.role: Accessible.Pane
    Accessible.name: imports ? imports.header : ""

    background: Rectangle {
        radius: 10
        color: panel.palette.window
        border.color: Qt.rgba(0, 0, 0, 0.15)
    }

    NoltColors { id: colors }

    ColumnLayout {
        width: panel.availableWidth
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            SymbolImage { symbol: "square.and.arrow.down" }
            Label {
                textFormat: Text.PlainText
                text: panel.imports ? panel.imports.header : ""
                font.bold: true
                Layout.fillWidth: true
            }
            Button {
                text: "Clear"
                flat: true
                enabled: panel.imports !== null && panel.imports.canClear
                onClicked: panel.imports.clear()
            }
        }

        ListView {
            id: rows
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 240)
            clip: true
            interactive: contentHeight > 240
            spacing: 6
            model: panel.imports ? panel.imports.jobs : null
            ScrollBar.vertical: ScrollBar {}

            delegate: RowLayout {
                id: row

                required property string jobID
                required property string name
                required property string state
                required property string detail
                required property bool finished
                required property string againLabel
                required property string meetingID

                width: rows.width
                spacing: 8

                BusyIndicator {
                    visible: row.state === "working" || row.state === "waiting"
                    running: visible
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    Layout.alignment: Qt.AlignTop
                }
                SymbolImage {
                    visible: row.finished
                    symbol: row.state === "imported" ? "checkmark.circle.fill"
                          : row.state === "duplicate" ? "doc" : "exclamationmark.triangle.fill"
                    color: row.state === "imported" ? colors.confirmed
                         : row.state === "duplicate" ? panel.palette.placeholderText : colors.attention
                    Layout.alignment: Qt.AlignTop
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        Layout.fillWidth: true
                    }
                    Label {
                        text: row.detail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        opacity: 0.7
                        visible: text.length > 0
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        visible: row.state === "imported" || row.state === "duplicate"
                        spacing: 6
                        LinkButton {
                            text: row.state === "imported" ? "Open" : "Open meeting"
                            onClicked: panel.imports.open(row.meetingID)
                        }
                        Button {
                            visible: row.againLabel.length > 0
                            text: row.againLabel
                            font.pixelSize: 11
                            onClicked: panel.imports.importAgain(row.jobID)
                        }
                    }
                }
                SymbolButton {
                    visible: row.finished
                    symbol: "xmark"
                    flat: true
                    display: AbstractButton.IconOnly
                    text: "Dismiss"
                    ToolTip.visible: hovered
                    ToolTip.text: text
                    Layout.alignment: Qt.AlignTop
                    onClicked: panel.imports.dismiss(row.jobID)
                }
            }
        }
    }
}
