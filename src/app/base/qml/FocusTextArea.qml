// A text area that Tab and Shift+Tab leave for the next and the previous control, as every other
// control of a window: a plain TextArea keeps Tab as a character, so a person on the keyboard
// alone could never get out of it. Every text area of the views is one of these
// (scripts/check-text-areas.py).
import QtQuick
import QtQuick.Controls

TextArea {
    id: area

    // A person's or a source's text is never read as markup unless a view says so.
    textFormat: TextEdit.PlainText
    Keys.onTabPressed: area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    Keys.onBacktabPressed: area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
}
