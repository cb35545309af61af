// The privacy tab: the usage-count switch with what it means, what was last sent, an example of
// one count exactly as it is sent, and the link to the privacy page. Texts come from
// App.settings.privacy; the example is shown as plain text.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Pane {
    id: tab

    padding: 20

    property PrivacySettingsFacade privacy: App.settings ? App.settings.privacy : null

    ColumnLayout {
        width: tab.availableWidth
        spacing: 10

        Label {
            text: tab.privacy ? tab.privacy.heading : ""
            font.bold: true
            font.pixelSize: 15
            Accessible.role: Accessible.Heading
        }
        Switch {
            text: tab.privacy ? tab.privacy.switchTitle : ""
            checked: tab.privacy !== null && tab.privacy.sharing
            Accessible.name: text
            onToggled: tab.privacy.sharing = checked
        }
        Label {
            text: tab.privacy ? tab.privacy.explanation : ""
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.7
        }
        Label {
            text: tab.privacy ? tab.privacy.lastSentLine : ""
            font.pixelSize: 11
            opacity: 0.7
        }
        Label {
            text: tab.privacy ? tab.privacy.exampleHeading : ""
            font.bold: true
            Layout.topMargin: 6
        }
        TextArea {
            text: tab.privacy ? tab.privacy.exampleBody : ""
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            font.family: "monospace"
            Layout.fillWidth: true
            Accessible.name: tab.privacy ? tab.privacy.exampleHeading : ""
            background: Rectangle {
                color: tab.palette.base
                border.color: tab.palette.mid
                radius: 4
            }
        }
        // A link in looks, a button to the keyboard: Tab reaches it, Space opens the page.
        Button {
            id: link
            text: tab.privacy ? tab.privacy.linkTitle : ""
            flat: true
            leftPadding: 0
            Accessible.role: Accessible.Link
            Accessible.name: text
            contentItem: Label {
                text: link.text
                color: "#1a5fd0"
                font.underline: link.hovered || link.visualFocus
            }
            background: null
            onClicked: tab.privacy.openPrivacyPage()
        }
    }
}
