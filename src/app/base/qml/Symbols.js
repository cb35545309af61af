// The table of the app's icons: each symbol name the views use ("plus", "person.2", "tag.fill",
// ...) names one drawing of src/app/base/icons, a black line icon on a 24-point grid that
// SymbolImage (or a control's icon.color) tints. Names that share a drawing map to the same file;
// an unknown name gives no source, so a view shows no icon rather than a broken one.
.pragma library

const drawings = {
    "arrow.clockwise.circle": "arrow.clockwise.circle",
    "arrow.down.circle": "arrow.down.circle",
    "book.pages": "book.pages",
    "bubble.left.and.bubble.right": "bubble.left.and.bubble.right",
    "bubble.left.and.text.bubble.right": "bubble.left.and.text.bubble.right",
    "bubble.left.and.waveform.bubble.right": "bubble.left.and.waveform.bubble.right",
    "calendar": "calendar",
    "checklist": "checklist",
    "checkmark": "checkmark",
    "checkmark.circle": "checkmark.circle",
    "circle.dashed": "circle.dotted",
    "checkmark.circle.fill": "checkmark.circle.fill",
    "checkmark.shield": "checkmark.shield",
    "chevron.right": "chevron.right",
    "circle.dotted": "circle.dotted",
    "clock.arrow.circlepath": "clock.arrow.circlepath",
    "doc": "doc",
    "doc.on.clipboard": "doc.on.clipboard",
    "doc.on.doc": "doc.on.clipboard",
    "ellipsis.circle": "ellipsis.circle",
    "exclamationmark.bubble": "exclamationmark.bubble",
    "flag": "pin",
    "hand.raised": "exclamationmark.bubble",
    "text.bubble": "quote.bubble",
    "exclamationmark.circle": "exclamationmark.circle",
    "exclamationmark.triangle.fill": "exclamationmark.triangle.fill",
    "externaldrive.badge.exclamationmark": "externaldrive.badge.exclamationmark",
    "folder": "folder",
    "folder.badge.plus": "folder.badge.plus",
    "headphones.circle.fill": "headphones.circle.fill",
    "house": "house",
    "info.circle": "info.circle",
    "ipad": "ipad",
    "iphone": "iphone",
    "list.bullet.rectangle": "list.bullet.rectangle",
    "lock": "lock",
    "mic": "mic",
    "mic.fill": "mic",
    "mic.slash": "waveform.slash",
    "pause.circle": "pause.circle",
    "pause.circle.fill": "pause.circle.fill",
    "pause.fill": "pause.fill",
    "person.2": "person.2",
    "person.wave.2": "person.wave.2",
    "photo": "photo",
    "pin": "pin",
    "play.circle": "play.circle",
    "play.circle.fill": "play.circle",
    "play.fill": "play.fill",
    "plus": "plus",
    "questionmark.bubble": "questionmark.bubble",
    "questionmark.circle": "questionmark.circle",
    "quote.bubble": "quote.bubble",
    "quote.bubble.fill": "quote.bubble.fill",
    "record.circle": "record.circle",
    "record.circle.fill": "record.circle.fill",
    "sidebar.right": "sidebar.right",
    "speaker.slash": "speaker.slash.fill",
    "speaker.slash.fill": "speaker.slash.fill",
    "speaker.wave.2": "speaker.wave.2",
    "speaker.wave.2.fill": "speaker.wave.2",
    "square.and.arrow.down": "square.and.arrow.down",
    "square.and.arrow.up": "square.and.arrow.up",
    "square.split.2x1": "square.split.2x1",
    "stop.circle.fill": "stop.circle.fill",
    "tag": "tag",
    "tag.fill": "tag.fill",
    "text.alignleft": "text.alignleft",
    "text.bubble.fill": "quote.bubble.fill",
    "text.magnifyingglass": "text.magnifyingglass",
    "tray": "tray",
    "tray.full": "tray.full",
    "video": "video",
    "waveform": "waveform",
    "waveform.badge.exclamationmark": "waveform.badge.exclamationmark",
    "waveform.slash": "waveform.slash",
    "xmark": "xmark",
    "xmark.circle": "xmark.circle"
}

// The URL of the drawing for `symbol`, or "" when the table has none.
function source(symbol) {
    const drawing = drawings[symbol]
    return drawing === undefined ? "" : "qrc:/qt/qml/Nolt/icons/" + drawing + ".svg"
}

// Every symbol name of the table, for the icon sheet of the views' tests.
function names() {
    return Object.keys(drawings)
}
