// Every error a handoff operation can return: its own refusals and those of the layers it
// stands on, which pass through unchanged (the file layer's errors stand for the platform's
// file and POSIX errors). handoffMessage gives a sentence for any of them; a
// CaptureBundleError or HandoffEnvelopeError, which have none of their own, gets the sentence
// of a capture that could not be read.
#pragma once

#include "core/files/FileError.h"
#include "core/json/JSONError.h"
#include "handoff/CaptureBundleError.h"
#include "handoff/CaptureSidecarError.h"
#include "handoff/CloudHandoffError.h"
#include "handoff/HandoffEnvelopeError.h"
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
                                  LocalRemoteError, CloudHandoffError, HandoffEnvelopeError>;

std::string handoffMessage(const HandoffError& error);

// The failed result of an operation, for `return handoffFailure(LocalHandoffError::incomplete);`.
inline std::unexpected<HandoffError> handoffFailure(HandoffError error) { return std::unexpected(std::move(error)); }

}  // namespace nolt
