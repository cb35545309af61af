// The colours and sizes the meeting detail pane's views share: the plum accent and its soft
// fill, the caution amber, the status colours and the secondary text colour of the palette.
pragma Singleton
import QtQuick

QtObject {
    readonly property color plum: "#7a3f73"
    readonly property color plumSoft: "#f1e4ef"
    // The plum at 12 % over the window: the fill of a tag chip.
    readonly property color plumChip: "#1f7a3f73"
    readonly property color caution: "#c98a16"
    readonly property color good: "#2f8f46"
    readonly property color problem: "#c23b32"
    readonly property color orange: "#d2691e"
    readonly property color secondaryText: "#6b6b70"
    readonly property color quaternaryFill: "#d9d9de"
    readonly property color cardFill: Qt.rgba(0.85, 0.85, 0.87, 0.24)
    readonly property int captionSize: 11
    readonly property int bodySize: 13
    readonly property int subheadlineSize: 12

    // `text` for a button or menu entry: a "&" shows as itself, not as a shortcut mark.
    function label(text: string): string {
        return text.replace(/&/g, "&&")
    }

    // The colour of a tint name the facade hands out.
    function tint(name) {
        switch (name) {
        case "red": return problem
        case "problem": return problem
        case "good": return good
        case "caution": return caution
        case "secondary": return secondaryText
        case "idle": return secondaryText
        default: return plum
        }
    }
}
