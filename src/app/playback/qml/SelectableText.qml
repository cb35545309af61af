// Read-only text of the sharing copy that a person can select and copy: plain text, wrapping,
// in the window's text colour. A screen reader reads it as text, by what it says.
import QtQuick

TextEdit {
    id: selectable

    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: palette.windowText
    selectionColor: palette.highlight
    selectedTextColor: palette.highlightedText
    Accessible.role: Accessible.StaticText
    Accessible.name: selectable.text
}
