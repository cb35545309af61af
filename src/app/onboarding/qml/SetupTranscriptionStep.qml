// The transcription step: the warning while recording has not passed the check, the AI
// chooser in its compact form with the on-this-computer path open (or, in a copy without the AI
// setup, the engine that transcribes now), and where notes and audio stay.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: step

    // The first run's flow unless the host gives its own.
    property SetupFlowFacade flow: App.onboarding.flow
    readonly property AISetupFacade aiSetup: App.settings ? App.settings.aiSetup : null

    spacing: 10

    RowLayout {
        visible: step.flow.transcriptionWarning !== ""
        spacing: 6
        Layout.fillWidth: true
        SymbolImage { symbol: "exclamationmark.circle"; color: colors.caution; Layout.alignment: Qt.AlignTop }
        Label {
            textFormat: Text.PlainText
            objectName: "setupTranscriptionWarning"
            text: step.flow.transcriptionWarning
            color: colors.caution
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    Label {
        visible: step.aiSetup === null
        text: step.flow.transcriptionLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    AIChooserView {
        visible: step.aiSetup !== null
        setup: step.aiSetup
        compact: true
        Layout.fillWidth: true
        // The step always opens with the on-this-computer path shown open.
        Component.onCompleted: if (step.aiSetup) step.aiSetup.choosePath("onThisComputer")
    }
    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        SymbolImage { symbol: "lock"; Layout.alignment: Qt.AlignTop }
        Label { textFormat: Text.PlainText; text: step.flow.localNote; opacity: 0.7; wrapMode: Text.Wrap; Layout.fillWidth: true }
    }

    NoltColors { id: colors }
}
