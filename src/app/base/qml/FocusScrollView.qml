// The app's scrolling view: a ScrollView that keeps the control with the keyboard focus in
// sight (FocusInView).
import QtQuick
import QtQuick.Controls

ScrollView {
    id: scroll

    readonly property FocusInView focusKeeper: FocusInView {
        flickable: scroll.contentItem as Flickable
        focused: scroll.Window.activeFocusItem
    }
}
