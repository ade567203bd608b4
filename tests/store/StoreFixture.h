#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tellaby::test {

// The library fixture in tests/store/data, as plain XML.
QString fixtureXmlPath();
QByteArray fixtureXml();

// Writes a zip archive holding the given members (name, bytes), deflated, with libzip.
void writeZip(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& members);
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// A library in the Council's schema: the given method elements inside one set of Stage.
QByteArray libraryXml(const QByteArray& methods, int stage = 6);
// A method element.
QByteArray methodXml(const QByteArray& title, const QByteArray& notation);

} // namespace tellaby::test

// Lets GoogleTest print a QString as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
