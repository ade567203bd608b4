/*
 * Holds each replaceable message, question, file choice, sound and preview as a std::function in a
 * function-local static, filled on first use with a Qt implementation, and forwards every public
 * call to it. Because the statics start lazily, a replacement may be set before any call is made;
 * each setter swaps in the new function with std::exchange and hands back the old one, so a test
 * can put it back when done. Calls and setters reach the same static, so a replacement takes
 * effect from the very next call.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <utility>

namespace tellaby {

namespace {

void defaultMessage(const QString& text, MessageIcon icon)
{
    // Error maps to the critical icon; None shows no icon at all.
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}

MessageFunction& messageFunction()
{
    static MessageFunction f = defaultMessage;
    return f;
}

BeepFunction& beepFunction()
{
    static BeepFunction f = [] { QApplication::beep(); };
    return f;
}

QuestionFunction& questionFunction()
{
    static QuestionFunction f = [](const QString& text) {
        // No is the default button, so pressing Enter without choosing answers false.
        return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(),
                                     text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    return f;
}

OpenFileFunction& openFileFunction()
{
    static OpenFileFunction f = [](const QString& caption, const QString& filter) {
        // Downloads first: that is where a file fetched from the web lands.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (!QFileInfo(folder).isDir())
            folder = QDir::homePath();
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    };
    return f;
}

SaveFileFunction& saveFileFunction()
{
    static SaveFileFunction f = [](const QString& caption, const QString& suggestedName,
                                   const QString& filter) {
        // Documents, falling back to the home folder when that location is not an existing
        // directory.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir())
            folder = QDir::homePath();
        // The suggested name joined to the folder becomes the dialog's starting path;
        // QDir::filePath keeps an absolute suggested name as it is.
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption,
                                            QDir(folder).filePath(suggestedName), filter);
    };
    return f;
}

PreviewFunction& previewFunction()
{
    static PreviewFunction f = [](QPrinter& printer, const PrintPaint& paint) {
        QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
        // paintRequested can fire many times, as the user changes pages or page setup; capturing
        // paint by reference holds because exec blocks until the preview closes.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&paint](QPrinter* p) { paint(*p); });
        preview.exec();
    };
    return f;
}

} // namespace

void previewPrint(QPrinter& printer, const PrintPaint& paint)
{
    previewFunction()(printer, paint);
}

PreviewFunction setPreviewFunction(PreviewFunction f)
{
    return std::exchange(previewFunction(), std::move(f));
}

bool askQuestion(const QString& text)
{
    return questionFunction()(text);
}

QString chooseOpenFile(const QString& caption, const QString& filter)
{
    return openFileFunction()(caption, filter);
}

QString chooseSaveFile(const QString& caption, const QString& suggestedName, const QString& filter)
{
    return saveFileFunction()(caption, suggestedName, filter);
}

void showMessage(const QString& text, MessageIcon icon)
{
    messageFunction()(text, icon);
}

void beep()
{
    beepFunction()();
}

MessageFunction setMessageFunction(MessageFunction f)
{
    return std::exchange(messageFunction(), std::move(f));
}

BeepFunction setBeepFunction(BeepFunction f)
{
    return std::exchange(beepFunction(), std::move(f));
}

QuestionFunction setQuestionFunction(QuestionFunction f)
{
    return std::exchange(questionFunction(), std::move(f));
}

OpenFileFunction setOpenFileFunction(OpenFileFunction f)
{
    return std::exchange(openFileFunction(), std::move(f));
}

SaveFileFunction setSaveFileFunction(SaveFileFunction f)
{
    return std::exchange(saveFileFunction(), std::move(f));
}

} // namespace tellaby
