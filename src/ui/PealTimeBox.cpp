/*
 * A spin box of peal minutes, stepping by five, that shows its value as hours and minutes and
 * reads typed text through parsePealTime.
 */
#include "ui/PealTimeBox.h"

#include "engine/Rhythm.h"

#include <QRegularExpression>

namespace tellaby {

PealTimeBox::PealTimeBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(MinPealMinutes, MaxPealMinutes);
    setSingleStep(5);
    setValue(DefaultPealMinutes);
    setToolTip(QStringLiteral("Speed: the time a peal of 5,040 changes would take"));
}

QString PealTimeBox::textFromValue(int minutes) const
{
    // 185 minutes shows as "3:05", with the minutes padded to two digits.
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int PealTimeBox::valueFromText(const QString& text) const
{
    int minutes = value();
    std::string error;
    parsePealTime(text.trimmed().toStdString(), minutes, error);
    return minutes;
}

QValidator::State PealTimeBox::validate(QString& text, int&) const
{
    static const QRegularExpression partial(QStringLiteral("^\\s*\\d?(:\\d{0,2})?\\s*$"));
    int minutes = 0;
    std::string error;
    if (parsePealTime(text.trimmed().toStdString(), minutes, error))
        return minutes >= minimum() && minutes <= maximum() ? QValidator::Acceptable
                                                            : QValidator::Intermediate;
    // Unparsed text stays Intermediate while it looks like the start of a time (one digit at most,
    // then optionally a colon and up to two digits, such as "3:"); anything else is Invalid.
    return partial.match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

} // namespace tellaby
