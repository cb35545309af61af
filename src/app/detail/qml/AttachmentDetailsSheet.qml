// The sheet of the material details editor over the main window, open while the window asks
// for a material's details.
import QtQuick
import QtQuick.Controls
import Nolt

Sheet {
    id: sheet

    objectName: "attachmentDetailsSheet"
    visible: App.attachmentDetails.open
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 24

    contentItem: AttachmentDetailsView {}
}
