// The exported files, read back by other programs' readers: the PDF by poppler's pdfinfo and
// pdftotext, the SVG as XML, the PNG by Qt's image reader; and what an export refuses.
#include "DiagramLines.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"

#include "diagram/DiagramExport.h"
#include "diagram/DiagramLayout.h"
#include "engine/PlaceNotation.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace tellaby;
using namespace tellaby::test;

// A4 in points, the unit the layout, the SVG viewBox and the PNG pixel sizes are all measured
// against.
const QSizeF A4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
// A lead of 32 changes, so a plain course is 7 leads, or 224 changes, which the PDF test expects
// in the text.
const char* const CambridgeMajor = "x38x14x1258x36x14x58x16x78,12";

QString pathIn(const TempFolder& folder, const char* name)
{
    return QString::fromStdString((folder / name).string());
}

// A poppler tool's standard output; Ran is false when it is not installed.
QString runTool(const QString& program, const QStringList& arguments, bool& ran)
{
    // findExecutable searches PATH. When the tool is missing, the caller skips the test instead of
    // failing it.
    ran = !QStandardPaths::findExecutable(program).isEmpty();
    if (!ran)
        return {};
    QProcess process;
    process.start(program, arguments);
    // Allows up to two minutes. A timeout or a non-zero exit is recorded as a failure, but
    // whatever output exists is still returned.
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Declares Out in the test's own scope so that later checks can use it. The ##out suffix gives
// each use its own flag, so two uses can sit in one test. GTEST_SKIP returns from the test body,
// so nothing after the first missing tool runs.
#define RUN_POPPLER(out, program, ...)                                                             \
    bool ran_##out = false;                                                                        \
    const QString out = runTool(QStringLiteral(program), {__VA_ARGS__}, ran_##out);                \
    if (!ran_##out)                                                                                \
        GTEST_SKIP() << program " not found: install poppler-utils (scripts/setup does)";

// pdfinfo's value for Key ("Pages", "Title").
QString infoField(const QString& info, const QString& key)
{
    // MultilineOption makes ^ and $ match at each line of pdfinfo's output. A missing key captures
    // nothing and yields an empty string.
    const QRegularExpression field(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                   QRegularExpression::MultilineOption);
    return field.match(info).captured(1).trimmed();
}

// Plain Bob Major's plain course rung 45 times over: 5,040 changes in leads of 16.
DiagramLine longLine()
{
    const DiagramLine course = courseLine("x18x18x18x18,12", 8, 2, "Plain Bob Major");
    DiagramLine line = course;
    line.title = QStringLiteral("Plain Bob Major, 45 courses");
    // One course is 7 leads of 16, or 112 changes, and 45 × 112 = 5,040.
    line.rows.changes = 45 * course.rows.changes;
    line.rows.bells.clear();
    // There are changes + 1 rows, because the last row comes round again. row % 112 repeats the
    // course, so row 5,040 is the course's row 0.
    for (int row = 0; row <= line.rows.changes; ++row)
        for (int place = 0; place < 8; ++place)
            line.rows.bells.push_back(
                static_cast<std::uint8_t>(course.rows.bellAt(row % course.rows.changes, place)));
    return line;
}

TEST(DiagramExport, ThePdfHoldsTheTitleStageAndPlaceBellsInOrder)
{
    TempFolder folder;
    const int bell = 2;
    const DiagramLine line = courseLine(CambridgeMajor, 8, bell, "Cambridge Surprise Major");
    const QString pdf = pathIn(folder, "cambridge.pdf");
    QString error;
    QStringList written;
    // The written list must come back naming just the one PDF, however many pages it has.
    ASSERT_TRUE(exportDiagram(line, {}, pdf, &error, 2.0, QPageSize(QPageSize::A4), &written))
        << error.toStdString();
    EXPECT_EQ(written, QStringList{pdf});

    RUN_POPPLER(info, "pdfinfo", pdf);
    EXPECT_EQ(infoField(info, "Pages"), "1");
    EXPECT_EQ(infoField(info, "Title"), "Cambridge Surprise Major");
    // pdfinfo prints the paper's name in parentheses after the size in points.
    EXPECT_TRUE(infoField(info, "Page size").contains("(A4)")) << info.toStdString();

    RUN_POPPLER(text, "pdftotext", "-layout", pdf, "-");
    EXPECT_TRUE(text.contains("Cambridge Surprise Major")) << text.toStdString();
    EXPECT_TRUE(text.contains("8 bells (Major)")) << text.toStdString();
    EXPECT_TRUE(text.contains("plain course of 224 changes")) << text.toStdString();
    // The place bells side by side, lead after lead, as the rows give them, band after band.
    QString labels;
    // Each lead head is row lead × 32, and the bell's place there, as an ordinal such as "2nds",
    // is that lead's place bell.
    for (int lead = 0; lead < 7; ++lead)
        labels += QString::fromStdString(placeName(line.rows.placeOf(lead * 32, bell))) + ' ';
    QString found;
    // With -layout, pdftotext keeps each band's labels on one line. Lines ending in an ordinal
    // suffix are taken as label lines, with their spacing collapsed so they can be compared in
    // order with the expected labels.
    for (const QString& l : text.split('\n'))
        if (l.simplified().endsWith(QStringLiteral("ths")) ||
            l.simplified().endsWith(QStringLiteral("nds")) ||
            l.simplified().endsWith(QStringLiteral("rds")))
            found += l.simplified() + ' ';
    EXPECT_EQ(found, labels) << text.toStdString();
}

TEST(DiagramExport, ThePdfIsOnThePaperAsked)
{
    TempFolder folder;
    const DiagramLine line = courseLine(CambridgeMajor, 8, 2, "Cambridge Surprise Major");
    const QString pdf = pathIn(folder, "letter.pdf");
    QString error;
    ASSERT_TRUE(exportDiagram(line, {}, pdf, &error, 2.0, QPageSize(QPageSize::Letter)));
    RUN_POPPLER(info, "pdfinfo", pdf);
    // US Letter is 8.5 × 11 inches, which at 72 points an inch is 612 × 792.
    EXPECT_TRUE(infoField(info, "Page size").startsWith("612 x 792")) << info.toStdString();
}

// The SVG is XML with one path a bell's line a column: the treble's and the working bell's,
// and with the grid every other bell's too.
TEST(DiagramExport, TheSvgDrawsEachLineAsAPath)
{
    TempFolder folder;
    const DiagramLine line = courseLine(CambridgeMajor, 8, 2, "Cambridge Surprise Major");
    // The test builds the same layout the export uses, to learn how many columns the export should
    // draw.
    const DiagramLayout layout(line, {}, A4);
    const int columns = static_cast<int>(layout.columns().size());

    // Exports with or without the grid, then counts the path elements. As a side effect it fills
    // in the root svg's viewBox and the simplified text of each text element.
    auto paths = [&](bool grid, QString& viewBox, QStringList& texts) {
        DiagramOptions options;
        options.grid = grid;
        const QString svg = pathIn(folder, grid ? "grid.svg" : "line.svg");
        QString error;
        EXPECT_TRUE(exportDiagram(line, options, svg, &error, 2.0, QPageSize(QPageSize::A4)))
            << error.toStdString();
        QFile file(svg);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        int count = 0;
        while (!xml.atEnd()) {
            // Only start elements matter. readElementText reads on to the matching end element, so
            // the loop resumes after the text.
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("svg"))
                viewBox = xml.attributes().value("viewBox").toString();
            else if (xml.name() == QLatin1String("path"))
                ++count;
            else if (xml.name() == QLatin1String("text"))
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return count;
    };
    QString viewBox;
    QStringList texts;
    const int plain = paths(false, viewBox, texts);
    // There are at least two paths per column: the working bell's line and the treble's.
    EXPECT_GE(plain, 2 * columns);
    // The viewBox holds four numbers, x, y, width and height, and the last two should match the A4
    // page in points.
    const QStringList box = viewBox.split(' ');
    ASSERT_EQ(box.size(), 4) << viewBox.toStdString();
    EXPECT_NEAR(box[2].toDouble(), A4.width(), 1);
    EXPECT_NEAR(box[3].toDouble(), A4.height(), 1);
    EXPECT_TRUE(texts.contains("Cambridge Surprise Major")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("2nds")) << texts.join('|').toStdString();

    QStringList gridTexts;
    // The grid adds a path for each remaining bell in each column. On 8 bells that is 8 − 2 = 6
    // extra paths per column.
    EXPECT_EQ(paths(true, viewBox, gridTexts) - plain, (line.stage - 2) * columns);
}

struct PngCase {
    const char* name;
    double scale;
    int bell;
};

class DiagramPng : public testing::TestWithParam<PngCase> {};

// The PNG is the page at the scale asked, the line where the layout puts its cells.
TEST_P(DiagramPng, IsThePageAtItsScale)
{
    const PngCase& c = GetParam();
    TempFolder folder;
    const DiagramLine line = courseLine(CambridgeMajor, 8, c.bell, "Cambridge Surprise Major");
    // The upper-case extension checks that the format is still read as PNG. The file is then
    // loaded with the format named explicitly.
    const QString png = pathIn(folder, "line.PNG");
    QString error;
    ASSERT_TRUE(exportDiagram(line, {}, png, &error, c.scale, QPageSize(QPageSize::A4)))
        << error.toStdString();
    QImage image;
    ASSERT_TRUE(image.load(png, "png"));
    // The pixel size is the page size in points times the scale, rounded up.
    EXPECT_EQ(image.width(), static_cast<int>(std::ceil(A4.width() * c.scale)));
    EXPECT_EQ(image.height(), static_cast<int>(std::ceil(A4.height() * c.scale)));

    const DiagramLayout layout(line, {}, A4);
    const DiagramOptions options;
    for (const DiagramColumn& column : layout.columns()) {
        for (int row = column.firstRow; row <= column.lastRow; ++row) {
            const int place = line.rows.placeOf(row, c.bell);
            // lineAt checks for the line's colour at the cell centre, converted to pixels at this
            // scale.
            EXPECT_TRUE(lineAt(image, layout.cellCentre(column, row, place), c.scale, options.line))
                << "row " << row << " place " << place;
        }
    }
    // The margin is paper.
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}

// Each case pairs a different scale with a different bell. The param's name becomes the test's
// name.
INSTANTIATE_TEST_SUITE_P(Scales, DiagramPng,
                         testing::Values(PngCase{"One", 1.0, 2}, PngCase{"Two", 2.0, 8},
                                         PngCase{"Three", 3.0, 5}),
                         [](const testing::TestParamInfo<PngCase>& info) {
                             return std::string(info.param.name);
                         });

// 5,040 changes: many pages; the PDF holds them all, an SVG or PNG is one file a page, each
// the size of a page, so that no picture grows with the touch.
TEST(DiagramExport, ALongCourseRunsOverManyPages)
{
    TempFolder folder;
    const DiagramLine line = longLine();
    ASSERT_EQ(line.rows.changes, 5040);
    const DiagramLayout layout(line, {}, A4);
    const int pages = layout.pageCount();
    // The same layout must need more than three A4 pages.
    EXPECT_GT(pages, 3);

    const QString pdf = pathIn(folder, "long.pdf");
    QString error;
    ASSERT_TRUE(exportDiagram(line, {}, pdf, &error, 2.0, QPageSize(QPageSize::A4)))
        << error.toStdString();
    for (const DiagramFormat format : {DiagramFormat::Svg, DiagramFormat::Png}) {
        const QString path = pathIn(folder, format == DiagramFormat::Svg ? "long.svg" : "long.png");
        QStringList written;
        // Scale 0.5 keeps the many page images small.
        ASSERT_TRUE(exportDiagram(line, {}, path, &error, 0.5, QPageSize(QPageSize::A4), &written))
            << error.toStdString();
        EXPECT_EQ(written, diagramFiles(path, format, pages));
        EXPECT_EQ(written.size(), pages);
        // With several pages, only the numbered names are written.
        EXPECT_FALSE(QFile::exists(path)) << "the unnumbered name is not written";
        for (const QString& file : written) {
            ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
            if (format == DiagramFormat::Png) {
                const QImage image(file);
                EXPECT_EQ(image.size(), QSize(static_cast<int>(std::ceil(A4.width() * 0.5)),
                                              static_cast<int>(std::ceil(A4.height() * 0.5))));
            }
        }
    }

    RUN_POPPLER(info, "pdfinfo", pdf);
    EXPECT_EQ(infoField(info, "Pages"), QString::number(pages));
    const QString last = QString::number(pages);
    // -f and -l limit the text to the last page, whose footer should read "page N of N".
    RUN_POPPLER(text, "pdftotext", "-f", last, "-l", last, pdf, "-");
    EXPECT_TRUE(text.contains(QStringLiteral("page %1 of %1").arg(pages))) << text.toStdString();
    EXPECT_TRUE(text.contains("Plain Bob Major, 45 courses"));
}

struct BadCase {
    const char* name;
    const char* file; // in a temporary folder; "!" stands for a file used as a folder
    double scale;
    const char* fragment;
    // Each case that sets this limit has it set for the export.
    std::int64_t fileSizeLimit = 0; // as on a full disk, no file may grow past it; 0: none
};

class DiagramExportRefuses : public testing::TestWithParam<BadCase> {};

// A refused export says why, writes nothing and leaves a file already there as it was.
TEST_P(DiagramExportRefuses, SaysWhyAndWritesNothing)
{
    const BadCase& c = GetParam();
    TempFolder folder;
    // "!" is a plain file, so a path such as "!/line.pdf" lies under a file and can never be
    // created.
    writeFile(folder / "!", "a file, not a folder");
    const QString path = pathIn(folder, c.file);
    // Unless the path lies under "!", a file with known contents is put there first, so the test
    // can check that a refused export leaves it unchanged.
    const bool existing = !QString::fromUtf8(c.file).startsWith('!');
    if (existing)
        writeFile(folder / c.file, "kept");
    const DiagramLine line = courseLine("x16x16x16,12", 6, 2, "Plain Bob Minor");
    QString error;
    // The sentinel shows that a refused export does not touch the written list.
    QStringList written{QStringLiteral("untouched")};
    {
        // The inner scope ends the limit's lifetime right after the export, before the file is
        // read back or the folder is listed.
        std::optional<FileSizeLimit> limit;
        if (c.fileSizeLimit > 0) {
            limit.emplace(c.fileSizeLimit);
            ASSERT_TRUE(limit->isSet());
        }
        EXPECT_FALSE(
            exportDiagram(line, {}, path, &error, c.scale, QPageSize(QPageSize::A4), &written));
    }
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.fragment))) << error.toStdString();
    EXPECT_EQ(written, QStringList{QStringLiteral("untouched")});
    if (existing) {
        EXPECT_EQ(readFile(folder / c.file), "kept");
    }
    // Nothing else appeared beside it: no temporary file left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // The folder should hold only the "!" file, plus the kept file when there is one. Any leftover
    // temporary file would raise the count.
    EXPECT_EQ(entries, existing ? 2 : 1);
}

