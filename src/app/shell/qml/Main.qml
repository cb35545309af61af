// The main window: the library, or the sentence that says why it could not be opened.
import QtQuick
import QtQuick.Controls
import Nolt

FittedWindow {
    id: window

    title: "Nolt"
    wantedWidth: 1180
    wantedHeight: 760
    leastWidth: 980
    leastHeight: 640
    visible: true
    menuBar: AppMenuBar {}

    Loader {
        anchors.fill: parent
        // Tool tips carry people's own text (consent notes, file names): the shared tip shows
        // it as written, never as markup.
        Component.onCompleted: ToolTip.toolTip.contentItem.textFormat = Text.PlainText
        // The library window once the app's composition gives it its facades.
        sourceComponent: App.shell.startupProblem !== "" ? problem : App.library ? library : placeholder
    }

    Component {
        id: library
        ContentView {}
    }

    Component {
        id: placeholder
        LibraryPlaceholder {}
    }

    Component {
        id: problem
        StartupProblem {
            sentence: App.shell.startupProblem
            onQuitRequested: App.shell.requestQuit()
        }
    }

    PromptHost {
        anchors.fill: parent
        mainWindow: true
    }

    SettingsWindow {}
    FeedbackWindow {}
    // One speaker review window per meeting.
    Instantiator {
        model: App.speakerReviews ? App.speakerReviews.windows : []
        delegate: SpeakerReviewWindow {
            required property SpeakerReviewFacade modelData
            review: modelData
        }
    }

    Component.onCompleted: App.shell.windowShown()
    onFrameSwapped: App.shell.firstFrameShown()

    onClosing: (close) => {
        close.accepted = false
        App.shell.requestQuit()
    }

    Connections {
        target: App.shell
        function onActivationRequested() {
            // In front as it is: show() would put a maximised window back to its normal size.
            if (window.visibility === Window.Minimized) window.showNormal()
            else if (!window.visible) window.visible = true
            window.raise()
            window.requestActivate()
        }
    }
}
