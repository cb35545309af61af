// A symbol by its name, drawn as a glyph of the interface font; hidden from accessibility, as
// the control it sits in carries the name.
import QtQuick

Text {
    property string name: ""

    readonly property var glyphs: ({
        "plus": "+", "house": "⌂", "person.2": "☺", "tray.full": "▤", "tray": "▭", "iphone": "▯",
        "folder": "▰", "folder.badge.plus": "⊞", "tag": "⌗", "tag.fill": "⌗", "checkmark": "✓",
        "checkmark.circle.fill": "✔", "circle.dotted": "◌", "quote.bubble": "❝", "xmark.circle": "⊗",
        "xmark": "×", "questionmark.bubble": "?", "externaldrive.badge.exclamationmark": "⚠",
        "arrow.clockwise.circle": "↻", "checklist": "☑", "record.circle": "◉",
        "exclamationmark.circle": "!", "bubble.left.and.bubble.right": "❞", "chevron.right": "›",
        "waveform": "∿", "pause.fill": "❚❚", "play.fill": "▶", "clock.arrow.circlepath": "⟲",
        "waveform.badge.exclamationmark": "⚠"
    })

    text: glyphs[name] !== undefined ? glyphs[name] : ""
    Accessible.ignored: true
}
