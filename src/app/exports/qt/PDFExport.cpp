/*
 * Turns an export document into a PDF in three stages. fill walks the document's blocks and,
 * through Builder, writes them as styled paragraphs into one QTextDocument. render lets Qt break
 * that text into pages and paints each through a moving clip window, while drawChrome adds header
 * and footer outside the text area. write runs render on a hidden temporary file beside the
 * destination and renames it once its bytes are synced. Lengths are in points throughout, which
 * holds because render sets the writer to 72 dots per inch.
 */
#include "app/exports/qt/PDFExport.h"

#include "app/base/qt/QtString.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <variant>

#include "core/base/Overloaded.h"
#include "core/base/UUID.h"

namespace nolt::PDFExport {

namespace {

using Document = MeetingExportDocument;

// Page margins in points. The text area is what they leave: on Letter 612 - 2 * 54 = 504 wide and
// 792 - 66 - 60 = 666 high. Header and footer are drawn inside the top and bottom margins, so
// smaller values could bring the text into them.
constexpr double kSide = 54;
constexpr double kTop = 66;
constexpr double kBottom = 60;
constexpr double kBody = 10.5;
const QColor kMuted = QColor::fromRgbF(0.35, 0.35, 0.35);
const QColor kRuleColour = QColor::fromRgbF(0.75, 0.75, 0.75);
const QColor kChrome = QColor::fromRgbF(0.42, 0.42, 0.42);
const QColor kHairline = QColor::fromRgbF(0.8, 0.8, 0.8);

QFont systemFont(double points, QFont::Weight weight, bool italic = false) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

QTextCharFormat characters(const QFont& font, const QColor& colour) {
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(colour);
    return format;
}

QTextBlockFormat paragraph(double before, double after, double indent) {
    QTextBlockFormat format;
    format.setTopMargin(before);
    format.setBottomMargin(after);
    format.setLeftMargin(indent);
    // Adds 2 points between lines on top of the font's own height, so the same value serves each
    // font size.
    format.setLineHeight(2, QTextBlockFormat::LineDistanceHeight);
    return format;
}

QTextBlockFormat bullet(double inset) {
    // A hanging indent: the margin moves the whole paragraph to inset + 14 and the negative text
    // indent pulls the first line back to inset. With inset 16 the mark sits at 16 and wrapped
    // lines at 30; the tab after the mark spans the same 14 points.
    QTextBlockFormat format = paragraph(0, 3, inset + 14);
    format.setTextIndent(-14);
    format.setTabPositions({QTextOption::Tab(14, QTextOption::LeftTab)});
    return format;
}

// Appends paragraphs at one cursor, so the order of calls is the order of the text. Each public
// method starts one paragraph through start and then inserts into it.
class Builder {
public:
    explicit Builder(QTextDocument& document) : cursor_(&document) {}

    void block(const QTextBlockFormat& format, const QTextCharFormat& characters, const QString& value) {
        start(format);
        cursor_.insertText(value, characters);
    }

    void runs(const QTextBlockFormat& format, const std::vector<Document::Run>& runs, const QString& prefix = {}) {
        start(format);
        if (!prefix.isEmpty()) cursor_.insertText(prefix, characters(systemFont(kBody, QFont::Normal), Qt::black));
        for (const Document::Run& run : runs) {
            QString value = qtString(run.text);
            // insertText turns a newline into a new block, which would split the paragraph or
            // bullet in two, so it becomes a space.
            value.replace(QLatin1Char('\n'), QLatin1Char(' '));
            const QFont font = systemFont(kBody, run.bold ? QFont::DemiBold : QFont::Normal, run.italic);
            // Italic alone is printed grey; italic that is also bold stays black.
            cursor_.insertText(value, characters(font, run.italic && !run.bold ? kMuted : QColor(Qt::black)));
        }
    }

