// The app's scrolling view: a ScrollView that keeps the control with the keyboard focus in
// sight (FocusInView), and whose scroll bar stays shown while its content runs past its end:
// the style shows it only while scrolling, which leaves a control cut at the edge with
// nothing to tell that there is more.
import QtQuick
import QtQuick.Controls

ScrollView {
    id: scroll

    ScrollBar.vertical.policy: scroll.contentHeight > scroll.availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

    readonly property FocusInView focusKeeper: FocusInView {
        flickable: scroll.contentItem as Flickable
        focused: scroll.Window.activeFocusItem
    }
}
