/*
 * Converts Windows-1252 bytes to and from QString one unit at a time through the
 * Windows1252ToUnicode and UnicodeToWindows1252 tables. Paths go through QFile's file-name
 * encoding.
 */
#include "view/text_conversion.h"

#include <QFile>

#include "declaration/windows1252.h"

namespace vordex {

QString FromWindows1252(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char byte : text) {
    out.append(QChar(static_cast<char16_t>(Windows1252ToUnicode(static_cast<unsigned char>(byte)))));
  }
  return out;
}

std::string ToWindows1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A surrogate pair is consumed as one character, so U+1F600 yields a single '?', not two. A
    // lone surrogate also yields '?'.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    out.push_back(c.isSurrogate() ? '?' : UnicodeToWindows1252(c.unicode()));
  }
  return out;
}

std::string ToNativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromNativePath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace vordex
