#pragma once

#include <QString>
#include <functional>

class QPrinter;

// Every modal message, question and file choice, and the mistake sound, go through these
// functions, so that tests can replace them: nothing blocks and every message can be
// asserted.
namespace tellaby {

enum class MessageIcon { None, Error };

using MessageFunction = std::function<void(const QString& text, MessageIcon icon)>;
using BeepFunction = std::function<void()>;
using QuestionFunction = std::function<bool(const QString& text)>;
using OpenFileFunction = std::function<QString(const QString& caption, const QString& filter)>;
using SaveFileFunction = std::function<QString(const QString& caption, const QString& suggestedName,
                                               const QString& filter)>;
// Paint draws the document on the printer it is given, as often as asked.
using PrintPaint = std::function<void(QPrinter& printer)>;
using PreviewFunction = std::function<void(QPrinter& printer, const PrintPaint& paint)>;

// A modal message box captioned with the application title, one OK button.
void showMessage(const QString& text, MessageIcon icon = MessageIcon::None);
// The platform's alert sound.
void beep();
// A modal question with Yes and No buttons (No the default); true for Yes.
bool askQuestion(const QString& text);
// The platform's dialog for choosing a file to open; empty when the user cancels.
QString chooseOpenFile(const QString& caption, const QString& filter);
// The platform's dialog for choosing a file to write, offering SuggestedName in the
// Documents folder; it asks before replacing a file. Empty when the user cancels.
QString chooseSaveFile(const QString& caption, const QString& suggestedName, const QString& filter);
// The print preview, from which the user prints with the platform's print dialog.
void previewPrint(QPrinter& printer, const PrintPaint& paint);

// Replace the implementations; each returns the one it replaced.
MessageFunction setMessageFunction(MessageFunction f);
BeepFunction setBeepFunction(BeepFunction f);
QuestionFunction setQuestionFunction(QuestionFunction f);
OpenFileFunction setOpenFileFunction(OpenFileFunction f);
SaveFileFunction setSaveFileFunction(SaveFileFunction f);
PreviewFunction setPreviewFunction(PreviewFunction f);

} // namespace tellaby
