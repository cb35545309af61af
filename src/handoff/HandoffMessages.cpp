#include "handoff/HandoffError.h"

#include "core/base/Overloaded.h"

namespace nolt {

std::string message(LocalHandoffError error) {
    switch (error) {
    case LocalHandoffError::invalidMessage: return "This handoff could not be verified. The recorder keeps its copy.";
    case LocalHandoffError::incomplete: return "Some recording files have not arrived. Try sending again.";
    case LocalHandoffError::storageFull: return "There is not enough space to safely save this recording.";
    }
    return {};
}

std::string message(WatchTransferError error) {
    switch (error) {
    case WatchTransferError::invalidPacket:
        return "The Watch transfer could not be verified. The Watch keeps its copy.";
    case WatchTransferError::storageFull: return "There is not enough space to safely save the Watch recording.";
    case WatchTransferError::invalidCapture: return "This recording cannot be transferred from the Watch.";
    }
    return {};
}

std::string handoffMessage(const HandoffError& error) {
    return std::visit(Overloaded{
                          [](const CaptureBundleError&) -> std::string {
                              return "This recorder capture could not be read. The recorder keeps its copy.";
                          },
                          [](const CaptureSidecarError& e) { return e.message(); },
                          [](LocalHandoffError e) { return message(e); },
                          [](WatchTransferError e) { return message(e); },
                          [](RecorderCheckpointError) -> std::string {
                              return "The recording's checkpoint is not valid.";
                          },
                          [](const FileError& e) { return e.message(); },
                          [](const JSONError& e) { return e.message(); },
                          [](const ZipError& e) { return "The capture archive could not be read: " + e.description; },
                      },
                      error);
}

}  // namespace nolt
