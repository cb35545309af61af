// The AI & cost tab's "AI cost" section: this month's estimated spending against the saved
// budget, the warning about paid calls without a rate, and the monthly budget on the draft
// that "Save settings" stores.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nolt

ColumnLayout {
    id: section

    property CostSettingsFacade cost: null

    spacing: 8

    SettingsHeading { text: section.cost?.heading ?? "" }
    Label {
        textFormat: Text.PlainText
        text: section.cost?.spending ?? ""
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
    }
    Label {
        textFormat: Text.PlainText
        visible: text !== ""
        text: section.cost?.unpriced ?? ""
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: "#c25e00"
    }
    Switch {
        text: section.cost?.budgetTitle ?? ""
        checked: section.cost?.budgetOn ?? false
        AccessibleClick {}
        Accessible.name: text
        onToggled: section.cost.setBudgetOn(checked)
    }
    TextField {
        visible: section.cost?.budgetOn ?? false
        text: section.cost?.budgetText ?? ""
        placeholderText: section.cost?.budgetPrompt ?? ""
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        Layout.preferredWidth: 160
        Accessible.name: section.cost?.budgetPrompt ?? ""
        onEditingFinished: section.cost.commitBudget(text)
    }
    SettingsCaption { text: section.cost?.caption ?? "" }
}
