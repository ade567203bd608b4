/*
 * Writes the diagram of a line to PDF, SVG or PNG, laid out on pages. diagramFormatOf picks the
 * format from the extension and diagramFiles the names, one per page for a many-page SVG or PNG.
 * exportDiagram opens a QSaveFile for each name, then draws every page of a DiagramLayout through
 * a QPainter into its format's writer. It flushes all the files and only then commits them. A
 * failure returns false with a message through the optional error pointer.
 */
#include "diagram/DiagramExport.h"

#include "diagram/DiagramLayout.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cmath>
#include <memory>
#include <vector>

namespace tellaby {

namespace {

// The PNG scale's inclusive range in pixels a point; exportDiagram checks it before any file is
// opened.
constexpr double MinPngScale = 0.25;
constexpr double MaxPngScale = 8.0;

QString cannotWrite(const QString& path, const QString& why)
{
    return QStringLiteral("cannot write \"%1\": %2").arg(path, why);
}

// Error is optional: a caller that passes null gets only the false result.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

std::optional<DiagramFormat> diagramFormatOf(const QString& path)
{
    // Only the last suffix counts and case is ignored, so "Line.PNG" is Png and "line.svg.txt" is
    // none.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return DiagramFormat::Pdf;
    if (suffix == QLatin1String("svg"))
        return DiagramFormat::Svg;
    if (suffix == QLatin1String("png"))
        return DiagramFormat::Png;
    return std::nullopt;
}

QPageSize defaultDiagramPageSize(const QLocale& locale)
{
    // The countries that print on Letter paper; the rest of the world uses A4.
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Panama:
    case QLocale::DominicanRepublic:
    case QLocale::PuertoRico:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

QStringList diagramFiles(const QString& path, DiagramFormat format, int pageCount)
{
    if (format == DiagramFormat::Pdf || pageCount <= 1)
        return {path};
    const QFileInfo info(path);
    // The name less its dot and extension: "out/plain.png" becomes "out/plain" before the page
    // number is added.
    const QString base = path.left(path.size() - info.suffix().size() - 1);
    QStringList files;
    for (int page = 1; page <= pageCount; ++page)
        files << QStringLiteral("%1-%2.%3").arg(base).arg(page).arg(info.suffix());
    return files;
}

bool exportDiagram(const DiagramLine& line, const DiagramOptions& options, const QString& path,
                   QString* error, double pngScale, const QPageSize& pageSize, QStringList* written)
{
    const std::optional<DiagramFormat> format = diagramFormatOf(path);
    if (!format) {
        setError(error, QStringLiteral("cannot tell the format of \"%1\": give a name ending "
                                       ".pdf, .svg or .png")
                            .arg(path));
        return false;
    }
    // Written as a negated range so that a NaN scale, for which both comparisons are false, is
    // refused too.
    if (*format == DiagramFormat::Png && !(pngScale >= MinPngScale && pngScale <= MaxPngScale)) {
        setError(error, QStringLiteral("the PNG scale must be %1 to %2 pixels a point, not %3")
                            .arg(MinPngScale)
                            .arg(MaxPngScale)
                            .arg(pngScale));
        return false;
    }
    const QSizeF points = pageSize.size(QPageSize::Point);
    const DiagramLayout layout(line, options, points);
    // The page count comes from the layout at this paper size, so a smaller page can turn one file
    // into several.
    const QStringList files = diagramFiles(path, *format, layout.pageCount());

    // Every file is complete before any replaces what was there.
    std::vector<std::unique_ptr<QSaveFile>> saves;
    for (const QString& file : files) {
        auto save = std::make_unique<QSaveFile>(file);
        // All files are opened before any drawing; on a failure the save files already opened are
        // destroyed uncommitted, which discards their temporaries and leaves the old files alone.
        if (!save->open(QIODevice::WriteOnly)) {
            setError(error, cannotWrite(file, save->errorString()));
            return false;
        }
        saves.push_back(std::move(save));
    }

    if (*format == DiagramFormat::Pdf) {
        QPdfWriter writer(saves.front().get());
        // No margins, so the rect passed to paintPage is the whole sheet in the writer's device
        // units.
        writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(line.title);
        writer.setCreator(QStringLiteral("Tellaby"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            setError(error, cannotWrite(path, QStringLiteral("the PDF cannot be started")));
            return false;
        }
        for (int page = 0; page < layout.pageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            layout.paintPage(painter, page, QRectF(0, 0, writer.width(), writer.height()));
        }
        painter.end();
    } else if (*format == DiagramFormat::Svg) {
        for (int page = 0; page < layout.pageCount(); ++page) {
            // A single file means a single page, so index 0; otherwise page N goes to file N.
            const int index = files.size() > 1 ? page : 0;
            QSvgGenerator svg;
            svg.setOutputDevice(saves[static_cast<std::size_t>(index)].get());
            svg.setResolution(72); // one unit a point, so the drawing keeps the paper's size
            svg.setSize(points.toSize());
            svg.setViewBox(QRectF(QPointF(0, 0), points));
            svg.setTitle(line.title);
            svg.setDescription(QStringLiteral("Drawn by Tellaby"));
            QPainter painter;
            if (!painter.begin(&svg)) {
                setError(error,
                         cannotWrite(files[index], QStringLiteral("the SVG cannot be started")));
                return false;
            }
            layout.paintPage(painter, page, QRectF(QPointF(0, 0), points));
            painter.end();
        }
    } else {
        // Pixels are rounded up so the whole page fits: a 600 x 800 point page at scale 1.5 gives
        // 900 x 1200, and a 595.5 point width at 0.25 gives 149.
        const QSize size(static_cast<int>(std::ceil(points.width() * pngScale)),
                         static_cast<int>(std::ceil(points.height() * pngScale)));
        for (int page = 0; page < layout.pageCount(); ++page) {
            const int index = files.size() > 1 ? page : 0;
            // One page in memory at a time, however long the touch.
            QImage image(size, QImage::Format_RGB32);
            // QImage is null when its buffer could not be allocated.
            if (image.isNull()) {
                setError(error, cannotWrite(files[index], QStringLiteral("out of memory")));
                return false;
            }
            // Records the resolution the scale stands for: at 2 pixels a point, 144 pixels an
            // inch, 144 / 0.0254 rounds to 5669 dots a metre.
            image.setDotsPerMeterX(static_cast<int>(std::lround(pngScale * 72 / 0.0254)));
            image.setDotsPerMeterY(image.dotsPerMeterX());
            // RGB32 pixels start unset, so the page gets a white ground before drawing.
            image.fill(Qt::white);
            {
                // Scoped so the painter finishes before the image is written.
                QPainter painter(&image);
                layout.paintPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
            }
            QImageWriter writer(saves[static_cast<std::size_t>(index)].get(), "png");
            writer.setText(QStringLiteral("Title"), line.title);
            if (!writer.write(image)) {
                setError(error, cannotWrite(files[index], writer.errorString()));
                return false;
            }
        }
    }

    // Flushed before any commit: a commit lets a failed last write (a full disk) pass and
    // puts the short file in place.
    for (std::size_t i = 0; i < saves.size(); ++i) {
        if (!saves[i]->flush()) {
            setError(error, cannotWrite(files[static_cast<int>(i)], saves[i]->errorString()));
            return false;
        }
    }
    // Commits run in file order; a failure here stops with the earlier files already replaced.
    for (std::size_t i = 0; i < saves.size(); ++i) {
        if (!saves[i]->commit()) {
            setError(error, cannotWrite(files[static_cast<int>(i)], saves[i]->errorString()));
            return false;
        }
    }
    // Only a full success fills Written.
    if (written)
        *written = files;
    return true;
}

} // namespace tellaby
