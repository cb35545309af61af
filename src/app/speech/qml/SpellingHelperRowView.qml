// The spelling helper's row: the switch, its explanation, the status line with its symbol or
// progress bar, and the download button while the helper is not downloaded. It looks again
// whether the helper is downloaded each time it appears.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: row

    property SpellingHelperRowFacade helper: null

    spacing: 6
    onVisibleChanged: if (visible && helper) helper.appeared()
    Component.onCompleted: if (visible && helper) helper.appeared()

    Switch {
        text: row.helper ? row.helper.switchTitle : ""
        checked: row.helper !== null && row.helper.enabled
        AccessibleClick {}
        Accessible.name: text
        onToggled: row.helper.enabled = checked
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: row.helper ? row.helper.explanation : ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        opacity: 0.7
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        BusyIndicator {
            Layout.alignment: Qt.AlignTop
            visible: row.helper !== null && row.helper.symbol === "spinner"
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
        ProgressBar {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 80
            visible: row.helper !== null && row.helper.symbol === "progressBar"
            from: 0
            to: 1
            value: row.helper ? Math.max(0, row.helper.progress) : 0
        }
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            visible: row.helper !== null && (row.helper.symbol === "warning" || row.helper.symbol === "check")
            symbol: row.helper && row.helper.symbol === "check" ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
            size: 14
            color: row.helper && row.helper.symbol === "check" ? AISetupPalette.confirmed : AISetupPalette.caution
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.helper ? row.helper.status : ""
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Button {
        visible: row.helper !== null && row.helper.showsDownload
        enabled: row.helper !== null && row.helper.downloadEnabled
        text: row.helper ? row.helper.downloadTitle : ""
        Accessible.name: text
        onClicked: row.helper.download()
    }
}
