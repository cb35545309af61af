// The recording setup sheet: the setup flow before a recording may start, and from "Recording
// Setup…". Closing it any other way than by its own buttons drops the waiting recording.
import QtQuick
import QtQuick.Controls
import Nolt

Sheet {
    id: sheet

    objectName: "recordingSetupSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    title: "Recording setup"
    visible: App.onboarding.sheet.open
    closePolicy: Popup.CloseOnEscape
    onRejected: App.onboarding.sheet.close()

    // Inside a laptop's window: the flow scrolls.
    width: sheet.fittedWidth(680)
    height: sheet.fittedHeight(680)

    contentItem: Item {
        // Made afresh each time the sheet opens, so the flow re-reads the devices.
        Loader {
            anchors.fill: parent
            active: sheet.visible
            sourceComponent: Component {
                SetupFlowView { flow: App.onboarding.sheet.flow }
            }
        }
    }
}
