#pragma once

#include <QString>
#include <functional>

// Every modal message and the mistake sound go through these two functions, so
// that tests can replace them: nothing blocks and every message can be asserted.
namespace tellaby {

enum class TMsgIcon { None, Error };

using TMessageFunction = std::function<void(const QString& Text, TMsgIcon Icon)>;
using TBeepFunction = std::function<void()>;

// A modal message box captioned with the application title, one OK button.
void ShowMessage(const QString& Text, TMsgIcon Icon = TMsgIcon::None);
// The platform's alert sound.
void Beep();

// Replace the implementations; each returns the one it replaced.
TMessageFunction SetMessageFunction(TMessageFunction F);
TBeepFunction SetBeepFunction(TBeepFunction F);

} // namespace tellaby
