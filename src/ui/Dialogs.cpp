#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace tellaby {

namespace {

void DefaultMessage(const QString& Text, TMsgIcon Icon)
{
    QMessageBox Box(Icon == TMsgIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QApplication::applicationName(), Text, QMessageBox::Ok);
    Box.exec();
}

TMessageFunction& MessageFunction()
{
    static TMessageFunction F = DefaultMessage;
    return F;
}

TBeepFunction& BeepFunction()
{
    static TBeepFunction F = [] { QApplication::beep(); };
    return F;
}

} // namespace

void ShowMessage(const QString& Text, TMsgIcon Icon)
{
    MessageFunction()(Text, Icon);
}

void Beep()
{
    BeepFunction()();
}

TMessageFunction SetMessageFunction(TMessageFunction F)
{
    return std::exchange(MessageFunction(), std::move(F));
}

TBeepFunction SetBeepFunction(TBeepFunction F)
{
    return std::exchange(BeepFunction(), std::move(F));
}

} // namespace tellaby
