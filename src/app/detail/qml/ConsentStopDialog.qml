// A confirmation before a consent stop: its question, what happens, the destructive answer and
// "Keep recording", which changes nothing.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: dialog
    property string message
    property string confirmTitle
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 16
    // A set width: a wrapped label's implicit width is its unwrapped line, which would draw the
    // dialog the window's whole width; one that follows the overlay's loops through its height.
    width: dialog.fittedWidth(440)
    Label {
        textFormat: Text.PlainText
        text: dialog.message
        wrapMode: Text.WordWrap
        width: dialog.availableWidth
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            text: dialog.confirmTitle
            palette.buttonText: DetailTheme.problem
            Layout.bottomMargin: 12
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
        Button {
            text: "Keep recording"
            focus: true
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            onClicked: dialog.close()
        }
    }
}
