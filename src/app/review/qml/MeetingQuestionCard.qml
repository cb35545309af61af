// One exchange of the questions sheet: the question with its options menu ("Delete answer"),
// the answer with its Markdown formatted (in C++, its words escaped), the warning when no numbered source is cited, the sources to
// inspect (collapsed at first) and who answered when.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: card

    property string exchangeID
    property string questionText
    property string answerText
    property bool uncited: false
    property string sourcesHeading
    property string captionText
    property bool sourcesShown: false

    implicitHeight: column.implicitHeight + 28
    radius: 10
    color: Qt.rgba(0.5, 0.5, 0.5, 0.1)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 9

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: card.questionText
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Button {
                text: "…"
                flat: true
                Accessible.name: "Answer options"
                onClicked: options.popup()
                Menu {
                    id: options
                    MenuItem { text: "Delete answer"; onTriggered: App.meetingQuestions.removeQuestion(card.exchangeID) }
                }
            }
        }
        TextEdit {
            text: card.answerText
            textFormat: TextEdit.RichText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: palette.text
            Accessible.role: Accessible.StaticText
            // The words a reader hears, not the markup that formats them.
            Accessible.name: getText(0, length)
            Layout.fillWidth: true
        }
        Label {
            textFormat: Text.PlainText
            visible: card.uncited
            text: App.meetingQuestions.noCitation
            font.pixelSize: 11
            color: AISetupPalette.caution
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Button {
            text: (card.sourcesShown ? "▾ " : "▸ ") + card.sourcesHeading
            Accessible.name: card.sourcesHeading
            flat: true
            font.pixelSize: 11
            onClicked: card.sourcesShown = !card.sourcesShown
        }
        Repeater {
            model: card.sourcesShown ? App.meetingQuestions.sources(card.exchangeID) : null
            delegate: Rectangle {
                id: source

                required property int number
                required property string title
                required property string excerpt
                required property bool cited
                required property bool changed
                required property string action
                required property string questionID

                radius: 7
                color: Qt.rgba(0.5, 0.5, 0.5, 0.08)
                implicitHeight: sourceRow.implicitHeight + 16
                Layout.fillWidth: true

                RowLayout {
                    id: sourceRow
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 8
                    Label { textFormat: Text.PlainText; text: "[" + source.number + "]"; font.pixelSize: 11; font.weight: Font.DemiBold; Layout.alignment: Qt.AlignTop }
                    ColumnLayout {
                        spacing: 3
                        Layout.fillWidth: true
                        RowLayout {
                            Layout.fillWidth: true
                            Label { text: source.title; textFormat: Text.PlainText; font.pixelSize: 11; font.weight: Font.DemiBold }
                            Label { visible: source.cited; text: "Model cited"; font.pixelSize: 10; color: palette.placeholderText }
                            Label { visible: source.changed; text: "Source changed"; font.pixelSize: 10; color: AISetupPalette.caution }
                            Item { Layout.fillWidth: true }
                            Button {
                                visible: source.action !== ""
                                text: source.action
                                flat: true
                                font.pixelSize: 10
                                onClicked: App.meetingQuestions.act(source.questionID, source.number)
                            }
                        }
                        Label {
                            text: source.excerpt
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: palette.placeholderText
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            text: card.captionText
            font.pixelSize: 10
            color: palette.placeholderText
        }
    }
}
