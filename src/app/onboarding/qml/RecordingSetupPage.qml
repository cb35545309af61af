// The recording setup page, a sheet of the Settings window (its content is
// RecordingSetupPageContent); the audio check opens over it as a sheet of its own. Closing
// the page any other way than by its footer drops a waiting recording.
import QtQuick
import QtQuick.Controls
import Nolt

Sheet {
    id: sheet

    property RecordingSetupPageFacade page: null

    objectName: "recordingSetupPage"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    title: page ? page.title : ""
    visible: page !== null && page.open
    closePolicy: Popup.CloseOnEscape
    onRejected: page.close()
    width: sheet.fittedWidth(680)
    height: sheet.fittedHeight(650)
    padding: 24

    // Made afresh each time the page opens: its rows are never laid out while it is hidden.
    Loader {
        anchors.fill: parent
        active: sheet.visible
        source: "RecordingSetupPageContent.qml"
    }

    // Closing it keeps the check's result for the page's rules.
    CaptureDiagnosticSheet {
        check: sheet.page ? sheet.page.audioCheck : null
        visible: sheet.page !== null && sheet.page.checkOpen
        onRejected: sheet.page.closeCheck()
    }
}
