// The ask window's written-answer card: progress while sources are gathered and the answer is
// written, the notice before sources leave this computer, the answer with its citations and
// sources, nothing to send, or a failure with "Try again".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Rectangle {
    id: card

    // The consent card's choice and the two lists' expansion, reset when the sheet opens.
    property bool dontAskAgain: false
    property bool answerSourcesExpanded: true
    property bool noticeSourcesExpanded: false
    readonly property string state_: App.ask.writtenState

    implicitHeight: content.implicitHeight + 28
    radius: 12
    color: colors.plumSoft
    border.width: 1
    border.color: Qt.rgba(0.39, 0.27, 0.34, 0.18)

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10

        // Gathering or writing.
        RowLayout {
            visible: card.state_ === "gathering" || card.state_ === "writing"
            spacing: 8
            BusyIndicator { running: parent.visible; implicitWidth: 20; implicitHeight: 20 }
            Label { text: App.ask.writtenMessage; textFormat: Text.PlainText }
        }

        // Before sending.
        ColumnLayout {
            visible: card.state_ === "confirming"
            Layout.fillWidth: true
            spacing: 10
            Label { text: "Before sending"; font.bold: true; Accessible.role: Accessible.Heading }
            Label { text: App.ask.writtenMessage; textFormat: Text.PlainText; wrapMode: Text.Wrap; Layout.fillWidth: true }
            RowLayout {
                Layout.fillWidth: true
                CheckBox {
                    text: App.ask.dontAskAgainLabel
                    checked: card.dontAskAgain
                    AccessibleClick {}
                    onToggled: card.dontAskAgain = checked
                    font.pixelSize: 11
                }
                Item { Layout.fillWidth: true }
                Button { text: "Cancel"; onClicked: App.ask.cancelConfirmation() }
                Button {
                    objectName: "askSend"
                    text: "Send"
                    highlighted: true
                    onClicked: App.ask.send(card.dontAskAgain)
                    Keys.onReturnPressed: clicked()
                }
            }
        }

        // The answer.
        ColumnLayout {
            visible: card.state_ === "answered"
            Layout.fillWidth: true
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                SymbolImage { symbol: "text.quote"; color: palette.windowText }
                Label { text: "Written answer"; font.bold: true; Accessible.role: Accessible.Heading }
                Label {
                    text: "AI draft"
                    color: colors.plum
                    font.pixelSize: 10
                    leftPadding: 6
                    rightPadding: 6
                    background: Rectangle { radius: height / 2; color: "transparent"; border.width: 1; border.color: Qt.rgba(0.39, 0.27, 0.34, 0.35) }
                }
                Item { Layout.fillWidth: true }
                SymbolButton {
                    symbol: "xmark"
                    text: "Dismiss the written answer"
                    display: AbstractButton.IconOnly
                    flat: true
                    onClicked: App.ask.clearWrittenAnswer()
                }
            }
            RowLayout {
                spacing: 6
                SymbolImage { symbol: App.ask.supportSymbol; color: App.ask.supportTone === "caution" ? colors.caution : palette.windowText }
                Label {
                    textFormat: Text.PlainText
                    text: App.ask.supportText
                    font.pixelSize: 11
                    color: App.ask.supportTone === "caution" ? colors.caution : palette.windowText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            // The writer's Markdown is formatted and its words escaped in C++; citations are the links.
            TextEdit {
                objectName: "askAnswer"
                Layout.fillWidth: true
                text: App.ask.answerText
                textFormat: TextEdit.RichText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: palette.windowText
                // Read-only text a screen reader reads word by word; left alone, a TextEdit here is
                // a filler whose words it cannot reach.
                Accessible.role: Accessible.EditableText
                Accessible.name: "Written answer"
                onLinkActivated: (link) => App.ask.openLink(link)
                HoverHandler { cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
            }
            Label {
                textFormat: Text.PlainText
                visible: App.ask.ignoredCitations !== ""
                text: App.ask.ignoredCitations
                color: colors.caution
                font.pixelSize: 11
            }
        }

        // The numbered sources, before sending and under an answer.
        ColumnLayout {
            visible: App.ask.sourcesShown && (card.state_ === "answered" || card.state_ === "confirming")
            Layout.fillWidth: true
            spacing: 8
            readonly property bool expanded: card.state_ === "answered" ? card.answerSourcesExpanded
                                                                       : card.noticeSourcesExpanded
            Button {
                objectName: "askSourcesToggle"
                text: App.ask.sourcesLabel
                flat: true
                font.bold: true
                font.pixelSize: 11
                checkable: true
                checked: parent.expanded
                AccessibleClick {}
                Accessible.name: text
                onToggled: {
                    if (card.state_ === "answered") card.answerSourcesExpanded = checked
                    else card.noticeSourcesExpanded = checked
                }
            }
            Repeater {
                model: parent.expanded ? App.ask.sources : null
                delegate: AskEvidenceRow {
                        Layout.fillWidth: true
                        required rowID
                        required rowKind
                        required rowTitle
                        required rowDetail
                        required rowTags
                        required rowSymbol
                        required badge
                        required badgeSymbol
                        required badgeTone
                        required badgeHelp
                        required hasPassage
                        required passageTime
                        required passageSpeaker
                        required passageNote
                        required passageNoteTone
                        required quote
                        required canPlay
                        required playing
                        required playHelp
                        required openHelp
                        required sourceNumber
                        required cited
                    }
            }
        }

        Label {
            visible: card.state_ === "answered"
            text: App.ask.sentLine
            textFormat: Text.PlainText
            opacity: 0.6
            font.pixelSize: 10
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        // Nothing to send, or a failure.
        RowLayout {
            visible: card.state_ === "nothingToSend" || card.state_ === "failed"
            Layout.fillWidth: true
            SymbolImage {
                symbol: card.state_ === "failed" ? "exclamationmark.triangle" : "info.circle"
                color: card.state_ === "failed" ? colors.caution : palette.windowText
            }
            Label {
                text: App.ask.writtenMessage
                textFormat: Text.PlainText
                color: card.state_ === "failed" ? colors.caution : palette.windowText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Button { visible: card.state_ === "failed"; text: "Try again"; onClicked: App.ask.tryAgain() }
        }
    }

    NoltColors { id: colors }
}
