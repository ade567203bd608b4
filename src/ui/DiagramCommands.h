#pragma once

#include "diagram/DiagramLine.h"

#include <QObject>

class QPrinter;
class QWidget;

namespace tellaby {

class DiagramDialog;
class LineSession;

// File > Print… and File > Export Diagram…: the line being traced, its touch and calls, as
// a diagram to take to the tower. The options chosen last are kept while the game runs.
class DiagramCommands : public QObject {
    Q_OBJECT
public:
    DiagramCommands(const LineSession& session, QWidget* window);

    void print();
    void exportDiagram();

private:
    // The line being traced as a diagram.
    DiagramLine diagramLine() const;
    QString description() const;
    // Prints the diagram on Printer page by page, keeping its page ranges.
    void printDiagram(QPrinter& printer, const DiagramOptions& options) const;

    const LineSession& m_session;
    QWidget* m_window;
    DiagramOptions m_options;
    int m_pngScale = 2;
};

} // namespace tellaby
