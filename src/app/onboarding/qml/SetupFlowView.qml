// The first run's recording setup: the step counter, the step's header, and the ways on (skip,
// back, continue or finish), as the first run's rules give them.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Item {
    id: flow

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(560, flow.width - 96)
        spacing: 18

        Label {
            objectName: "setupStepCounter"
            text: App.onboarding.stepCounter
            font.weight: Font.Medium
            opacity: 0.7
        }
        RowLayout {
            spacing: 14
            Layout.fillWidth: true
            SymbolImage { symbol: App.onboarding.stepSymbol; color: colors.plum; size: 34; Layout.alignment: Qt.AlignTop }
            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true
                Label {
                    objectName: "setupStepTitle"
                    text: App.onboarding.stepTitle
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Heading
                }
                Label {
                    text: App.onboarding.stepText
                    opacity: 0.7
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
        RowLayout {
            spacing: 10
            Layout.topMargin: 12
            Layout.fillWidth: true
            LinkButton {
                objectName: "setupSkip"
                visible: App.onboarding.offersSkip
                text: qsTr("Skip for now")
                onClicked: App.onboarding.skipSetup()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "setupBack"
                visible: App.onboarding.offersBack
                text: qsTr("Back")
                Accessible.name: text
                onClicked: App.onboarding.back()
            }
            Button {
                id: primary
                objectName: "setupNext"
                text: App.onboarding.primaryTitle
                highlighted: true
                focus: true
                Accessible.name: text
                onClicked: App.onboarding.next()
            }
        }
    }

    // Return continues, as the flow's default button.
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: primary.clicked()
    }

    NoltColors { id: colors }
}
