// The AI health check: the check button (off while a check runs) with the time of the last
// check, one row per item (transcription, writing, disk) with its status, sentence and fix
// buttons (the first prominent), and an explanation before the first check.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: view

    property AISetupFacade setup: null

    spacing: 10

    Label {
        textFormat: Text.PlainText
        text: view.setup ? view.setup.healthHeader : ""
        font.bold: true
        Accessible.role: Accessible.Heading
    }
    RowLayout {
        Layout.fillWidth: true
        Button {
            text: view.setup ? view.setup.healthButton : ""
            enabled: view.setup !== null && !view.setup.checkingHealth
            Accessible.name: text
            onClicked: view.setup.runHealthCheck()
        }
        BusyIndicator {
            visible: view.setup !== null && view.setup.checkingHealth
            running: visible
            implicitWidth: 18
            implicitHeight: 18
        }
        Item { Layout.fillWidth: true }
        Label {
            textFormat: Text.PlainText
            text: view.setup ? view.setup.healthCheckedLine : ""
            font.pixelSize: 11
            opacity: 0.7
        }
    }
    Repeater {
        model: view.setup ? view.setup.health : []
        RowLayout {
            id: item
            required property aiHealthValue modelData
            required property int index
            Layout.fillWidth: true
            spacing: 10
            SymbolImage {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 18
                size: 16
                symbol: item.modelData.status === "ok" ? "checkmark.circle.fill"
                      : item.modelData.status === "warning" ? "exclamationmark.circle" : "xmark.circle"
                color: item.modelData.status === "ok" ? AISetupPalette.confirmed
                     : item.modelData.status === "warning" ? AISetupPalette.caution : "#c62828"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    textFormat: Text.PlainText
                    text: item.modelData.title
                    font.weight: Font.Medium
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: item.modelData.detail
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    opacity: 0.7
                }
                RowLayout {
                    visible: item.modelData.fixes.length > 0
                    spacing: 8
                    Repeater {
                        model: item.modelData.fixes
                        Button {
                            required property string modelData
                            required property int index
                            text: modelData
                            highlighted: index === 0
                            Accessible.name: text
                            onClicked: view.setup.performFix(item.index, index)
                        }
                    }
                }
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: view.setup ? view.setup.healthExplanation : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
}
