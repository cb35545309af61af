// The recording setup page's audio check window: the setup flow's check step, then "Close".
// Made afresh each time the window opens.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: window

    property RecordingSetupPageFacade page: App.settings ? App.settings.recordingSetup : null

    spacing: 12
    FocusScrollView {
        id: checkScroller
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true
        SetupAudioCheckStep {
            width: checkScroller.availableWidth
            flow: window.page ? window.page.check : null
        }
    }
    Button {
        Layout.alignment: Qt.AlignRight
        text: "Close"
        Accessible.name: text
        onClicked: window.page.closeCheck()
    }
}
