// The microphone and system-audio steps: which device Nolt records (the microphone chosen among
// the sound server's inputs), or what to do without one, and re-reading the devices after a
// change in the sound settings.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: step

    // The first run's flow unless the host gives its own.
    property SetupFlowFacade flow: App.onboarding.flow

    spacing: 10

    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        SymbolImage {
            symbol: step.flow.deviceSymbol
            color: step.flow.deviceGood ? colors.confirmed : palette.windowText
            Layout.alignment: Qt.AlignTop
        }
        Label {
            objectName: "setupDeviceStatus"
            text: step.flow.deviceStatus
            textFormat: Text.PlainText
            font.weight: Font.Medium
            color: step.flow.deviceGood ? colors.confirmed : palette.windowText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    SetupInputPicker {
        flow: step.flow.step === "microphone" ? step.flow : null
        Layout.fillWidth: true
    }
    Label {
        textFormat: Text.PlainText
        text: step.flow.deviceNote
        opacity: 0.7
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Button {
        objectName: "setupCheckAgain"
        text: "Check again"
        onClicked: step.flow.refresh()
    }

    NoltColors { id: colors }
}
