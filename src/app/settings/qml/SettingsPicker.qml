// A labelled picker of a Settings tab: the label, then a menu of `options` whose chosen index
// is `index`; `chosen(index)` tells the face. Read and operated as a combo box by its label.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

RowLayout {
    id: picker

    property string label
    property list<string> options
    property int index: -1
    signal chosen(int index)

    spacing: 12

    Label {
        textFormat: Text.PlainText
        text: picker.label
        Layout.preferredWidth: 150
    }
    ComboBox {
        Layout.fillWidth: true
        model: picker.options
        currentIndex: picker.index
        Accessible.name: picker.label
        onActivated: (at) => picker.chosen(at)
    }
}
