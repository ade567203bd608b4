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
// once and shown modally; closing it only hides it, so its page, its size, where the
// instructions were scrolled to and its place last until the program ends. It can be
// resized: the instructions wrap to its width and scroll.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Runs once, from the constructor: puts the version into versionLabel.
    void initialise();

    QTabWidget* tabs;
    QWidget* makerPage;
    QWidget* instructionsPage;
    QLabel* versionLabel;
    QTextEdit* instructions; // read-only
    QWidget* buttonPanel;
    QPushButton* okButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMakerPage();
    void buildInstructionsPage();
    void buildButtons();

    bool m_placed = false;
};

} // namespace tellaby
