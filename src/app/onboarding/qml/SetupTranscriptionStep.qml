// The transcription step: the warning while recording has not passed the check, the engine
// that transcribes now, and where notes and audio stay.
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
        visible: step.flow.transcriptionWarning !== ""
        spacing: 6
        Layout.fillWidth: true
        SymbolImage { symbol: "exclamationmark.circle"; color: colors.caution; Layout.alignment: Qt.AlignTop }
        Label {
            objectName: "setupTranscriptionWarning"
            text: step.flow.transcriptionWarning
            color: colors.caution
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    Label { text: step.flow.transcriptionLine; textFormat: Text.PlainText; wrapMode: Text.Wrap; Layout.fillWidth: true }
    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        SymbolImage { symbol: "lock"; Layout.alignment: Qt.AlignTop }
        Label { text: step.flow.localNote; opacity: 0.7; wrapMode: Text.Wrap; Layout.fillWidth: true }
    }

    NoltColors { id: colors }
}
