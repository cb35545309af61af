// The text of a button, menu item, row or check box drawn as typed. The style's own content item
// takes a text that looks like markup for rich text, so a folder, person, calendar or meeting name
// holding "<img src=…>" would draw an image; controls that show such names use this instead.
// No mnemonic is read from "&": the text is shown as it is.
import QtQuick
import QtQuick.Controls

Label {
    // The control this draws the text of (its contentItem).
    property var control: null
    // Centred on push buttons, read from the start on rows, menu items and check boxes.
    property bool centred: false

    // Check boxes, radio buttons, switches and checkable menu items draw their indicator inside
    // the control, before the text; a menu item with a submenu draws its arrow after it.
    readonly property real indicatorSpace: control?.checkable && control.indicator ? control.indicator.width + control.spacing : 0
    readonly property real arrowSpace: control?.subMenu && control.arrow ? control.arrow.width + control.spacing : 0

    leftPadding: control?.mirrored ? arrowSpace : indicatorSpace
    rightPadding: control?.mirrored ? indicatorSpace : arrowSpace
    text: control?.text ?? ""
    textFormat: Text.PlainText
    font: control?.font ?? Qt.application.font
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: centred ? Text.AlignHCenter : Text.AlignLeft
    color: !control ? palette.windowText
         : control.highlighted ? control.palette.highlightedText
         : centred ? control.palette.buttonText : control.palette.windowText
}
