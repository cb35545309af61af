// The ask window: a question to the whole library with its filters and saved questions, the
// instant results from the index, the written-answer card and the footer naming the writer.
// Everything it shows comes from App.ask; closing it keeps the question and answers.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet

    objectName: "libraryAskSheet"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    title: "Ask your meetings"
    visible: App.ask !== null && App.ask.open
    closePolicy: Popup.CloseOnEscape
    onRejected: App.ask.close()
    onOpened: {
        writtenCard.answerSourcesExpanded = true
        writtenCard.noticeSourcesExpanded = false
        writtenCard.dontAskAgain = false
        questionField.forceActiveFocus()
        App.ask.shown()
    }
    width: sheet.fittedWidth(880)
    height: sheet.fittedHeight(780)

    header: Item { implicitHeight: 0 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    spacing: 3
                    Label { text: "Ask your meetings"; font.pixelSize: 20; font.bold: true; Accessible.role: Accessible.Heading }
                    Label {
                        text: "Instant results come from the index on this computer, confirmed statements first. No AI is used until you ask for a written answer."
                        opacity: 0.65
                        wrapMode: Text.Wrap
                        Layout.maximumWidth: 640
                    }
                }
                Item { Layout.fillWidth: true }
                Button { objectName: "askDone"; text: "Done"; onClicked: App.ask.close() }
            }

            // The question.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: questionRow.implicitHeight + 18
                radius: 10
                color: palette.base
                border.width: 1
                border.color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
                RowLayout {
                    id: questionRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 8
                    SymbolImage { symbol: "magnifyingglass"; color: palette.windowText; opacity: 0.6 }
                    TextField {
                        id: questionField
                        objectName: "askQuestion"
                        Layout.fillWidth: true
                        placeholderText: "Where did we decide…"
                        Accessible.name: "Question"
                        font.pixelSize: 16
                        background: Item {}
                        text: App.ask.question
                        onTextEdited: App.ask.question = text
                        onAccepted: App.ask.search()
                    }
                    BusyIndicator { visible: App.ask.searching; running: visible; implicitWidth: 20; implicitHeight: 20 }
                    SymbolButton {
                        objectName: "askPin"
                        visible: App.ask.pinVisible
                        symbol: App.ask.pinned ? "pin.fill" : "pin"
                        text: App.ask.pinLabel
                        display: AbstractButton.IconOnly
                        flat: true
                        ToolTip.visible: hovered
                        ToolTip.text: App.ask.pinHelp
                        onClicked: App.ask.togglePin()
                    }
                }
            }

            // Saved actions.
            RowLayout {
                Layout.fillWidth: true
                Button {
                    id: actionsButton
                    objectName: "askActions"
                    text: "Actions"
                    enabled: !App.ask.workStarts
                    onClicked: actionsMenu.open()
                    Accessible.role: Accessible.ButtonMenu
                    Menu {
                        id: actionsMenu
                        y: actionsButton.height
                        Repeater {
                            model: App.ask.actions
                            delegate: MenuItem {
                                id: actionItem
                                contentItem: PlainControlText { control: actionItem }
                                required property string choiceID
                                required property string choiceTitle
                                text: choiceTitle
                                onTriggered: App.ask.runAction(choiceID)
                            }
                        }
                        MenuSeparator {}
                        MenuItem { text: "Manage saved actions…"; onTriggered: App.ask.manageActions() }
                    }
                }
                Label { visible: App.ask.actionCaption !== ""; text: App.ask.actionCaption; opacity: 0.6; font.pixelSize: 11; textFormat: Text.PlainText }
                Item { Layout.fillWidth: true }
                Button {
                    text: "Save as action…"
                    enabled: App.ask.canSaveAsAction
                    onClicked: App.ask.manageActions()
                }
            }

            // Filters.
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Button {
                    id: dateButton
                    text: App.ask.dateLabel
                    flat: true
                    Accessible.name: "Date range: " + text
                    onClicked: dateMenu.open()
                    Menu {
                        id: dateMenu
                        y: dateButton.height
                        MenuItem { text: "Any time"; onTriggered: App.ask.chooseDays(0) }
                        MenuSeparator {}
                        MenuItem { text: "Past 7 days"; onTriggered: App.ask.chooseDays(7) }
                        MenuItem { text: "Past 30 days"; onTriggered: App.ask.chooseDays(30) }
                        MenuItem { text: "Past 90 days"; onTriggered: App.ask.chooseDays(90) }
                        MenuItem { text: "Past year"; onTriggered: App.ask.chooseDays(365) }
                    }
                }
                Button {
                    id: templateButton
                    text: App.ask.templateLabel
                    flat: true
                    Accessible.name: "Templates: " + text
                    onClicked: templateMenu.open()
                    Menu {
                        id: templateMenu
                        y: templateButton.height
                        MenuItem { text: "Any template"; onTriggered: App.ask.clearTemplates() }
                        MenuSeparator {}
                        Repeater {
                            model: App.ask.templates
                            delegate: MenuItem {
                                id: templateItem
                                contentItem: PlainControlText { control: templateItem }
                                required property string choiceID
                                required property string choiceTitle
                                required property bool choiceChecked
                                text: choiceTitle
                                checkable: true
                                checked: choiceChecked
                                AccessibleClick {}
                                onTriggered: App.ask.toggleTemplate(choiceID)
                            }
                        }
                    }
                }
                Button {
                    id: speakerButton
                    text: App.ask.speakerLabel
                    flat: true
                    enabled: App.ask.speakerEnabled
                    Accessible.name: "Speaker: " + text
                    ToolTip.visible: hovered
                    ToolTip.text: App.ask.speakerHelp
                    onClicked: speakerMenu.open()
                    Menu {
                        id: speakerMenu
                        y: speakerButton.height
                        MenuItem { text: "Anyone"; onTriggered: App.ask.chooseSpeaker("") }
                        MenuSeparator { visible: App.ask.speakerNames.length > 0 }
                        Repeater {
                            model: App.ask.speakerNames
                            delegate: MenuItem {
                                id: speakerItem
                                contentItem: PlainControlText { control: speakerItem }
                                required property string modelData
                                text: modelData
                                onTriggered: App.ask.chooseSpeaker(modelData)
                            }
                        }
                    }
                }
                CheckBox {
                    text: "Confirmed only"
                    checked: App.ask.confirmedOnly
                    AccessibleClick {}
                    onToggled: App.ask.confirmedOnly = checked
                    ToolTip.visible: hovered
                    ToolTip.text: "Hide AI statements nobody has confirmed against the recording"
                }
                Item { Layout.fillWidth: true }
                LinkButton { visible: !App.ask.filtersEmpty; text: "Clear filters"; onClicked: App.ask.clearFilters() }
            }

            // Saved questions.
            Flow {
                visible: App.ask.savedQuestions.count > 0
                Layout.fillWidth: true
                spacing: 6
                SymbolImage { symbol: "pin"; color: palette.windowText; opacity: 0.6 }
                Repeater {
                    model: App.ask.savedQuestions
                    delegate: Button {
                        id: savedButton
                        contentItem: PlainControlText { control: savedButton; centred: true }
                        required property string choiceID
                        required property string choiceTitle
                        required property string choiceHelp
                        text: choiceTitle
                        font.pixelSize: 11
                        ToolTip.visible: hovered
                        ToolTip.text: choiceHelp
                        onClicked: App.ask.runSavedQuestion(choiceID)
                        TapHandler { acceptedButtons: Qt.RightButton; onTapped: savedMenu.popup() }
                        Menu {
                            id: savedMenu
                            MenuItem { text: "Remove"; onTriggered: App.ask.unpinSaved(savedButton.choiceID) }
                        }
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.25) }

        FocusScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: availableWidth

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 18

                AskWrittenCard {
                    id: writtenCard
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 20
                    visible: App.ask.writtenState !== "idle"
                }

                // Examples while no question is typed.
                ColumnLayout {
                    visible: App.ask.resultsMode === "examples"
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 20
                    Layout.fillWidth: true
                    spacing: 10
                    Label { text: "Try"; font.bold: true }
                    Repeater {
                        model: App.ask.examples
                        delegate: LinkButton {
                            required property string modelData
                            text: modelData
                            onClicked: App.ask.useExample(modelData)
                        }
                    }
                    Label {
                        text: "Decisions and action items come from your enhanced notes. ✓ Confirmed means a person played the passage and confirmed the statement; everything else is labeled unverified."
                        wrapMode: Text.Wrap
                        opacity: 0.6
                        font.pixelSize: 11
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                    }
                }

                Label {
                    visible: App.ask.resultsMode === "error"
                    text: App.ask.instantError
                    textFormat: Text.PlainText
                    color: colors.caution
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.margins: 20
                }

                ColumnLayout {
                    visible: App.ask.resultsMode === "empty"
                    Layout.fillWidth: true
                    Layout.topMargin: 30
                    spacing: 6
                    SymbolImage { symbol: "text.magnifyingglass"; color: palette.windowText; Layout.alignment: Qt.AlignHCenter }
                    Label { text: "Nothing in your meetings matches"; font.bold: true; Layout.alignment: Qt.AlignHCenter }
                    Label { textFormat: Text.PlainText; text: App.ask.emptyDescription; opacity: 0.6; Layout.alignment: Qt.AlignHCenter }
                }

                ColumnLayout {
                    objectName: "askResults"
                    visible: App.ask.resultsMode === "results"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: 20
                    spacing: 6
                    Repeater {
                        model: App.ask.results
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
                    Label { textFormat: Text.PlainText; visible: App.ask.hiddenNote !== ""; text: App.ask.hiddenNote; opacity: 0.6; font.pixelSize: 11 }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.25) }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 12
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Label { text: App.ask.writerLine; opacity: 0.65; font.pixelSize: 11; wrapMode: Text.Wrap; maximumLineCount: 2; Layout.fillWidth: true; textFormat: Text.PlainText }
                Label { textFormat: Text.PlainText; text: App.ask.materialsLine; opacity: 0.45; font.pixelSize: 10; wrapMode: Text.Wrap; Layout.fillWidth: true }
            }
            SymbolButton {
                objectName: "askWrite"
                text: "Write an answer"
                symbol: "sparkles"
                highlighted: true
                enabled: App.ask.canWrite
                ToolTip.visible: hovered
                ToolTip.text: "Send the best matching confirmed decisions and passages to your writing model"
                onClicked: {
                    writtenCard.dontAskAgain = false
                    App.ask.requestWrittenAnswer()
                }
            }
        }
    }

    SavedActionsSheet {}

    NoltColors { id: colors }
}
