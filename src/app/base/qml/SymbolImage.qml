// An icon of the app's set by its symbol name (Symbols.js), `size` points square, tinted
// `color` (the palette's text colour unless set). Hidden from accessibility: the control it sits
// in carries the name. Buttons and menu items take the same drawing through
// `icon.source: Symbols.source(name)` and `icon.color`. Each icon draws its own small copy (no
// shared pixmap cache): the tint is applied per copy anyway, and cached pixmaps would outlive the
// window's renderer at exit.
import QtQuick
import QtQuick.Controls.impl as ControlsImpl
import "Symbols.js" as Symbols

ControlsImpl.IconImage {
    property string symbol: ""
    property real size: 16

    source: Symbols.source(symbol)
    sourceSize.width: size
    sourceSize.height: size
    cache: false
    color: palette.windowText
    Accessible.ignored: true
}
