// "Plan the follow-up": owner, due day and waiting-on of one reviewed follow-up. "Save plan"
// (Return) saves it or says why not; "Cancel" (Escape) closes without saving.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

Sheet {
    id: sheet
    objectName: "followUpPlanSheet"
    readonly property var plan: App.reviewedFollowUps.plan
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: sheet.fittedWidth(560)
    padding: 22
    title: "Plan the follow-up"
    // The sheet names itself in its own heading; the title is what a screen reader reads.
    header: Item { implicitHeight: 0 }
    visible: plan.shown
    closePolicy: Popup.CloseOnEscape
    onRejected: plan.close()

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        Label { text: "Plan the follow-up"; font.bold: true; font.pixelSize: 20; Accessible.role: Accessible.Heading }
        Label { text: sheet.plan.statement; textFormat: Text.PlainText; font.bold: true; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label { text: sheet.plan.source; textFormat: Text.PlainText; opacity: 0.6; font.pixelSize: 11; wrapMode: Text.Wrap; Layout.fillWidth: true }
        Label {
            text: "Choose the details yourself. Saving changes this action's plan, not its source note or evidence."
            opacity: 0.7
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: "Owner (optional)"
            Accessible.name: "Owner (optional)"
            text: sheet.plan.owner
            onTextEdited: sheet.plan.owner = text
            Keys.onReturnPressed: sheet.plan.save()
        }
        Switch {
            text: "Set a due day"
            checked: sheet.plan.hasDueDay
            onCheckedChanged: if (checked !== sheet.plan.hasDueDay) sheet.plan.hasDueDay = checked
        }
        RowLayout {
            visible: sheet.plan.hasDueDay
            Layout.fillWidth: true
            Label { text: "Due" }
            TextField {
                Layout.preferredWidth: 160
                placeholderText: "YYYY-MM-DD"
                Accessible.name: "Due"
                Accessible.description: "The day, as year-month-day"
                inputMethodHints: Qt.ImhDate
                text: sheet.plan.dueDay
                onTextEdited: sheet.plan.dueDay = text
                Keys.onReturnPressed: sheet.plan.save()
            }
        }
        Label {
            visible: sheet.plan.unreadableWarning
            text: "The saved due day is unreadable. Choose a new day or turn off Set a due day before saving."
            color: "#b25900"
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        FocusTextArea {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(implicitHeight, 52), 90)
            placeholderText: "Waiting on (optional)"
            Accessible.name: "Waiting on (optional)"
            wrapMode: TextEdit.Wrap
            background: Rectangle { radius: 3; border.width: 1; border.color: palette.mid; color: palette.base }
            text: sheet.plan.waitingOn
            onTextChanged: if (text !== sheet.plan.waitingOn) sheet.plan.waitingOn = text
        }
        Label {
            text: "Adding a copy to the task folder is a separate action. Completing or editing a task here does not update its task folder copy."
            opacity: 0.6
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Label {
            textFormat: Text.PlainText
            visible: sheet.plan.error !== ""
            text: sheet.plan.error
            color: "#b3261e"
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            Button { text: "Cancel"; onClicked: sheet.plan.close() }
            Item { Layout.fillWidth: true }
            Button { text: "Save plan"; highlighted: true; onClicked: sheet.plan.save() }
        }
    }
}
