// The strip across the top of the main window that offers a report after Nolt quit
// unexpectedly; it takes no room while App.library has nothing to offer, and tells it when it
// comes into view.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: banner

    visible: App.library.crashTitle !== ""
    spacing: 0
    onVisibleChanged: if (visible) App.library.crashPromptShown()
    Component.onCompleted: if (visible) App.library.crashPromptShown()

    Rectangle {
        color: Qt.rgba(1, 0.58, 0, 0.10)
        implicitHeight: strip.implicitHeight + 20
        Layout.fillWidth: true

        RowLayout {
            id: strip
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 12

            SymbolImage { symbol: "exclamationmark.bubble"; color: colors.attention; size: 22; Layout.alignment: Qt.AlignTop }
            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label {
                        textFormat: Text.PlainText
                        objectName: "crashTitle"
                        text: App.library.crashTitle
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: text !== ""
                        text: App.library.crashExplanation
                        font.pixelSize: 11
                        opacity: 0.7
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
                RowLayout {
                    spacing: 8
                    Button {
                        objectName: "crashSendReport"
                        visible: App.library.crashOffersReport
                        text: "Send Report…"
                        highlighted: true
                        Accessible.name: text
                        onClicked: App.library.sendCrashReport()
                    }
                    Button {
                        objectName: "crashNotNow"
                        text: "Not now"
                        Accessible.name: text
                        onClicked: App.library.putOffCrashReport()
                    }
                }
            }
        }
    }
    MenuSeparator { padding: 0; Layout.fillWidth: true }

    NoltColors { id: colors }
}
