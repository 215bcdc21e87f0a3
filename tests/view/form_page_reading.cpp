#include "view/form_page_reading.h"

#include <QJsonArray>
#include <QJsonObject>

#include "view/page_harness.h"

namespace vordex::testing {

namespace {

constexpr char kReadTables[] = R"JS((() => {
  const text = node => node.nodeType === Node.TEXT_NODE ? node.data
      : ['SELECT', 'SCRIPT', 'TABLE'].includes(node.nodeName) ? ''
      : Array.from(node.childNodes, text).join('');
  return Array.from(document.querySelectorAll('table'), table => ({
    id: table.id,
    rows: Array.from(table.rows, row => Array.from(row.cells, text))
  }));
})())JS";

// Faster than walking form.elements on pages of tens of thousands of fields.
constexpr char kReadFieldValues[] = R"JS(
  Object.fromEntries(Array.from(document.forms.C.querySelectorAll('input, select, textarea, button'))
      .filter(e => e.name).map(e => [e.name, e.value]))
)JS";

}  // namespace

QString Simplified(const QString& text) {
  // QString::simplified counts the non-breaking space as white space.
  return text.simplified();
}

QList<TableText> ReadTables(PageHarness& harness) {
  QList<TableText> tables;
  for (const QJsonValue table : harness.EvalJson(kReadTables).toArray()) {
    TableText text{table[QStringLiteral("id")].toString(), {}};
    for (const QJsonValue row : table[QStringLiteral("rows")].toArray()) {
      QStringList cells;
      for (const QJsonValue cell : row.toArray()) cells << Simplified(cell.toString());
      text.rows << cells;
    }
    tables << text;
  }
  return tables;
}

QHash<QString, QString> ReadFieldValues(PageHarness& harness) {
  QHash<QString, QString> values;
  const QJsonObject fields = harness.EvalJson(kReadFieldValues).toObject();
  for (auto it = fields.begin(); it != fields.end(); ++it) values.insert(it.key(), it.value().toString());
  return values;
}

}  // namespace vordex::testing
