// The meeting's one next step as a large button in red (stop) or plum, or, while the app works
// on the meeting, a small progress indicator with its label.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Item {
    id: control
    property statusBarValue status
    signal triggered()

    objectName: "primaryControl"
    implicitWidth: control.status.showsProgress ? progressRow.implicitWidth : button.implicitWidth
    implicitHeight: Math.max(progressRow.implicitHeight, button.implicitHeight)

    RowLayout {
        id: progressRow
        visible: control.status.showsProgress
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        BusyIndicator {
            running: progressRow.visible
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        Label {
            textFormat: Text.PlainText
            objectName: "progressLabel"
            text: control.status.progress
            font.pixelSize: DetailTheme.captionSize
        }
    }

    Button {
        id: button
        objectName: "primaryButton"
        visible: !control.status.showsProgress
        anchors.verticalCenter: parent.verticalCenter
        text: DetailTheme.label(control.status.primarySymbol + "  " + control.status.primaryTitle)
        enabled: control.status.primaryEnabled
        Accessible.name: control.status.primaryTitle
        ToolTip.visible: hovered
        ToolTip.text: control.status.primaryHelp
        palette.button: DetailTheme.tint(control.status.primaryTint)
        palette.buttonText: "white"
        font.weight: Font.DemiBold
        padding: 10
        onClicked: control.triggered()
    }
}
