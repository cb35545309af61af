/*
 * Maps a format to its texts by switching over the enum; each result views a string literal, so it
 * stays valid for the whole run.
 */
#include "app/exports/MeetingExportFormat.h"

namespace nolt::MeetingExportFormats {

std::string_view menuTitle(MeetingExportFormat format) {
    switch (format) {
        case MeetingExportFormat::pdf: return "PDF…";
        case MeetingExportFormat::docx: return "Word (.docx)…";
        case MeetingExportFormat::srt: return "Subtitles (SRT)…";
        case MeetingExportFormat::vtt: return "Subtitles (VTT)…";
    }
    // Reached only by a value outside the enum, which yields an empty view. With no default case,
    // compilers that check enum switches can point out a format that lacks a case.
    return {};
}

// Without the dot, which the export command adds when it builds the suggested name.
std::string_view extension(MeetingExportFormat format) {
    switch (format) {
        case MeetingExportFormat::pdf: return "pdf";
        case MeetingExportFormat::docx: return "docx";
        case MeetingExportFormat::srt: return "srt";
        case MeetingExportFormat::vtt: return "vtt";
    }
    return {};
}

// The pattern in parentheses must agree with extension().
std::string_view nameFilter(MeetingExportFormat format) {
    switch (format) {
        case MeetingExportFormat::pdf: return "PDF document (*.pdf)";
        case MeetingExportFormat::docx: return "Word document (*.docx)";
        case MeetingExportFormat::srt: return "SRT subtitles (*.srt)";
        case MeetingExportFormat::vtt: return "WebVTT subtitles (*.vtt)";
    }
    return {};
}

// Used in the middle of messages, as in "Could not export Word document: …".
std::string_view kindText(MeetingExportFormat format) {
    switch (format) {
        case MeetingExportFormat::pdf: return "PDF";
        case MeetingExportFormat::docx: return "Word document";
        case MeetingExportFormat::srt: return "SRT subtitles";
        case MeetingExportFormat::vtt: return "WebVTT subtitles";
    }
    return {};
}

}  // namespace nolt::MeetingExportFormats
