#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vordex {

// The system's texts are Windows-1252; Qt's are Unicode.
QString FromWindows1252(std::string_view text);
// A character without a Windows-1252 byte becomes "?" (one per character, also
// for characters outside the basic plane).
std::string ToWindows1252(const QString& text);

// File-system paths as the core takes them.
std::string ToNativePath(const QString& path);
QString FromNativePath(const std::string& path);

}  // namespace vordex
