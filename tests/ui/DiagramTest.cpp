// Diagrams from the game: File > Export Diagram… and File > Print… for the line being
// traced, read back by real readers (pdfinfo, pdftotext, an XML reader, QImage).
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "store/MethodDatabase.h"
#include "ui/DiagramDialog.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

const MethodRef CambridgeMajor{MethodSource::Own, "Cambridge Surprise Major"};

std::unique_ptr<Game> cambridgeMajorBell2()
{
    auto g = Game::withBuiltinMethods();
    g->show();
    MainWindow& w = g->window();
    QString error;
    if (!w.database()->addOwnMethod(CambridgeMajor.title, 8, "x38x14x1258x36x14x58x16x78,12",
                                    &error))
        qFatal("cannot add the method: %s", qPrintable(error));
    if (!w.chooseStoredMethod(CambridgeMajor))
        qFatal("cannot trace the method");
    g->chooseBell(2);
    return g;
}

// A program's standard output, or empty when it failed.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& file)
{
    const QString info = run("pdfinfo", {file});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

int svgPaths(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader xml(&f);
    int paths = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("path"))
            ++paths;
    return xml.hasError() ? -1 : paths;
}

// Export Diagram… to Path, with the options dialog's choices; the messages it gave.
QStringList exportTo(Game& g, const QString& path, bool numbers = false, int scale = 0)
{
    const SaveFileFunction old =
        setSaveFileFunction([&](const QString&, const QString&, const QString&) { return path; });
    g.messages.clear();
    g.window().exportDiagramAction->trigger();
    setSaveFileFunction(old);
    if (DiagramDialog* d = g.window().diagramDialog()) {
        d->numbersBox()->setChecked(numbers);
        if (scale > 0)
            d->scaleBox()->setValue(scale);
        d->accept();
    }
    return g.messages;
}

} // namespace

class DiagramTest : public QObject {
    Q_OBJECT
private slots:
    void aNewcomerExportsCambridgeMajorToPdfAndSvg()
    {
        auto g = cambridgeMajorBell2();
        QTemporaryDir folder;
        const QString pdf = folder.filePath("cambridge.pdf");
        QStringList said = exportTo(*g, pdf);
        QCOMPARE(said, QStringList{"The diagram is saved in cambridge.pdf."});
        QVERIFY(pdfPages(pdf) >= 1);
        const QString text = run("pdftotext", {pdf, "-"});
        QVERIFY2(text.contains("Cambridge Surprise Major"), qPrintable(text));

        const QString svg = folder.filePath("cambridge.svg");
        said = exportTo(*g, svg);
        QCOMPARE(said, QStringList{"The diagram is saved in cambridge.svg."});
        // The bell's line, the treble's and the rules are paths.
        QVERIFY(svgPaths(svg) > 3);
    }

    void aNameWithoutAnEndingIsAPdfAndAPngHasItsScale()
    {
        auto g = cambridgeMajorBell2();
        QTemporaryDir folder;
        exportTo(*g, folder.filePath("line"));
        QVERIFY(pdfPages(folder.filePath("line.pdf")) >= 1);

        const QString png = folder.filePath("line.png");
        QCOMPARE(exportTo(*g, png, true, 1), QStringList{"The diagram is saved in line.png."});
        const QImage small(png);
        QCOMPARE(exportTo(*g, png, true, 3), QStringList{"The diagram is saved in line.png."});
        const QImage large(png);
        QVERIFY(!small.isNull() && !large.isNull());
        QCOMPARE(large.width(), small.width() * 3);
    }

    void badFileNamesAreToldAndWriteNothing()
    {
        auto g = cambridgeMajorBell2();
        QTemporaryDir folder;
        const QString text = folder.filePath("line.txt");
        QStringList said = exportTo(*g, text);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().startsWith("line.txt cannot be written"), qPrintable(said.front()));
        QVERIFY(!QFile::exists(text));

        said = exportTo(*g, folder.filePath("no such folder/line.pdf"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(!said.front().startsWith("The diagram is saved"), qPrintable(said.front()));
    }

    // Print lays the diagram out as the export does: the same pages.
    void printingPaintsEveryPageOfTheLine()
    {
        auto g = cambridgeMajorBell2();
        QTemporaryDir folder;
        const QString printed = folder.filePath("printed.pdf");
        const PreviewFunction old =
            setPreviewFunction([&](QPrinter& printer, const PrintPaint& paint) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                paint(printer);
            });
        g->window().printAction->trigger();
        QVERIFY(g->window().diagramDialog() != nullptr);
        g->window().diagramDialog()->accept();
        setPreviewFunction(old);
        const QString exported = folder.filePath("exported.pdf");
        exportTo(*g, exported);
        QVERIFY(pdfPages(printed) >= 1);
        QCOMPARE(pdfPages(printed), pdfPages(exported));
        QVERIFY(run("pdftotext", {printed, "-"}).contains("Cambridge Surprise Major"));
    }

    void aTouchIsExportedAsItIsTraced()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        QString error;
        QVERIFY2(g->window().ringTouch("W H H", QString(), QString(), error), qPrintable(error));
        QCOMPARE(g->window().diagramLine().touch, QString("W H H"));
        QVERIFY(!g->window().diagramLine().calls.empty());
        QTemporaryDir folder;
        const QString pdf = folder.filePath("touch.pdf");
        exportTo(*g, pdf);
        QVERIFY(run("pdftotext", {pdf, "-"}).contains("W H H"));
    }
};

TELLABY_REGISTER_TEST(DiagramTest);
#include "DiagramTest.moc"
