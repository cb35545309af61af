// A shareable folder about one meeting that holds only what a person confirmed against the
// recording: "notes.md" and "notes.pdf" of the confirmed-notes document, one M4A clip per
// confirmed statement in "clips/" (its passage with two seconds on each side) and "README.txt",
// whose first line marks a folder this export made. The recordings themselves never leave the
// library; only the clips are cut from them.
//
// The package is built in a hidden staging folder beside the destination and renamed into place
// only when it is complete, so a failed export leaves no half-written package and an earlier
// one as it was. An earlier package at the destination (its README carries the mark) goes to the
// Trash just before the rename, never deleted; anything else there is refused and left alone.
// A statement whose clip cannot be cut is still written, with a warning.
//
// Threads: exportPackage() is a task on the caller's loop; the file work runs on the workers and
// the clips are cut one after another by the clip exporter. Everything the Environment refers
// to must outlive the task.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/exports/MeetingFileExport.h"
#include "app/exports/PDFPageSize.h"
#include "app/pipeline/ClipExporter.h"
#include "core/async/Task.h"
#include "core/async/ThreadPool.h"
#include "core/files/FileSystem.h"
#include "core/files/Trash.h"
#include "core/model/Meeting.h"
#include "core/notes/MeetingExport.h"

namespace nolt::ConfirmedNotesPackage {

// The README's first line.
inline constexpr std::string_view mark = "Nolt confirmed notes package";
inline constexpr double clipPadding = 2;

struct Result {
    // The package folder, as the caller gave it.
    std::filesystem::path folder;
    std::size_t confirmedCount = 0;
    // Every other statement of the notes, flagged ones included.
    std::size_t unverifiedCount = 0;
    std::size_t clipCount = 0;
    // One per confirmed statement that got no clip, in statement order.
    std::vector<std::string> warnings;
};

struct Environment {
    ThreadPool& workers;
    FileSystem& files;
    Trash& trash;
    ClipExporter& clips;
    // Called on the workers.
    PDFWriter& pdf;
    PDFPageSize pageSize;
    // "1.4 (812)": written into the README.
    std::string appVersion;
};

// A recording's file; none when its stored path cannot be used.
using AudioFile = std::function<std::optional<std::filesystem::path>(const AudioArtifact& recording)>;

// "“<name>” already exists and was not made by Nolt, so it was left alone. Choose another name."
std::string folderInUse(std::string_view name);
// "03-launch-moves-to-june-14.m4a" for the third statement "Launch moves to June 14": the
// number, then at most about 40 folded ASCII letters and digits joined by "-" ("statement"
// when there are none).
std::string clipName(std::size_t number, std::string_view statement);
// The README's text, no line feed at the end.
std::string readme(std::string_view title, std::string_view dateText, const Result& counts,
                   std::string_view appVersion);

// Writes the package of `meeting` at `folder`; the failure's sentence.
Task<std::expected<Result, std::string>> exportPackage(Meeting meeting, AudioFile audioFile,
                                                       MeetingExport::Options options, std::filesystem::path folder,
                                                       Environment environment);

}  // namespace nolt::ConfirmedNotesPackage
