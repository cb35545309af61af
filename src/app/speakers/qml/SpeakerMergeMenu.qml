// "Same person as…": one entry per other speaker of the meeting; choosing one merges the
// row's speaker into it.
import QtQuick
import QtQuick.Controls
import Nolt

Menu {
    id: menu
    property string sourceID
    property list<string> ids
    property list<string> names

    title: "Same person as\u2026"
    enabled: ids.length > 0

    Instantiator {
        model: menu.ids.length
        delegate: MenuItem {
            required property int index
            text: DetailTheme.label(menu?.names?.[index] ?? "")
            Accessible.name: menu?.names?.[index] ?? ""
        }
        onObjectAdded: (index, object) => {
            menu.insertItem(index, object)
            object.triggered.connect(() => App.speakers.merge(menu.sourceID, menu.ids[index]))
        }
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
