#pragma once

#include <QSpinBox>

namespace tellaby {

// A speed as ringers give it: the time a peal would take, written H:MM ("3:00"), in steps
// of five minutes. Its value is in minutes.
class PealTimeBox : public QSpinBox {
    Q_OBJECT
public:
    explicit PealTimeBox(QWidget* parent = nullptr);

protected:
    QString textFromValue(int minutes) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};

} // namespace tellaby
