// The app's shared colours: the plum accent (also the window's tint), its soft form, and the
// confirmed and caution colours of evidence.
import QtQuick

QtObject {
    readonly property color plum: Qt.rgba(0.39, 0.27, 0.34, 1)
    readonly property color plumSoft: Qt.rgba(0.39, 0.27, 0.34, 0.10)
    readonly property color confirmed: Qt.rgba(0.20, 0.52, 0.36, 1)
    readonly property color caution: Qt.rgba(0.72, 0.45, 0.10, 1)
    readonly property color attention: "#d9730d"
    readonly property color recording: "#c62828"
}
