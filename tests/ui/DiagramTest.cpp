// Diagrams from the game: File > Export Diagram… and File > Print… for the line being
// traced, read back by real readers (pdfinfo, pdftotext, an XML reader, QImage).
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "store/MethodDatabase.h"
#include "ui/DiagramDialog.h"
#include "ui/Dialogs.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPageRanges>
#include <QPageSize>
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

// Builds a shown game that traces Cambridge Surprise Major for bell 2, the starting point of most
// tests here. Each step that fails calls qFatal, which stops the whole run rather than failing one
// test case, since nothing after it could be checked.
std::unique_ptr<Game> cambridgeMajorBell2()
{
    auto g = Game::withBuiltinMethods();
    g->show();
    QString error;
    // The arguments are the title, the number of bells (8) and the method's notation; on failure
    // Error holds the reason, which goes into the fatal message.
    if (!g->database().addOwnMethod(CambridgeMajor.title, 8, "x38x14x1258x36x14x58x16x78,12",
                                    &error))
        qFatal("cannot add the method: %s", qPrintable(error));
    if (!g->window().chooseMethod(CambridgeMajor))
        qFatal("cannot trace the method");
    // Bell 2 is the line traced, so the exported diagram draws its line.
    g->chooseBell(2);
    return g;
}

// A program's standard output, or empty when it failed.
QString run(const QString& program, const QStringList& arguments)
{
    // Both a timeout of 60 seconds and a non-zero exit give an empty string, as does a program
    // that cannot be started, so callers cannot tell a failure from a run that printed nothing.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the page count from the "Pages:" line of pdfinfo's output: for "Pages:          3", mid(6)
// keeps the spaces and the 3, trimmed() leaves "3", and the result is 3. It returns -1 when
// pdfinfo fails or prints no such line, so checks such as ">= 1" fail then.
int pdfPages(const QString& file)
{
    const QString info = run("pdfinfo", {file});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Counts the start elements named path at any depth of the SVG. It returns -1 when the file cannot
// be opened or its XML is malformed, so a broken file never passes a "> 3" check.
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
    // A read error also ends the loop through atEnd(), so the error is checked only after the
    // loop.
    return xml.hasError() ? -1 : paths;
}

// Export Diagram… to Path, with the options dialog's choices; the messages it gave.
QStringList exportTo(Game& g, const QString& path, bool numbers = false, int scale = 0)
{
    const SaveFileFunction old =
        setSaveFileFunction([&](const QString&, const QString&, const QString&) { return path; });
    g.messages.clear();
    g.action("exportDiagramAction")->trigger();
    setSaveFileFunction(old);
    if (DiagramDialog* d = g.dialog<DiagramDialog>()) {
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
    // Each Alt key of the options dialog does one thing: Alt+S saves, the scale has its own.
    void everyAltKeyOfTheOptionsIsItsOwn()
    {
        // For each purpose, the mnemonic keys of visible buttons and of labels that have a buddy
        // are gathered. A label without a buddy is left out, and so is any hidden widget.
        for (const auto purpose : {DiagramDialog::Purpose::Print, DiagramDialog::Purpose::Export,
                                   DiagramDialog::Purpose::ExportPng}) {
            DiagramDialog d(purpose, QStringLiteral("Cambridge Surprise Major"));
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QStringList keys;
            for (QWidget* w : d.findChildren<QWidget*>()) {
                if (!w->isVisible())
                    continue;
                QString text;
                if (auto* button = qobject_cast<QAbstractButton*>(w))
                    text = button->text();
                else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
                    text = label->text();
                // QKeySequence::mnemonic gives, for a text with an ampersand before S, the
                // sequence Alt+S. For a text with no mnemonic it gives an empty sequence, which is
                // skipped.
                const QKeySequence key = QKeySequence::mnemonic(text);
                if (!key.isEmpty())
                    keys << key.toString();
            }
            // Alt+S is required only of the two export purposes; the print dialog may lack it.
            QVERIFY(keys.contains(QStringLiteral("Alt+S")) ||
                    purpose == DiagramDialog::Purpose::Print);
            QStringList distinct = keys;
            distinct.removeDuplicates();
            // A duplicate shrinks the distinct list, so equal sizes mean that no two widgets share
            // an Alt key.
            QCOMPARE(keys.size(), distinct.size());
        }
        // The PNG dialog is built with an empty title. Alt+A must put the focus in the scale box,
        // and Alt+S must accept the dialog.
        DiagramDialog png(DiagramDialog::Purpose::ExportPng, QString());
        png.show();
        QVERIFY(QTest::qWaitForWindowExposed(&png));
        QTest::keyClick(&png, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), png.scaleBox());
        QTest::keyClick(&png, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(png.result(), int(QDialog::Accepted)); // the button clicks a moment later
    }

    void aNewcomerExportsCambridgeMajorToPdfAndSvg()
    {
        auto g = cambridgeMajorBell2();
        QTemporaryDir folder;
        const QString pdf = folder.filePath("cambridge.pdf");
        QStringList said = exportTo(*g, pdf);
        // The message names the file alone, not its folder.
        QCOMPARE(said, QStringList{"The diagram is saved in cambridge.pdf."});
        QVERIFY(pdfPages(pdf) >= 1);
        const QString text = run("pdftotext", {pdf, "-"});
        // The text drawn into the PDF, as pdftotext reads it, must hold the method's title.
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
        // A name with no ending is saved with .pdf added, so line.pdf must exist and have a page.
        exportTo(*g, folder.filePath("line"));
        QVERIFY(pdfPages(folder.filePath("line.pdf")) >= 1);

        const QString png = folder.filePath("line.png");
        // Numbers are on at scale 1 and at scale 3, so only the scale differs between the two
        // images. The second export replaces the first, so each image is loaded before the next
        // export.
        QCOMPARE(exportTo(*g, png, true, 1), QStringList{"The diagram is saved in line.png."});
        const QImage small(png);
        QCOMPARE(exportTo(*g, png, true, 3), QStringList{"The diagram is saved in line.png."});
        const QImage large(png);
        QVERIFY(!small.isNull() && !large.isNull());
        // The width must be exactly three times as large, not merely larger.
        QCOMPARE(large.width(), small.width() * 3);
    }

    void badFileNamesAreToldAndWriteNothing()
    {
        auto g = cambridgeMajorBell2();
        QTemporaryDir folder;
        const QString text = folder.filePath("line.txt");
        QStringList said = exportTo(*g, text);
        QCOMPARE(said.size(), 1);
        // A .txt ending is refused: the one message starts with the file name, and no file is left
        // behind.
        QVERIFY2(said.front().startsWith("line.txt cannot be written"), qPrintable(said.front()));
        QVERIFY(!QFile::exists(text));

        // A missing folder gives one message, and it must not be the message for a saved file.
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
        // The preview function is replaced with one that sends the printer to a PDF file and
        // paints into it once, so no preview window opens. Printed is captured by reference, so
        // the old function is restored before the test ends.
        const PreviewFunction old =
            setPreviewFunction([&](QPrinter& printer, const PrintPaint& paint) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                paint(printer);
            });
        g->action("printAction")->trigger();
        QVERIFY(g->dialog<DiagramDialog>() != nullptr);
        // Accepting the options dialog is what leads to the preview function being called.
        g->dialog<DiagramDialog>()->accept();
        setPreviewFunction(old);
        const QString exported = folder.filePath("exported.pdf");
        exportTo(*g, exported);
        QVERIFY(pdfPages(printed) >= 1);
        // The printed PDF and the exported PDF must have the same number of pages.
        QCOMPARE(pdfPages(printed), pdfPages(exported));
        QVERIFY(run("pdftotext", {printed, "-"}).contains("Cambridge Surprise Major"));
    }

    // Pages "1,3" are two pages; pages past the end are no sheet at all.
    void printingKeepsThePagesAskedFor()
    {
        auto g = cambridgeMajorBell2();
        QTemporaryDir folder;
        // Prints to File with the given page ranges. An empty Ranges string asks for every page;
        // "1,3" asks for pages 1 and 3, so the PDF has two pages.
        auto printPages = [&](const QString& file, const QString& ranges) {
            const PreviewFunction old =
                setPreviewFunction([&](QPrinter& printer, const PrintPaint& paint) {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(file);
                    // Small paper: the course runs over several pages.
                    printer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Point));
                    printer.setPageRanges(QPageRanges::fromString(ranges));
                    paint(printer);
                });
            g->action("printAction")->trigger();
            g->dialog<DiagramDialog>()->accept();
            setPreviewFunction(old);
        };
        const QString all = folder.filePath("all.pdf");
        printPages(all, QString());
        QVERIFY2(pdfPages(all) >= 3, qPrintable(QString::number(pdfPages(all))));
        const QString some = folder.filePath("some.pdf");
        printPages(some, "1,3");
        QCOMPARE(pdfPages(some), 2);
        const QString none = folder.filePath("none.pdf");
        // A range five pages past the last page gives no file at all.
        printPages(none, QString::number(pdfPages(all) + 5));
        QVERIFY(!QFile::exists(none));
    }

    // A file that cannot be written (its folder is missing, or it is a folder) is told, not
    // passed over: the ringer chose Print to file in the print dialog and expects a PDF.
    void printingToAFileThatCannotBeWrittenSaysSo()
    {
        auto g = cambridgeMajorBell2();
        QTemporaryDir folder;
        // The folder made here is named taken.pdf, so that this name exists but cannot be written
        // as a file.
        QVERIFY(QDir(folder.path()).mkdir("taken.pdf"));
        for (const QString& name :
             {QStringLiteral("no such folder/line.pdf"), QStringLiteral("taken.pdf")}) {
            const QString file = folder.filePath(name);
            const PreviewFunction old =
                setPreviewFunction([&](QPrinter& printer, const PrintPaint& paint) {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(file);
                    paint(printer);
                });
            g->messages.clear();
            // Icons are cleared together with the messages, so icons.front() belongs to this
            // print.
            g->icons.clear();
            g->action("printAction")->trigger();
            g->dialog<DiagramDialog>()->accept();
            setPreviewFunction(old);
            QCOMPARE(g->messages.size(), 1);
            // The message must name the file as the platform writes paths, with
            // QDir::toNativeSeparators.
            QVERIFY2(g->messages.front().contains(QDir::toNativeSeparators(file)),
                     qPrintable(g->messages.front()));
            QCOMPARE(g->icons.front(), MessageIcon::Error);
        }
    }

    // Replacing numbered page files is asked first: Cambridge Surprise Sixteen's course is
    // two pages of A4 or Letter.
    void aPictureOfManyPagesAsksBeforeReplacingItsPages()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        const MethodRef sixteen{MethodSource::Own, "Cambridge Surprise Sixteen"};
        QString error;
        // A 16-bell method, added as an own method before it is chosen; on failure the error is
        // shown.
        QVERIFY2(g->database().addOwnMethod(
                     sixteen.title, 16,
                     "-3D-14-125D-36-147D-58-169D-70-18ED-9T-10AD-EB-1T-AD-1B-CD,12", &error),
                 qPrintable(error));
        QVERIFY(g->window().chooseMethod(sixteen));
        QTemporaryDir folder;
        const QString png = folder.filePath("sixteen.png");
        {
            QFile old(folder.filePath("sixteen-1.png"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        bool answer = false;
        QStringList asked;
        // The question function records each question and gives Answer, which the test changes
        // between the two exports. The lambda refers to these locals, so it is restored before
        // they go.
        const QuestionFunction previous = setQuestionFunction([&](const QString& text) {
            asked << text;
            return answer;
        });
        // Declining gives no message, and sixteen-1.png keeps its old content.
        QVERIFY(exportTo(*g, png, false, 1).isEmpty());
        QCOMPARE(asked, QStringList{"The diagram is 2 pages, a file each. Replace sixteen-1.png?"});
        QFile kept(folder.filePath("sixteen-1.png"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
        kept.close();
        answer = true;
        // Agreeing writes both pages, and the message lists the two page files.
        QCOMPARE(exportTo(*g, png, false, 1),
                 QStringList{"The diagram is saved as 2 pages: sixteen-1.png, sixteen-2.png."});
        setQuestionFunction(previous);
        QVERIFY(!QImage(folder.filePath("sixteen-1.png")).isNull());
    }

    void aTouchIsExportedAsItIsTraced()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        QString error;
        // Rings the calling "W H H" on Plain Bob Minor. The touch must keep that calling and have
        // calls, and the exported PDF must show the calling as text.
        QVERIFY2(g->window().ringTouch("W H H", {}, &error), qPrintable(error));
        QCOMPARE(g->window().session().calling(), QString("W H H"));
        QVERIFY(!g->window().session().touch().calls.empty());
        QTemporaryDir folder;
        const QString pdf = folder.filePath("touch.pdf");
        exportTo(*g, pdf);
        QVERIFY(run("pdftotext", {pdf, "-"}).contains("W H H"));
    }
};

TELLABY_REGISTER_TEST(DiagramTest);
#include "DiagramTest.moc"