    void quote(const Document::Quote& quote) {
        start(paragraph(0, 3, 14));
        // Both texts go into one arg call, so a "%2" inside the first is printed as it is and not
        // replaced by the speaker.
        cursor_.insertText(QStringLiteral("[%1] %2:").arg(qtString(quote.time), qtString(quote.speaker)),
                           characters(systemFont(kBody, QFont::DemiBold), kMuted));
        cursor_.insertText(QStringLiteral(" ") + qtString(quote.text),
                           characters(systemFont(kBody, QFont::Normal), kMuted));
    }

private:
    void start(const QTextBlockFormat& format) {
        // A new QTextDocument already holds one empty block. The first paragraph formats that
        // block instead of inserting another, or an empty line would stand above the title.
        if (first_) {
            cursor_.setBlockFormat(format);
            first_ = false;
        } else {
            cursor_.insertBlock(format);
        }
    }

    QTextCursor cursor_;
    bool first_ = true;
};

QFont codeFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    return font;
}

void fill(QTextDocument& document, const Document& source) {
    Builder builder(document);
    builder.block(paragraph(0, 4, 0), characters(systemFont(20, QFont::Bold), Qt::black), qtString(source.title));
    if (!source.subtitle.empty()) {
        builder.block(paragraph(0, 14, 0), characters(systemFont(kBody, QFont::Normal), kMuted),
                      qtString(source.subtitle));
    }
    for (const Document::Block& block : source.blocks) {
        std::visit(Overloaded{
                       [&](const Document::Heading& heading) {
                           // Levels outside 1 to 3 take the nearest size: level 5 is set as level
                           // 3, at 11.5 points.
                           const int level = std::clamp(heading.level, 1, 3);
                           const double size = level == 1 ? 15 : level == 2 ? 12.5 : 11.5;
                           builder.block(paragraph(heading.level == 1 ? 14 : 8, 4, 0),
                                         characters(systemFont(size, QFont::Bold), Qt::black), qtString(heading.text));
                       },
                       [&](const Document::Paragraph& paragraphBlock) {
                           builder.runs(paragraph(0, 6, 0), paragraphBlock.runs);
                       },
                       [&](const Document::Bullet& item) {
                           // Nesting is capped at three steps of 16 points: indent 5 counts as 3,
                           // which gives an inset of 48 and text at 62.
                           builder.runs(bullet(16.0 * std::clamp(item.indent, 0, 3)), item.runs,
                                        QStringLiteral("\u2022\t"));
                       },
                       [&](const Document::Quote& quote) { builder.quote(quote); },
                       [&](const Document::Code& code) {
                           QString value = qtString(code.text);
                           // A line separator breaks the line inside the same block, so the code
                           // stays one paragraph and its 6 points of space follow just the last
                           // line.
                           value.replace(QLatin1Char('\n'), QChar::LineSeparator);
                           builder.block(paragraph(0, 6, 8), characters(codeFont(), Qt::black), value);
                       },
                       [&](const Document::Rule&) {
                           // The rule is text, a row of 40 line characters, so it flows through
                           // the paging like a paragraph and keeps its length whatever the page
                           // width.
                           builder.block(paragraph(0, 6, 0), characters(systemFont(kBody, QFont::Normal), kRuleColour),
                                         QString(40, QChar(0x2500)));
                       },
                   },
                   block);
    }
}

// The first page opens with the document's own title and date, so only the later pages carry
// them in a header; every page has the footer.
void drawChrome(QPainter& painter, const PDFPageSize& size, const QString& title, const QString& date, int page,
                int pages) {
    const double width = size.width;
    const double height = size.height;
    const double available = width - 2 * kSide;
    // The date gets a third of the line, but leaves 200 points for the title and the gap, and
    // drops to 0 where there is no room. On Letter: available 504, date min(168, 304) = 168, title
    // 504 - 168 - 12 = 324.
    const double dateWidth = std::max(0.0, std::min(available / 3, available - 200));
    QFont font = QGuiApplication::font();
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.setPen(kChrome);
    // Measured for the painter's own device, so that eliding and right alignment fit the text as
    // the PDF draws it.
    const QFontMetricsF metrics(font, painter.device());
    auto left = [&](const QString& value, double y, double limit) {
        painter.drawText(QPointF(kSide, y), metrics.elidedText(value, Qt::ElideRight, limit));
    };
    auto right = [&](const QString& value, double y, double limit) {
        const QString shown = metrics.elidedText(value, Qt::ElideRight, limit);
        // drawText takes the left end of the baseline, so the start is found by going back from
        // the right margin by the width of the text after eliding.
        painter.drawText(QPointF(width - kSide - metrics.horizontalAdvance(shown), y), shown);
    };
    if (page > 1) {
        left(title, 44, available - dateWidth - 12);
        right(date, 44, dateWidth);
        painter.setPen(QPen(kHairline, 0.5));
        painter.drawLine(QPointF(kSide, 50), QPointF(width - kSide, 50));
        // The hairline replaced the text pen, which the footer needs again.
        painter.setPen(kChrome);
    }
    left(QStringLiteral("Generated by Nolt"), height - 34, available / 2);
    right(QStringLiteral("Page %1 of %2").arg(page).arg(pages), height - 34, available / 2);
}

// Lays the document out into the open file; false when the PDF could not be made.
bool render(const Document& source, QFile& file, const PDFPageSize& size, const QString& date) {
    QPdfWriter writer(&file);
    writer.setResolution(72);
    writer.setTitle(qtString(source.title));
    writer.setCreator(QStringLiteral("Nolt"));
    writer.setPageSize(QPageSize(QSizeF(size.width, size.height), QPageSize::Point));
    // Qt's margins are zero because the painter's translation below places the text; margins here
    // would shift it a second time.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    QTextDocument document;
    document.setDocumentMargin(0);
    // The layout must measure fonts against the PDF writer that will paint them. Measured for
    // another resolution, line breaks and page count would not fit the painted pages.
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(systemFont(kBody, QFont::Normal));
    const QSizeF body(size.width - 2 * kSide, size.height - kTop - kBottom);
    document.setPageSize(body);
    fill(document, source);
    const int pages = std::max(1, document.pageCount());

    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (int page = 0; page < pages; ++page) {
        // The first page is open once the painter has begun, so newPage is called from the second
        // page on.
        if (page > 0 && !writer.newPage()) return false;
        painter.save();
        // The text is one tall strip cut into pieces as high as the body. On the second Letter
        // page, page is 1: the strip moves by 66 - 666 = -600, and the clip from 666 to 1332 lands
        // at 66 to 732 on the paper.
        painter.translate(kSide, kTop - page * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * body.height(), body.width(), body.height());
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip before the header and footer, which use page coordinates
        // and lie outside the text area.
        painter.restore();
        drawChrome(painter, size, qtString(source.title), date, page + 1, pages);
    }
    return painter.end();
}

}  // namespace

