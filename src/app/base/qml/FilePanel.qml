// The app's own file and folder panel, for a desktop without a file chooser: it opens a file or
// several, names a file to save, or chooses a folder, as a person expects of a panel. The name
// typed into a save panel stays while the person moves through folders (clicking a folder picks
// it, double-clicking or Return opens it) and is the answer, in the folder shown, with the
// accept button or Return; a file clicked in a save panel names the file to replace. An open
// panel for several files picks each file clicked, and leaves it out when clicked again; one for
// files and folders does the same with folders too, and answers the folders picked as they are
// (double-clicking or Return still opens one). A folder
// panel answers the folder picked in its list, else the folder it shows, which may be empty. The
// location field (Ctrl+L) takes a path: a folder opens, a file is the answer.
// PromptHost creates it on demand, since it needs Qt.labs.folderlistmodel, and shows it with
// show(); every show starts afresh. `chosen` gives the file URLs chosen with the name filter
// shown, whose extension the prompt face gives a saved name without one; `dismissed` a cancel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Nolt

Sheet {
    id: panel

    // "openFile", "openFiles", "openItems", "saveFile" or "chooseFolder".
    property string mode: "openFile"
    property string message: ""
    // The accept button's label; empty: the panel's own ("Save", else "Open").
    property string acceptLabel: ""
    property var nameFilters: []
    // The folder shown: an absolute local path.
    property string folder: "/"
    // The entries picked in the list, as local paths, in the order picked.
    property var picked: []
    property string suggestedName: ""
    // What the location field last could not find.
    property string missing: ""

    // The URLs chosen and the index of the name filter shown then (-1: none).
    signal chosen(var urls, int filter)
    signal dismissed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: panel.fittedWidth(720)
    height: panel.fittedHeight(540)
    modal: true
    closePolicy: Popup.CloseOnEscape
    onRejected: panel.dismissed()

    function show(startFolder: string, name: string) {
        panel.suggestedName = name
        nameInput.text = name
        panel.goTo(startFolder === "" ? "/" : startFolder)
        panel.open()
        if (panel.mode === "saveFile") {
            nameInput.forceActiveFocus()
            // The name without its extension, ready to be typed over.
            const dot = name.lastIndexOf(".")
            nameInput.select(0, dot > 0 ? dot : name.length)
        } else {
            list.forceActiveFocus()
        }
    }

    function fileUrl(path: string): string {
        return "file://" + path.split("/").map(encodeURIComponent).join("/")
    }
    function baseName(path: string): string { return path.substring(path.lastIndexOf("/") + 1) }

    // Shows `path`; the typed name stays.
    function goTo(path: string) {
        panel.folder = path
        panel.picked = []
        panel.missing = ""
        locationInput.text = path
        list.current = -1
    }

    function finish(paths) {
        panel.close()
        panel.chosen(paths.map(panel.fileUrl), filterChoice.currentIndex)
    }

    function pick(path: string, isFolder: bool, adding: bool) {
        if (adding) {
            const at = panel.picked.indexOf(path)
            const next = panel.picked.slice()
            if (at >= 0) next.splice(at, 1)
            else next.push(path)
            panel.picked = next
            return
        }
        panel.picked = [path]
        if (panel.mode === "saveFile" && !isFolder) nameInput.text = panel.baseName(path)
    }

    // A double click or Return on an entry: a folder opens, a file is taken.
    function openEntry(path: string, isFolder: bool) {
        if (isFolder) {
            panel.goTo(path)
        } else if (panel.mode === "saveFile") {
            nameInput.text = panel.baseName(path)
            panel.acceptPanel()
        } else if (panel.mode !== "chooseFolder") {
            panel.finish([path])
        }
    }

    // The location field's path: a folder opens; a file (one to save, or one that is there to
    // open) is the answer.
    function goToTyped() {
        const typed = locationInput.text.trim()
        if (typed === "") return
        const path = App.prompts.resolvedPath(typed, panel.folder)
        const kind = App.prompts.entryKind(path)
        if (kind === "folder") {
            panel.goTo(path)
            list.forceActiveFocus()
        } else if (panel.mode === "saveFile" || (kind === "file" && panel.mode !== "chooseFolder")) {
            panel.finish([path])
        } else {
            panel.missing = path
        }
    }

    // A folder panel can always take the folder shown; a save panel needs a name, an open panel a pick.
    readonly property bool canAccept: panel.mode === "chooseFolder"
        || (panel.mode === "saveFile" ? nameInput.text.trim() !== "" : panel.picked.length > 0)

    function acceptPanel() {
        if (!panel.canAccept) return
        if (panel.mode === "chooseFolder") {
            panel.finish([panel.picked.length === 1 ? panel.picked[0] : panel.folder])
            return
        }
        if (panel.mode === "saveFile") {
            const path = App.prompts.resolvedPath(nameInput.text.trim(), panel.folder)
            // A name of a folder that is there opens it, as in the location field.
            if (App.prompts.entryKind(path) === "folder") {
                panel.goTo(path)
                nameInput.text = panel.suggestedName
            } else {
                panel.finish([path])
            }
            return
        }
        if (panel.mode === "openItems") {
            panel.finish(panel.picked.filter((path) => App.prompts.entryKind(path) !== ""))
            return
        }
        if (panel.picked.length === 1 && App.prompts.entryKind(panel.picked[0]) === "folder") {
            panel.goTo(panel.picked[0])
            return
        }
        panel.finish(panel.picked.filter((path) => App.prompts.entryKind(path) === "file"))
    }

    function globs(filter: string): var {
        const inside = /\(([^()]*)\)\s*$/.exec(filter)
        return (inside ? inside[1] : filter).split(" ").filter((glob) => glob !== "")
    }

    header: ColumnLayout {
        spacing: 8

        // Held by an item, which gives it the window it listens in. Only one panel shows at a
        // time, over whichever window is active.
        Shortcut {
            sequence: "Ctrl+L"
            context: Qt.ApplicationShortcut
            enabled: panel.visible
            onActivated: {
                locationInput.forceActiveFocus()
                locationInput.selectAll()
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 14
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: panel.title
            textFormat: Text.PlainText
            font.bold: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: panel.message
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            visible: text !== "" && text !== panel.title
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 6

            Button {
                text: "Parent Folder"
                Accessible.name: text
                enabled: panel.folder !== "/"
                onClicked: panel.goTo(App.prompts.resolvedPath("..", panel.folder))
            }
            TextField {
                id: locationInput
                Layout.fillWidth: true
                Accessible.name: "Location"
                placeholderText: "Type a folder or file path"
                selectByMouse: true
                onAccepted: panel.goToTyped()
                KeyNavigation.tab: list
            }
        }
        Label {
            Layout.leftMargin: 16
            text: "Nothing is at " + panel.missing + "."
            textFormat: Text.PlainText
            color: "#b3261e"
            visible: panel.missing !== ""
        }
    }

    Frame {
        anchors.fill: parent
        padding: 1

        FocusScrollView {
            id: scroller
            anchors.fill: parent
            clip: true

            Column {
                id: list
                width: scroller.availableWidth
                Accessible.role: Accessible.List
                Accessible.name: "Files"

                // The entry the arrow keys and Return work on: the one clicked or stepped to last.
                property int current: -1

                function step(by: int) {
                    if (entries.count === 0) return
                    list.current = Math.max(0, Math.min(entries.count - 1, list.current + by))
                    const row = rows.itemAt(list.current)
                    if (row) row.forceActiveFocus()
                    panel.pick(entries.get(list.current, "filePath"), entries.isFolder(list.current), false)
                }
                function openCurrent() {
                    if (list.current >= 0 && list.current < entries.count)
                        panel.openEntry(entries.get(list.current, "filePath"), entries.isFolder(list.current))
                }
                Keys.onUpPressed: list.step(-1)
                Keys.onDownPressed: list.step(1)
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Home) list.step(-entries.count)
                    else if (event.key === Qt.Key_End) list.step(entries.count)
                    else return
                    event.accepted = true
                }
                Keys.onReturnPressed: list.openCurrent()
                Keys.onEnterPressed: list.openCurrent()

                Repeater {
                    id: rows
                    model: FolderListModel {
                        id: entries
                        folder: panel.fileUrl(panel.folder)
                        showDirsFirst: true
                        showDotAndDotDot: false
                        showHidden: false
                        showFiles: panel.mode !== "chooseFolder"
                        caseSensitive: false
                        sortCaseSensitive: false
                        nameFilters: panel.nameFilters.length > 0 && panel.mode !== "chooseFolder"
                                     ? panel.globs(panel.nameFilters[Math.max(0, filterChoice.currentIndex)]) : []
                    }

                    delegate: ItemDelegate {
                        required property int index
                        required property string fileName
                        required property string filePath
                        required property bool fileIsDir

                        width: parent ? parent.width : 0
                        // A click gives the list the keyboard, so that Return opens what was clicked.
                        focusPolicy: Qt.StrongFocus
                        text: fileIsDir ? fileName + "/" : fileName
                        Accessible.name: fileName
                    }
                    // The panel's own handlers, joined here: an entry sees only its model row.
                    // They read the row when clicked, since the model may refresh a row in place
                    // (a folder's listing changing under it) and give the entry another file.
                    onItemAdded: (index, row) => {
                        row.highlighted = Qt.binding(() => panel.picked.indexOf(row.filePath) >= 0)
                        // Several files (and folders, where they are taken too) are picked one
                        // click each, and a click again leaves one out.
                        row.clicked.connect(() => {
                            list.current = row.index
                            panel.pick(row.filePath, row.fileIsDir,
                                       panel.mode === "openItems" || (panel.mode === "openFiles" && !row.fileIsDir))
                        })
                        row.doubleClicked.connect(() => panel.openEntry(row.filePath, row.fileIsDir))
                    }
                }
            }
        }
        Label {
            anchors.centerIn: parent
            text: "This folder is empty."
            textFormat: Text.PlainText
            visible: entries.status === FolderListModel.Ready && entries.count === 0
            opacity: 0.6
        }
    }

    footer: GridLayout {
        columns: 2
        columnSpacing: 10
        rowSpacing: 8

        Label {
            Layout.leftMargin: 16
            Layout.topMargin: 10
            text: "File name"
            visible: panel.mode === "saveFile"
            // The field says its name itself.
            Accessible.ignored: true
        }
        TextField {
            id: nameInput
            Layout.fillWidth: true
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Accessible.name: "File name"
            visible: panel.mode === "saveFile"
            selectByMouse: true
            onAccepted: panel.acceptPanel()
        }

        Label {
            Layout.leftMargin: 16
            text: "Show"
            visible: filterChoice.visible
            Accessible.ignored: true
        }
        ComboBox {
            id: filterChoice
            Layout.fillWidth: true
            Layout.rightMargin: 16
            Accessible.name: "Show"
            model: panel.nameFilters
            visible: panel.nameFilters.length > 0 && panel.mode !== "chooseFolder"
        }

        RowLayout {
            Layout.columnSpan: 2
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            Layout.topMargin: 4
            spacing: 8

            Button {
                text: "Cancel"
                Accessible.name: text
                onClicked: panel.reject()
            }
            Button {
                // A label's "&" is the person's text, not a mnemonic mark.
                readonly property string label: panel.acceptLabel !== "" ? panel.acceptLabel
                    : panel.mode === "saveFile" ? "Save" : "Open"
                text: label.replace(/&/g, "&&")
                Accessible.name: label
                highlighted: true
                enabled: panel.canAccept
                onClicked: panel.acceptPanel()
            }
        }
    }
}
