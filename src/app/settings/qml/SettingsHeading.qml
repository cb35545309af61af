// A section's header in a Settings tab, read as a heading.
import QtQuick
import QtQuick.Controls

Label {
    font.bold: true
    font.pixelSize: 15
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
