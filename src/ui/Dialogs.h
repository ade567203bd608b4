#pragma once

#include <QString>
#include <functional>

// Every modal message and the mistake sound go through these two functions, so
// that tests can replace them: nothing blocks and every message can be asserted.
namespace tellaby {

enum class MessageIcon { None, Error };

using MessageFunction = std::function<void(const QString& text, MessageIcon icon)>;
using BeepFunction = std::function<void()>;

// A modal message box captioned with the application title, one OK button.
void showMessage(const QString& text, MessageIcon icon = MessageIcon::None);
// The platform's alert sound.
void beep();

// Replace the implementations; each returns the one it replaced.
MessageFunction setMessageFunction(MessageFunction f);
BeepFunction setBeepFunction(BeepFunction f);

} // namespace tellaby
