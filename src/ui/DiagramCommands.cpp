// The line as a diagram to take to the tower: File > Print… and File > Export Diagram….
#include "ui/DiagramCommands.h"

#include "diagram/DiagramExport.h"
#include "diagram/DiagramLayout.h"
#include "session/LineSession.h"
#include "ui/DiagramDialog.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

namespace tellaby {

namespace {

const QString DiagramFilter = QStringLiteral("PDF (*.pdf);;SVG (*.svg);;PNG (*.png)");

} // namespace

DiagramCommands::DiagramCommands(const LineSession& session, QWidget* window)
    : QObject(window), m_session(session), m_window(window)
{
}

DiagramLine DiagramCommands::diagramLine() const
{
    const QString& title = m_session.source().method.title;
    const int bell = m_session.trace().workingBell();
    // Divided as the method is: place bells, a hunt bell's leads, sixes, or neither.
    if (m_session.isTouch())
        return diagramLineOf(m_session.touch(), m_session.shape(), bell, title,
                             m_session.calling());
    return diagramLineOf(m_session.rows(), m_session.shape(), bell, title);
}

QString DiagramCommands::description() const
{
    QString text = QStringLiteral("%1, bell %2")
                       .arg(m_session.source().method.title)
                       .arg(m_session.trace().workingBell());
    if (m_session.isTouch())
        text += QStringLiteral(", touch %1").arg(m_session.calling());
    return text;
}

void DiagramCommands::printDiagram(QPrinter& printer, const DiagramOptions& options) const
{
    // The diagram keeps its own margins: the whole sheet is the page.
    printer.setFullPage(true);
    const DiagramLayout layout(diagramLine(), options,
                               printer.pageLayout().fullRectPoints().size());
    // The pages asked for ("1,3" is two pages), or all of them.
    const QPageRanges ranges = printer.pageRanges();
    std::vector<int> pages;
    for (int page = 1; page <= layout.pageCount(); ++page)
        if (ranges.isEmpty() || ranges.contains(page))
            pages.push_back(page - 1);
    // Nothing to print is no sheet at all, not a blank one.
    if (pages.empty())
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        // Print to file into a folder that is not there, or onto a folder: say so.
        const QString file = printer.outputFileName();
        showMessage(
            file.isEmpty()
                ? QStringLiteral("The diagram cannot be printed on %1.").arg(printer.printerName())
                : QStringLiteral("The diagram cannot be printed: %1 cannot be written.")
                      .arg(QDir::toNativeSeparators(file)),
            MessageIcon::Error);
        return;
    }
    const QRectF sheet(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        layout.paintPage(painter, pages[i], sheet);
    }
    painter.end();
}

void DiagramCommands::print()
{
    if (!m_session.hasLine())
        return;
    auto* dialog = new DiagramDialog(DiagramDialog::Purpose::Print, description(), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOptions(m_options);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_options = dialog->options();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(defaultDiagramPageSize());
        printer.setDocName(description());
        const DiagramOptions options = m_options;
        previewPrint(printer, [this, options](QPrinter& p) { printDiagram(p, options); });
    });
    dialog->open();
}

void DiagramCommands::exportDiagram()
{
    if (!m_session.hasLine())
        return;
    // A file name from the title, without the characters a folder cannot hold.
    QString name = QStringLiteral("%1 - bell %2")
                       .arg(m_session.source().method.title)
                       .arg(m_session.trace().workingBell());
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.replace(c, QLatin1Char('-'));
    QString path = chooseSaveFile(QStringLiteral("Export Diagram"), name + QStringLiteral(".pdf"),
                                  DiagramFilter);
    if (path.isEmpty())
        return;
    // A name without an ending is a PDF; another ending is not a diagram this game writes.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    const std::optional<DiagramFormat> format = diagramFormatOf(path);
    if (!format) {
        showMessage(QStringLiteral("%1 cannot be written: a diagram is saved as PDF (.pdf), SVG "
                                   "(.svg) or PNG (.png).")
                        .arg(QFileInfo(path).fileName()),
                    MessageIcon::Error);
        return;
    }
    auto* dialog =
        new DiagramDialog(*format == DiagramFormat::Png ? DiagramDialog::Purpose::ExportPng
                                                        : DiagramDialog::Purpose::Export,
                          description(), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOptions(m_options);
    dialog->setPngScale(m_pngScale);
    connect(dialog, &QDialog::accepted, this, [this, dialog, path, format] {
        m_options = dialog->options();
        m_pngScale = dialog->pngScale();
        const DiagramLine line = diagramLine();
        const QPageSize pageSize = defaultDiagramPageSize();
        // A picture of several pages is a file a page: the file dialog asked only about the
        // name chosen, so ask about the numbered ones it would replace.
        const int pages =
            DiagramLayout(line, m_options, pageSize.size(QPageSize::Point)).pageCount();
        const QStringList files = diagramFiles(path, *format, pages);
        QStringList existing;
        for (const QString& file : files)
            if (file != path && QFileInfo::exists(file))
                existing << QFileInfo(file).fileName();
        if (!existing.isEmpty() &&
            !askQuestion(QStringLiteral("The diagram is %1 pages, a file each. Replace %2?")
                             .arg(pages)
                             .arg(existing.join(QStringLiteral(", ")))))
            return;
        QString error;
        QStringList written;
        // A long touch at a large scale takes a while: the game says it is busy.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const bool saved =
            tellaby::exportDiagram(line, m_options, path, &error, m_pngScale, pageSize, &written);
        QGuiApplication::restoreOverrideCursor();
        if (!saved) {
            showMessage(error, MessageIcon::Error);
            return;
        }
        QStringList names;
        for (const QString& file : written)
            names << QFileInfo(file).fileName();
        showMessage(written.size() == 1
                        ? QStringLiteral("The diagram is saved in %1.").arg(names.front())
                        : QStringLiteral("The diagram is saved as %1 pages: %2.")
                              .arg(written.size())
                              .arg(names.join(QStringLiteral(", "))));
    });
    dialog->open();
}

} // namespace tellaby
