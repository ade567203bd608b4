#pragma once

#include "diagram/DiagramLine.h"

#include <QLocale>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace tellaby {

enum class DiagramFormat { Pdf, Svg, Png };

// The format a file's name asks for: .pdf, .svg or .png in any case; none for another.
std::optional<DiagramFormat> diagramFormatOf(const QString& path);

// The paper of the locale's country: Letter in North America and the countries that print
// on it, A4 elsewhere.
QPageSize defaultDiagramPageSize(const QLocale& locale = QLocale());

// The files an export writes for a diagram of PageCount pages: Path itself for a PDF (all
// its pages) or a diagram of one page; for an SVG or PNG of more pages, one file per page,
// numbered from 1 before the extension ("line-1.svg", "line-2.svg"), so that each file is
// a page as printed and a long touch never makes one giant picture.
QStringList diagramFiles(const QString& path, DiagramFormat format, int pageCount);

// Writes the diagram in the format Path's name asks for, laid out on pages of PageSize as
// printing lays it out. A PNG has PngScale pixels to a point (2: 1190 x 1684 for A4).
// Every file is written to a temporary file and renamed into place only when all of them
// are complete, so a failure while drawing or writing leaves what was there before (a
// rename that fails part-way through the files, as on a disk that fills between them, can
// leave the earlier ones replaced). Fails, with Error in words a
// ringer can act on, for an unknown extension or a file that cannot be written. Written,
// when given, gets the files written.
bool exportDiagram(const DiagramLine& line, const DiagramOptions& options, const QString& path,
                   QString* error, double pngScale = 2.0,
                   const QPageSize& pageSize = defaultDiagramPageSize(),
                   QStringList* written = nullptr);

} // namespace tellaby
