// What the main window shows until the first run is over: the welcome screen, or the recording
// setup flow while the first run is at setup, over the window's background.
import QtQuick
import QtQuick.Controls
import Nolt

Pane {
    id: firstRun

    padding: 0

    Loader {
        anchors.fill: parent
        sourceComponent: App.onboarding.showsSetup ? setup : welcome
    }

    Component {
        id: welcome
        WelcomeView {}
    }

    Component {
        id: setup
        SetupFlowView { flow: App.onboarding.flow }
    }
}
