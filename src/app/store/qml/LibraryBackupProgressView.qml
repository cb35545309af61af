// The content of the progress sheet of a running backup or restore.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: view
    property LibraryBackupFacade backup: App.libraryBackup

    spacing: 12
    width: 420

    Label {
        textFormat: Text.PlainText
        text: view.backup.title
        font.bold: true
        font.pixelSize: 15
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    // Drawn here rather than by the style: Fusion's bar image is never released.
    ProgressBar {
        id: bar
        Layout.fillWidth: true
        indeterminate: view.backup.preparing
        from: 0
        to: 1
        value: view.backup.fraction
        background: Rectangle {
            implicitHeight: 6
            radius: 3
            color: bar.palette.midlight
        }
        contentItem: Item {
            implicitHeight: 6
            Rectangle {
                height: parent.height
                radius: 3
                color: bar.palette.highlight
                width: bar.indeterminate ? parent.width / 4 : bar.visualPosition * parent.width
                NumberAnimation on x {
                    running: bar.indeterminate
                    loops: Animation.Infinite
                    from: 0
                    to: bar.availableWidth * 3 / 4
                    duration: 1200
                }
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        text: view.backup.detail
        opacity: 0.7
        Layout.fillWidth: true
        elide: Text.ElideRight
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        Button {
            objectName: "cancelButton"
            text: view.backup.cancelText
            enabled: view.backup.cancelEnabled
            onClicked: view.backup.cancel()
        }
    }
    Shortcut {
        sequence: "Escape"
        enabled: view.backup.cancelEnabled
        onActivated: view.backup.cancel()
    }
}
