// Every error a handoff operation can return: its own refusals and those of the layers it
// stands on, which pass through unchanged (the file layer's errors stand for the platform's
// file and POSIX errors). handoffMessage gives a sentence for any of them; a
// CaptureBundleError, which has none of its own, gets the invalid-capture sentence.
#pragma once

#include "core/files/FileError.h"
#include "core/json/JSONError.h"
#include "handoff/CaptureBundleError.h"
#include "handoff/CaptureSidecarError.h"
#include "handoff/LocalHandoffError.h"
#include "handoff/LocalRemoteError.h"
#include "handoff/NetworkError.h"
#include "handoff/RecorderCheckpointError.h"
#include "handoff/WatchTransferError.h"
#include "handoff/ZipError.h"

#include <expected>
#include <string>
#include <utility>
#include <variant>

namespace nolt {

using HandoffError = std::variant<CaptureBundleError, CaptureSidecarError, LocalHandoffError, WatchTransferError,
                                  RecorderCheckpointError, FileError, JSONError, ZipError, NetworkError,
                                  LocalRemoteError>;

std::string handoffMessage(const HandoffError& error);

// The failed result of an operation, for `return handoffFailure(LocalHandoffError::incomplete);`.
inline std::unexpected<HandoffError> handoffFailure(HandoffError error) { return std::unexpected(std::move(error)); }

}  // namespace nolt
