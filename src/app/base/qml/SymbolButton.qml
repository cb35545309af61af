// A push button with an icon of the app's set (Symbols.js) before its title, tinted as the title.
import QtQuick
import QtQuick.Controls
import "Symbols.js" as Symbols

Button {
    property string symbol: ""

    icon.source: Symbols.source(symbol)
    icon.color: palette.buttonText
    Accessible.name: text
}
