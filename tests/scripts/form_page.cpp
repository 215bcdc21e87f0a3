/*
 * Drives the form page inside a PageHarness as a user would, by building small scripts and running
 * them in the page. Names and values become script string literals through Literal and reach
 * fields through document.C, so any text can be set without breaking the script. Every run goes
 * through Eval or Json, which fail the current test when the harness reports an error. The
 * constructor installs a recording window.external before any page loads. Loading clears alerts
 * and console records, and TakeAlerts and TakeHandovers then drain what the page has produced
 * since.
 */
#include "scripts/form_page.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "declaration/windows1252.h"
#include "declaration/xml_parser.h"
#include "pages/page_buffer.h"
#include "pages/page_generators.h"

namespace vordex::testing {
namespace {

// Stands in for the application's bridge: records every call of GeneraArchivo.
constexpr char kExternalStandIn[] = R"(
(function () {
  var entregas = [];
  Object.defineProperty(window, "external", {
    configurable: true,
    value: { GeneraArchivo: function (xml, numero, html, nit) {
      entregas.push([String(xml), String(numero), String(html), String(nit)]);
    } }
  });
  Object.defineProperty(window, "entregasdeprueba", { value: entregas });
})();
)";

// JSON-encodes a one-element array and strips the brackets, leaving a quoted, escaped script
// literal: a"b gives ["a\"b"], then "a\"b".
QString Literal(const QString& text) {
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// Looks the field up by name in the form C; the name is passed as a quoted literal, so it needs no
// escaping of its own.
QString Field(const QString& name) { return QStringLiteral("document.C[%1]").arg(Literal(name)); }

}  // namespace

// Annex, row and column are run together with no separator: Cell(1, 1, 19) is f11c19.
QString Cell(int annex, int row, int column) {
  return QStringLiteral("f%1%2c%3").arg(annex).arg(row).arg(column);
}

QString FromWindows1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  // Each byte gives exactly one UTF-16 unit, so the result has as many characters as there are
  // bytes.
  for (char byte : bytes) text.append(QChar(static_cast<char16_t>(Windows1252ToUnicode(static_cast<unsigned char>(byte)))));
  return text;
}

// Added as a document creation script, so every document the harness loads gets the recording
// window.external before its own scripts can call it.
FormPage::FormPage() { harness_.AddDocumentCreationScript(QString::fromLatin1(kExternalStandIn)); }

void FormPage::Loaded(bool ok) {
  ASSERT_TRUE(ok) << harness_.last_error().toStdString();
  // Drops the alerts and console records left by onload, so a test sees only what its own actions
  // cause.
  harness_.page()->ClearRecords();
}

void FormPage::LoadBlank() { Loaded(harness_.LoadBlankPage()); }

void FormPage::LoadModification(const std::string& document) {
  CXmlParser parser;
  parser.SetTrace(nullptr);
  // The modification page is generated from the parsed list, and the generated bytes are then
  // loaded in place of a file.
  ASSERT_TRUE(parser.Parse(document.c_str(), static_cast<long>(document.size())));
  PageBuffer page;
  ASSERT_TRUE(GeneraPaginaModificacion(*parser.GetList(), page));
  Loaded(harness_.LoadGeneratedPage(QByteArray(page.c_str(), static_cast<qsizetype>(page.size()))));
}

void FormPage::Enter(const QString& name, const QString& value) {
  Set(name, value);
  // Setting alone runs no handler; the blur that follows runs the field's onblur checks and
  // recalculations.
  Leave(name);
}

void FormPage::Set(const QString& name, const QString& value) {
  Eval(QStringLiteral("%1.value = %2;").arg(Field(name), Literal(value)));
}

void FormPage::Leave(const QString& name) {
  Eval(QStringLiteral("%1.dispatchEvent(new FocusEvent('blur'));").arg(Field(name)));
}

void FormPage::Choose(const QString& name, const QString& value) {
  // The change event fires before blur, so the select's onchange logic has run by the time its
  // leave handler sees the new value.
  Eval(QStringLiteral("var campo = %1; campo.value = %2; campo.dispatchEvent(new Event('change'));"
                      " campo.dispatchEvent(new FocusEvent('blur'));")
           .arg(Field(name), Literal(value)));
}

void FormPage::Press(const QString& name) { Eval(QStringLiteral("%1.click();").arg(Field(name))); }

void FormPage::FillRow(int annex, int row, const std::map<int, QString>& cells) {
  QString js;
  // std::map iterates in ascending column order, so column 1, the class, is set and changed first,
  // and the other cells follow from left to right. All cells go into one script, which is run by a
  // single Eval.
  for (const auto& [column, value] : cells) {
    js += QStringLiteral("var campo = document.getElementById('%1'); campo.value = %2;").arg(Cell(annex, row, column), Literal(value));
    if (column == 1) js += QStringLiteral(" campo.dispatchEvent(new Event('change'));");
    js += QStringLiteral(" campo.dispatchEvent(new FocusEvent('blur'));\n");
  }
  Eval(js);
}

// A focused element without a name, such as the body, gives an empty string.
QString FormPage::Focused() { return Eval(QStringLiteral("document.activeElement.name || ''")).toString(); }

QString FormPage::Value(const QString& name) { return Eval(Field(name) + QStringLiteral(".value")).toString(); }

bool FormPage::Disabled(const QString& name) { return Eval(Field(name) + QStringLiteral(".disabled")).toBool(); }

QStringList FormPage::Values(const QStringList& names) {
  QStringList quoted;
  for (const QString& name : names) quoted << Literal(name);
  // Every value is read in one script and returned as a JSON array, in the order of names.
  const QJsonValue values = Json(QStringLiteral("[%1].map(function (n) { return document.C[n].value; })")
                                     .arg(quoted.join(QLatin1Char(','))));
  QStringList result;
  for (const QJsonValue& value : values.toArray()) result << value.toString();
  return result;
}

QStringList FormPage::Row(int annex, int row) {
  QStringList names;
  for (int column = 1; column <= 20; ++column) names << Cell(annex, row, column);
  return Values(names);
}

QVariant FormPage::Eval(const QString& js) {
  const QVariant result = harness_.Eval(js);
  // EXPECT rather than ASSERT: a script error is reported, but the test goes on with whatever
  // value came back.
  EXPECT_TRUE(harness_.last_error().isEmpty()) << js.toStdString() << ": " << harness_.last_error().toStdString();
  return result;
}

QJsonValue FormPage::Json(const QString& expression) {
  const QJsonValue result = harness_.EvalJson(expression);
  EXPECT_TRUE(harness_.last_error().isEmpty())
      << expression.toStdString() << ": " << harness_.last_error().toStdString();
  return result;
}

QStringList FormPage::TakeAlerts() { return harness_.page()->TakeAlerts(); }

std::vector<Handover> FormPage::TakeHandovers() {
  // splice(0) empties the recording array and returns what it held, so each call is reported once;
  // its four strings are in GeneraArchivo's argument order.
  const QJsonValue calls = Json(QStringLiteral("entregasdeprueba.splice(0)"));
  std::vector<Handover> handovers;
  for (const QJsonValue& call : calls.toArray()) {
    const QJsonArray a = call.toArray();
    handovers.push_back({a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString()});
  }
  return handovers;
}

QStringList FormPage::Errors() const { return harness_.page()->Errors(); }

}  // namespace vordex::testing
