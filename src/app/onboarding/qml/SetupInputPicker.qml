// The sound server's inputs to choose the microphone from: choosing one makes it the default
// input, which Nolt records. Hidden while the server offers none (the status line then says
// what to do).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

RowLayout {
    id: picker

    property SetupFlowFacade flow: null

    visible: flow !== null && flow.inputNames.length > 0
    spacing: 8

    Label { text: "Microphone:" }
    ComboBox {
        id: inputs
        objectName: "setupInputPicker"
        model: picker.flow ? picker.flow.inputNames : []
        currentIndex: picker.flow ? picker.flow.inputIndex : -1
        enabled: picker.flow !== null && picker.flow.inputEnabled
        Accessible.name: "Microphone"
        Layout.fillWidth: true
        Layout.maximumWidth: 360
        onActivated: (index) => {
            picker.flow.chooseInput(index)
            // The server's answer decides what is chosen.
            inputs.currentIndex = Qt.binding(() => picker.flow ? picker.flow.inputIndex : -1)
        }
    }
}
