#pragma once

// Readable GoogleTest messages for Qt values (found by argument-dependent
// lookup, so they live in the global namespace with the Qt types).

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QJsonValue& value, std::ostream* out) {
  // A document holds an array or an object; wrap the value to print any kind.
  const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  *out << json.mid(1, json.size() - 2).toStdString();
}

inline void PrintTo(const QJsonArray& value, std::ostream* out) { PrintTo(QJsonValue(value), out); }
inline void PrintTo(const QJsonObject& value, std::ostream* out) { PrintTo(QJsonValue(value), out); }
