/*
 * Builds PDFs, page images and ZIP archives on disk for tests. Text is first written as a
 * temporary PostScript script beside the target, which Ghostscript then renders to a PDF or an
 * image. A scanned PDF goes through that path once per page and then binds the resulting JPEGs
 * together, so it carries no text. Archives are made in-process with libzip instead. Failures
 * surface as exceptions.
 */
#include "support/app/MaterialFixtures.h"

#include "core/process/ChildProcess.h"

#include <fmt/format.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

namespace nolt::test {

namespace {

const std::vector<std::string> kGhostscript = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sPAPERSIZE=letter"};

// Parentheses and backslashes are escaped because they delimit or escape inside a PostScript
// string: `a(b` becomes `(a\(b)`.
std::string postScriptString(const std::string& text) {
    std::string quoted = "(";
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + ")";
}

// Helvetica 14 pt lines from the top left of a letter page, one showpage per page.
std::filesystem::path writePostScript(const std::filesystem::path& beside, const std::vector<PageLines>& pages) {
    std::filesystem::path script = beside;
    // Appended rather than replacing the extension: `x.pdf` gives `x.pdf.ps`.
    script += ".ps";
    std::ofstream out(script);
    out << "%!PS\n/Helvetica findfont 14 scalefont setfont\n";
    for (const PageLines& page : pages) {
        // Baselines start at 720 and drop by 20 points, so the 36th line sits at 20 and the 37th
        // at 0, the page's bottom edge. Lines are neither wrapped nor moved to another page.
        int y = 720;
        for (const std::string& line : page) {
            out << "72 " << y << " moveto " << postScriptString(line) << " show\n";
            y -= 20;
        }
        out << "showpage\n";
    }
    // Flushing first makes a buffered write failure show here, before Ghostscript reads the
    // script.
    if (!out.flush()) throw std::runtime_error("cannot write " + script.string());
    return script;
}

std::vector<std::string> with(std::vector<std::string> arguments, std::initializer_list<std::string> more) {
    arguments.insert(arguments.end(), more);
    return arguments;
}

}  // namespace

void runTool(const std::string& program, const std::vector<std::string>& arguments) {
    auto child = ChildProcess::spawn({.program = program, .arguments = arguments, .captureErrorOutput = false});
    if (!child) throw std::runtime_error(program + ": " + child.error().message());
    auto ended = child->wait(std::chrono::minutes(2));
    // A wait that yields no result and a program that ends unsuccessfully give the same error.
    if (!ended || !ended->succeeded()) throw std::runtime_error(program + " failed");
}

void writeTextPdf(const std::filesystem::path& pdf, const std::vector<PageLines>& pages) {
    const std::filesystem::path script = writePostScript(pdf, pages);
    runTool("gs", with(kGhostscript, {"-sDEVICE=pdfwrite", "-sOutputFile=" + pdf.string(), script.string()}));
    std::filesystem::remove(script);
}

void writePageImage(const std::filesystem::path& image, const PageLines& page, int dotsPerInch) {
    const std::filesystem::path script = writePostScript(image, {page});
    // The match is exact: any extension other than `.png` produces a JPEG.
    const std::string device = image.extension() == ".png" ? "-sDEVICE=pnggray" : "-sDEVICE=jpeggray";
    runTool("gs", with(kGhostscript,
                       {device, fmt::format("-r{}", dotsPerInch), "-sOutputFile=" + image.string(), script.string()}));
    std::filesystem::remove(script);
}

void writeScannedPdf(const std::filesystem::path& pdf, const std::vector<PageLines>& pages) {
    const std::filesystem::path folder = pdf.parent_path();
    std::string program;
    std::vector<std::filesystem::path> images;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::filesystem::path image = pdf;
        image += fmt::format(".{}.jpg", i + 1);
        // At 150 dpi a letter page is 1275 by 1650 pixels, and those counts become the PDF page's
        // size in points. In the program below, `2 index` copies the file name from under the
        // dictionary being built, leaving the original for `viewJPEG`.
        writePageImage(image, pages[i], 150);
        // Each JPEG becomes one page of its own pixel size.
        program += fmt::format("({}) << /PageSize 2 index viewJPEGgetsize 2 array astore >> setpagedevice viewJPEG ",
                               image.string());
        images.push_back(image);
    }
    // `-dSAFER` blocks file reads, so the folder holding the JPEGs is permitted explicitly.
    runTool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-sOutputFile=" + pdf.string(),
                   "--permit-file-read=" + folder.string() + "/", "viewjpeg.ps", "-c", program});
    for (const auto& image : images) std::filesystem::remove(image);
}

void writeZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) throw std::runtime_error("cannot create " + archive.string());
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        if (entry.folder) {
            index = zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves the bytes owned by `entries`; libzip reads them only in
            // `zip_close`, so they must stay alive and unchanged until then.
            zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
            index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // The archive takes over the source only when the add succeeds.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) {
            // Copied before the discard, which frees the archive that owns the message.
            const std::string error = zip_strerror(zip);
            zip_discard(zip);
            throw std::runtime_error(entry.name + ": " + error);
        }
    }
    // The archive is written here, and a failed close leaves the handle open, so it still has to
    // be discarded.
    if (zip_close(zip) != 0) {
        const std::string error = zip_strerror(zip);
        zip_discard(zip);
        throw std::runtime_error(error);
    }
}

}  // namespace nolt::test