std::expected<void, std::string> write(const MeetingExportDocument& document, const std::filesystem::path& destination,
                                       PDFPageSize pageSize, const std::string& dateText, FileSystem& files) {
    const std::filesystem::path folder = destination.parent_path();
    if (std::expected<void, FileError> made = files.createFolderDurably(folder, FileModes::documentFolder); !made) {
        return std::unexpected(made.error().message());
    }
    // Lies in the destination's own folder so that the rename stays within one folder, and the
    // random UUID keeps two exports to the same name apart.
    const std::filesystem::path partial =
        folder / ("." + destination.filename().string() + ".partial-" + UUID::random().text());
    bool written = false;
    {
        QFile file(QString::fromStdString(partial.string()));
        // NewOnly refuses an existing file, so a name clash fails instead of overwriting.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // flush hands Qt's buffer to the system before syncFile is called; in the other order
            // the end of the PDF might not be covered by the sync. The error is read again after
            // close, and one failed step keeps written false to the end.
            written = render(document, file, pageSize, qtString(dateText)) && file.flush() &&
                      file.error() == QFileDevice::NoError;
            written = written && files.syncFile(partial).has_value();
            file.close();
            written = written && file.error() == QFileDevice::NoError;
        }
    }
    if (!written) {
        (void)files.removeFile(partial);
        return std::unexpected(std::string(cannotCreate));
    }
    if (std::expected<void, FileError> renamed = files.rename(partial, destination); !renamed) {
        (void)files.removeFile(partial);
        return std::unexpected(renamed.error().message());
    }
    (void)files.syncFolder(folder);
    // The folder sync's result is dropped: the file bears its final name by now, so the export
    // counts as done.
    return {};
}

}  // namespace nolt::PDFExport
