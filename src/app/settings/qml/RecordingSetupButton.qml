// The button that opens the recording setup page over the Settings window, held by the Setup
// tab and by the Recording tab; off while the page cannot open (a recording runs, starts or
// stops).
import QtQuick
import QtQuick.Controls
import Nolt

Button {
    readonly property RecordingSetupPageFacade setup: App.settings ? App.settings.recordingSetup : null

    text: "Review devices and test audio"
    enabled: setup !== null && setup.canOpen
    Accessible.name: text
    onClicked: setup.show()
}
