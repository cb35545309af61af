// A menu of the meeting's speakers by name; choosing one emits chosen(speakerID).
import QtQuick
import QtQuick.Controls
import Nolt

Menu {
    id: menu
    property list<string> ids
    property list<string> names
    signal chosen(string speakerID)

    Instantiator {
        model: menu.ids.length
        delegate: MenuItem {
            id: speakerItem
            contentItem: PlainControlText { control: speakerItem }
            required property int index
            text: menu?.names?.[index] ?? ""
            Accessible.name: menu?.names?.[index] ?? ""
        }
        onObjectAdded: (index, object) => {
            menu.insertItem(index, object)
            object.triggered.connect(() => menu.chosen(menu.ids[index]))
        }
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
