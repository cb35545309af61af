// Real material files for the extraction tests and benchmarks, made with the system's tools:
// PDFs and page images drawn by Ghostscript from PostScript pages of Helvetica text, a scanned
// PDF whose pages are JPEG photographs of such pages (no text layer), and ZIP packages with
// the entries given. A tool that fails throws std::runtime_error.
//
// Free functions; any thread, each on its own paths.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nolt::test {

// One page: its lines of text, top to bottom; no lines gives a blank page.
using PageLines = std::vector<std::string>;

// Runs `program` with `arguments` and waits up to two minutes for it to succeed.
void runTool(const std::string& program, const std::vector<std::string>& arguments);

// A PDF with a text layer, one letter-size page per element.
void writeTextPdf(const std::filesystem::path& pdf, const std::vector<PageLines>& pages);
// One grey page image (PNG or JPEG by the extension) at `dotsPerInch`.
void writePageImage(const std::filesystem::path& image, const PageLines& page, int dotsPerInch);
// A PDF of scanned pages: each page a 150 dpi grey JPEG of the text, nothing else.
void writeScannedPdf(const std::filesystem::path& pdf, const std::vector<PageLines>& pages);

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool folder = false;
};
// A ZIP archive of `entries` in order, deflated.
void writeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries);

}  // namespace nolt::test
