// The Devices tab: the paired recorders and how their recordings reach this computer
// (RecorderDevicesView).
import QtQuick
import QtQuick.Controls
import Nolt

Pane {
    id: tab

    padding: 20

    RecorderDevicesView {
        width: tab.availableWidth
    }
}
