// A top-level window of the app that opens inside the screen's work area (what panels and docks
// leave of it), with room kept for the window manager's title bar and borders: it takes the
// size it wants where the screen has room for it, else the room there is, and can be made as
// small as it allows or, on a smaller screen, as small as that room. Every window of the app is
// one, so a laptop's screen never hides a window's edge or its buttons; the main window's keeper
// of its place asks `roomWidth` and `roomHeight` whether a remembered size still fits.
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window

    // The size the window opens at where the screen has room for it.
    property int wantedWidth: 800
    property int wantedHeight: 600
    // The least size its content lays out in.
    property int leastWidth: 480
    property int leastHeight: 360

    // What a title bar and borders take around the content on the usual desktops, twice over
    // in height: a window is first put in the middle of the screen, and a window manager that
    // keeps that place adds its title bar above it.
    readonly property int frameAllowanceWidth: 16
    readonly property int frameAllowanceHeight: 64
    // The work area of the window's screen: the desktop's available area, within that screen.
    readonly property int roomWidth: Math.min(Screen.width, Screen.desktopAvailableWidth) - frameAllowanceWidth
    readonly property int roomHeight: Math.min(Screen.height, Screen.desktopAvailableHeight) - frameAllowanceHeight

    minimumWidth: Math.min(leastWidth, roomWidth)
    minimumHeight: Math.min(leastHeight, roomHeight)
    // Bound as the window is made, so it is first shown (and placed) at this size...
    width: Math.min(wantedWidth, roomWidth)
    height: Math.min(wantedHeight, roomHeight)
    // ...and kept from then on: a binding would undo the size a person or a restored place gives
    // it whenever the screen's values change.
    Component.onCompleted: {
        window.width = window.width
        window.height = window.height
    }
}
