// The audio check sheet: a fixed header with the title and "Done" over its content
// (CaptureDiagnosticSheetContent), and the alert that says when the sound settings could not be
// opened. What it shows comes from the check's face.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    property CaptureDiagnosticFacade check: null

    objectName: "audioCheckSheet"
    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: sheet.fittedWidth(640)
    height: sheet.fittedHeight(560)
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: 22
    title: check ? check.title : ""

    header: Item {
        implicitHeight: headerRow.implicitHeight + 22
        RowLayout {
            id: headerRow
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 22; rightMargin: 22 }
            Label {
                Layout.fillWidth: true
                text: sheet.check ? sheet.check.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Button {
                objectName: "audioCheckDone"
                text: "Done"
                Accessible.name: text
                onClicked: sheet.reject()
            }
        }
    }

    // The devices are read again once the pass that opened the sheet is over: the page's rows
    // rebuilt within it would break the layouts laying the sheet out.
    onOpened: appearing.start()
    Timer {
        id: appearing
        interval: 0
        onTriggered: if (sheet.check) sheet.check.appeared()
    }

    // Made afresh each time the sheet opens.
    Loader {
        anchors.fill: parent
        active: sheet.visible
        source: "CaptureDiagnosticSheetContent.qml"
        onLoaded: item.check = Qt.binding(() => sheet.check)
    }

    Sheet {
        objectName: "audioCheckSettingsError"
        parent: Overlay.overlay
        anchors.centerIn: Overlay.overlay
        width: sheet.fittedWidth(420)
        modal: true
        closePolicy: Popup.CloseOnEscape
        padding: 20
        title: sheet.check ? sheet.check.settingsErrorTitle : ""
        visible: sheet.check !== null && sheet.check.settingsError
        standardButtons: Dialog.Ok
        onAccepted: sheet.check.dismissSettingsError()
        onRejected: sheet.check.dismissSettingsError()
        Label {
            width: parent.width
            text: sheet.check ? sheet.check.settingsErrorMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
}
