// The questions sheet over the main window, open while the window asks for it: the header with
// the meeting's title and "Done", every exchange with its answer, citation warning, sources
// (each with "Play" or "Open" where it can) and options, and the composer with its notices, the
// error of this meeting and the question field. Texts and enabling come from
// App.meetingQuestions; Escape closes, Return in the field asks.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    readonly property MeetingQuestionsFacade questions: App.meetingQuestions

    objectName: "meetingQuestionsSheet"
    visible: sheet.questions !== null && sheet.questions.open
    modal: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 0
    width: sheet.fittedWidth(650)
    height: sheet.fittedHeight(580)
    onOpened: field.forceActiveFocus()

    ColumnLayout {
        objectName: "meetingQuestions"
        anchors.fill: parent
        spacing: 0

        Keys.onEscapePressed: sheet.questions.close()

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            ColumnLayout {
                spacing: 3
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    text: sheet.questions.title
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                }
                Label {
                    text: sheet.questions.subtitle
                    textFormat: Text.PlainText
                    color: palette.placeholderText
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            Button { text: "Done"; onClicked: sheet.questions.close() }
        }
        Rectangle { color: palette.mid; height: 1; Layout.fillWidth: true }

        FocusScrollView {
            visible: sheet.questions.hasMeeting
            Layout.fillWidth: true
            Layout.fillHeight: true
            ListView {
                id: list
                objectName: "meetingQuestionList"
                clip: true
                spacing: 16
                model: sheet.questions.exchanges
                topMargin: 20
                bottomMargin: 20

                header: ColumnLayout {
                    width: ListView.view.width
                    visible: ListView.view.count === 0
                    height: visible ? implicitHeight + 55 : 0
                    spacing: 6
                    Item { Layout.preferredHeight: 55 }
                    Label {
                        textFormat: Text.PlainText
                        text: App.meetingQuestions.emptyTitle
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        Layout.fillWidth: true
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: App.meetingQuestions.emptyDescription
                        color: palette.placeholderText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        Layout.fillWidth: true
                        Layout.leftMargin: 40
                        Layout.rightMargin: 40
                    }
                }

                delegate: MeetingQuestionCard {
                    required property string questionID
                    required property string question
                    required property string answer
                    required property bool citesNothing
                    required property string sourcesTitle
                    required property string caption

                    width: ListView.view.width - 40
                    x: 20
                    exchangeID: questionID
                    questionText: question
                    answerText: answer
                    uncited: citesNothing
                    sourcesHeading: sourcesTitle
                    captionText: caption
                }
            }
        }
        Item { visible: !sheet.questions.hasMeeting; Layout.fillHeight: true }

        Rectangle { visible: sheet.questions.hasMeeting; color: palette.mid; height: 1; Layout.fillWidth: true }
        ColumnLayout {
            visible: sheet.questions.hasMeeting
            spacing: 9
            Layout.fillWidth: true
            Layout.margins: 20
            Label {
                textFormat: Text.PlainText
                text: sheet.questions.caution
                font.pixelSize: 11
                color: palette.placeholderText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                textFormat: Text.PlainText
                text: sheet.questions.providerNotice
                font.pixelSize: 10
                color: palette.placeholderText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                visible: text !== ""
                text: sheet.questions.error
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: AISetupPalette.caution
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: field
                    text: sheet.questions.draft
                    placeholderText: "Ask about this meeting…"
                    Accessible.name: placeholderText
                    enabled: !sheet.questions.asking
                    onTextEdited: sheet.questions.draft = text
                    onAccepted: sheet.questions.submit()
                    Layout.fillWidth: true
                }
                Button {
                    text: sheet.questions.asking ? "" : "Ask"
                    Accessible.name: "Ask"
                    highlighted: true
                    enabled: sheet.questions.canAsk
                    onClicked: sheet.questions.submit()
                    BusyIndicator {
                        anchors.centerIn: parent
                        running: sheet.questions.asking
                        visible: running
                        implicitWidth: 18
                        implicitHeight: 18
                    }
                }
            }
        }
    }
}
