#pragma once

#include "diagram/DiagramLayout.h"
#include "diagram/DiagramLine.h"

#include <QImage>
#include <QString>

#include <string>

namespace tellaby::test {

// A method's plain course drawn for Bell; fails the test when the notation does not build.
DiagramLine courseLine(const std::string& notation, int stage, int bell, const QString& title);

// A touch of a method with its default calls drawn for Bell.
DiagramLine touchLine(const std::string& notation, int stage, const std::string& calling, int bell,
                      const QString& title);

// Page of Layout painted on a white image of Scale pixels a point.
QImage renderPage(const DiagramLayout& layout, int page, double scale);

// Whether Pixel is near enough Colour to be a line of it.
bool near(QRgb pixel, const QColor& colour, int tolerance = 60);

// Whether a line of Colour passes through Point (page points, at Scale): one of the pixels
// around it is of that colour. A thin antialiased line may cover no pixel in full, but
// places are a whole cell apart.
bool lineAt(const QImage& image, QPointF point, double scale, const QColor& colour);

// Whether any pixel inside Rect (page points, at Scale) is dark ink.
bool hasInk(const QImage& image, const QRectF& rect, double scale);

} // namespace tellaby::test
