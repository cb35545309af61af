// The audio check step: the verdict banner, the run control or the countdown, what kept the
// check from running, the report's notices and one card per track with its Play button.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: step

    // The first run's flow unless the host gives its own.
    property SetupFlowFacade flow: App.onboarding.flow

    spacing: 12

    function toneColor(tone) {
        return tone === "confirmed" ? colors.confirmed : tone === "caution" ? colors.caution : palette.windowText
    }

    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        SymbolImage { symbol: step.flow.checkBannerSymbol; color: step.toneColor(step.flow.checkBannerTone); Layout.alignment: Qt.AlignTop }
        Label {
            textFormat: Text.PlainText
            objectName: "setupCheckBanner"
            text: step.flow.checkBanner
            font.weight: Font.Medium
            color: step.toneColor(step.flow.checkBannerTone)
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    RowLayout {
        visible: step.flow.checkCountdown !== ""
        spacing: 12
        Layout.fillWidth: true
        BusyIndicator { running: parent.visible; implicitWidth: 22; implicitHeight: 22 }
        Label { textFormat: Text.PlainText; objectName: "setupCheckCountdown"; text: step.flow.checkCountdown; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Button { objectName: "setupCheckStop"; text: "Stop early"; onClicked: step.flow.stopCheck() }
    }
    Button {
        objectName: "setupCheckRun"
        visible: step.flow.checkRunButton !== ""
        text: step.flow.checkRunButton
        highlighted: true
        enabled: step.flow.checkRunEnabled
        Accessible.name: text
        onClicked: step.flow.runCheck()
    }
    Repeater {
        model: step.flow.checkLines
        RowLayout {
            id: notice
            required property checkLineValue modelData
            readonly property color tint: modelData.tone === "caution" ? lineColors.caution : palette.windowText
            spacing: 6
            Layout.fillWidth: true
            SymbolImage {
                visible: notice.modelData.symbol !== ""
                symbol: notice.modelData.symbol
                color: notice.tint
                Layout.alignment: Qt.AlignTop
            }
            Label {
                text: notice.modelData.text
                textFormat: Text.PlainText
                color: notice.tint
                opacity: notice.modelData.tone === "secondary" ? 0.75 : 1
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            NoltColors { id: lineColors }
        }
    }
    // A check has at most two tracks: the microphone's, then the call audio's.
    SetupTrackCard {
        visible: step.flow.checkCards.length > 0
        flow: step.flow
        Layout.fillWidth: true
        Binding on card {
            when: step.flow.checkCards.length > 0
            value: step.flow.checkCards[0]
        }
    }
    SetupTrackCard {
        visible: step.flow.checkCards.length > 1
        flow: step.flow
        Layout.fillWidth: true
        Binding on card {
            when: step.flow.checkCards.length > 1
            value: step.flow.checkCards[1]
        }
    }

    NoltColors { id: colors }
}
