// The library until its browser exists: a sidebar with the home destination and the empty home
// screen.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Pane {
    padding: 0

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Pane {
            Layout.fillHeight: true
            Layout.preferredWidth: 220

            ColumnLayout {
                anchors.fill: parent
                spacing: 4

                Label {
                    text: "Library"
                    font.bold: true
                    opacity: 0.7
                }
                ItemDelegate {
                    Layout.fillWidth: true
                    text: "Home"
                    highlighted: true
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }

        ToolSeparator {
            Layout.fillHeight: true
            padding: 0
        }

        HomeScreen {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