// The cases cover three kinds of refusal: names whose format cannot be told, paths that cannot be
// opened, and writes cut off at 1,000 bytes. There are also PNG scales of 0, 100 and NaN. NaN
// compares false with every number, which makes it a case apart from the two out-of-range values.
INSTANTIATE_TEST_SUITE_P(
    BadInput, DiagramExportRefuses,
    testing::Values(BadCase{"UnknownExtension", "line.gif", 2.0,
                            "give a name ending .pdf, .svg or .png"},
                    BadCase{"NoExtension", "line", 2.0, "cannot tell the format"},
                    BadCase{"ExtensionNotLast", "line.pdf.txt", 2.0, "cannot tell the format"},
                    BadCase{"PdfUnderAFile", "!/line.pdf", 2.0, "cannot write"},
                    BadCase{"SvgUnderAFile", "!/line.svg", 2.0, "cannot write"},
                    BadCase{"PngUnderAFile", "!/line.png", 2.0, "cannot write"},
                    // A write that fails part way, as on a full disk (no PNG: Qt 6.4's PNG
                    // writer leaks memory when a write fails, which the sanitizers report).
                    BadCase{"PdfOnAFullDisk", "line.pdf", 2.0, "cannot write", 1000},
                    BadCase{"SvgOnAFullDisk", "line.svg", 2.0, "cannot write", 1000},
                    BadCase{"PngScaleZero", "line.png", 0.0, "PNG scale"},
                    BadCase{"PngScaleHuge", "line.png", 100.0, "PNG scale"},
                    BadCase{"PngScaleNotANumber", "line.png",
                            std::numeric_limits<double>::quiet_NaN(), "PNG scale"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The format comes only from the last extension, in any case. A bare "pdf", a trailing slash, or a
// later extension gives no format, and a dot in a folder name ("b.c") is never taken for an
// extension.
TEST(DiagramFormat, IsReadFromTheExtensionInAnyCase)
{
    const struct {
        const char* path;
        std::optional<DiagramFormat> format;
    } cases[] = {
        {"line.pdf", DiagramFormat::Pdf},
        {"LINE.PDF", DiagramFormat::Pdf},
        {"a/b.c/line.Svg", DiagramFormat::Svg},
        {"line.png", DiagramFormat::Png},
        {"line.pNg", DiagramFormat::Png},
        {"line.gif", std::nullopt},
        {"line", std::nullopt},
        {"pdf", std::nullopt},
        {"line.pdf.txt", std::nullopt},
        {"line.pdf/", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(diagramFormatOf(QString::fromUtf8(c.path)), c.format) << c.path;
}

// A PDF is always one file, and so is a one-page SVG or PNG. With more pages, "-N" goes before the
// last extension, so "a.b.PNG" becomes "a.b-1.PNG" with its case kept.
TEST(DiagramFiles, NumberThePagesOfAnSvgOrPngOnly)
{
    const struct {
        const char* path;
        DiagramFormat format;
        int pages;
        QStringList files;
    } cases[] = {
        {"/t/line.pdf", DiagramFormat::Pdf, 3, {"/t/line.pdf"}},
        {"/t/line.svg", DiagramFormat::Svg, 1, {"/t/line.svg"}},
        {"/t/line.svg", DiagramFormat::Svg, 2, {"/t/line-1.svg", "/t/line-2.svg"}},
        {"/t/a.b.PNG", DiagramFormat::Png, 3, {"/t/a.b-1.PNG", "/t/a.b-2.PNG", "/t/a.b-3.PNG"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(diagramFiles(QString::fromUtf8(c.path), c.format, c.pages), c.files) << c.path;
}

// Letter is expected for the US, for Canada in both English and French, and for Mexico. Every
// other locale listed, including "C", expects A4.
TEST(DefaultDiagramPageSize, IsLetterWhereLetterIsTheUsualPaper)
{
    const struct {
        const char* locale;
        QPageSize::PageSizeId page;
    } cases[] = {
        {"en_US", QPageSize::Letter}, {"en_CA", QPageSize::Letter}, {"fr_CA", QPageSize::Letter},
        {"es_MX", QPageSize::Letter}, {"en_GB", QPageSize::A4},     {"de_DE", QPageSize::A4},
        {"fr_FR", QPageSize::A4},     {"en_AU", QPageSize::A4},     {"C", QPageSize::A4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultDiagramPageSize(QLocale(QString::fromUtf8(c.locale))).id(), c.page)
            << c.locale;
}

} // namespace
