#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace tellaby {

namespace {

void defaultMessage(const QString& text, MessageIcon icon)
{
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

} // namespace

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

} // namespace tellaby
