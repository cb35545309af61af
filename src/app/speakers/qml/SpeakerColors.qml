// The eight speaker colours in palette order (indigo, teal, orange, pink, green, purple,
// brown, cyan) and the muted colour of a speaker the roster does not place.
pragma Singleton
import QtQuick

QtObject {
    readonly property list<color> colors: ["#5856d6", "#30b0c7", "#ff9500", "#ff2d55", "#34c759", "#af52de",
                                          "#a2845e", "#32ade6"]
    readonly property color muted: "#8e8e93"

    function color(index: int): color {
        return index >= 0 && index < colors.length ? colors[index] : muted
    }
}
