// The text of a PDF: the text layer of each of the first 100 pages, in reading order, and for
// pages without one, optical recognition of the page rendered to fit 1,800 × 1,800 points, for
// at most 20 pages a document; "[Page N]" blocks joined by blank lines, and a note that counts
// the recognised, skipped and unread pages. A page whose recognition fails counts as empty.
//
// Runs on the caller's thread; `recognizer` is used there.
#pragma once

#include "app/documents/MeetingMaterialText.h"
#include "app/documents/TextRecognizer.h"

#include <string_view>

namespace nolt::PdfMaterialText {

inline constexpr int maximumPages = 100;
inline constexpr int maximumRecognisedPages = 20;
inline constexpr double pageImagePoints = 1'800;

// `bytes` is the whole file; recognition stops at `deadline`.
MeetingMaterialText::Extraction extract(std::string_view bytes, TextRecognizer& recognizer,
                                        TextRecognizer::Deadline deadline);

}  // namespace nolt::PdfMaterialText
