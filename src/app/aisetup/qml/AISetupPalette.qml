// The colours of the AI setup screens: the app's plum accent, its soft form, the confirmed and
// caution colours, the "Recommended" badge's peanut and the fill of the zone that leaves this
// computer. One shared object: every AI setup view reads the same colours.
pragma Singleton
import QtQuick

QtObject {
    readonly property color plum: Qt.rgba(0.39, 0.27, 0.34, 1)
    readonly property color plumSoft: Qt.rgba(0.39, 0.27, 0.34, 0.10)
    readonly property color confirmed: Qt.rgba(0.20, 0.52, 0.36, 1)
    readonly property color caution: Qt.rgba(0.72, 0.45, 0.10, 1)
    readonly property color peanut: Qt.rgba(0.91, 0.66, 0.37, 1)
    readonly property color outside: Qt.rgba(0.72, 0.45, 0.10, 0.09)
    readonly property color badgeText: Qt.rgba(0.45, 0.28, 0.08, 1)
}
