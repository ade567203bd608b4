#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace tellaby {

// The About window: the maker's page and the instructions for play. It is created
// once and shown modally; closing it only hides it, so its page, its text and its
// place last until the program ends.
class TfmTBYAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmTBYAbout(QWidget* Parent = nullptr);

    // Runs once, from the constructor: puts the version into lblVersion.
    void FormCreate();

    QTabWidget* pcAbout;
    QWidget* tsQuenfold;
    QWidget* tsInstruct;
    QLabel* lblVersion;
    QTextEdit* RzRichEdit2;
    QWidget* dbtnsAbout;
    QPushButton* btnOK;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void BuildMakerPage();
    void BuildInstructionsPage();
    void BuildButtons();

    bool FPlaced = false;
};

} // namespace tellaby
