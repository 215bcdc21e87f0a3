/*
 * Reads what a loaded form page shows by running one script through PageHarness::EvalJson for each
 * question, then converting the JSON result to Qt types. kReadTables collects cell text table by
 * table and merges each annex's later tables into its first one. kMisalignedAnnexColumns compares
 * the rendered left edges of annex cells with the heading's columns. kReadFieldValues maps element
 * names to values. Cell texts pass through Simplified, which the expectation code also applies, so
 * the two sides compare alike.
 */
#include "view/form_page_reading.h"

#include <QJsonArray>
#include <QJsonObject>

#include "view/page_harness.h"

namespace vordex::testing {

namespace {

// The text of a cell skips SELECT, SCRIPT and TABLE subtrees, so option labels are excluded and
// nested tables do not add text to the cell holding them. Nested tables still get their own entry,
// because querySelectorAll returns them too. A table inside div.anexo that is not the annex's
// first table appends its rows to the most recently pushed entry.
constexpr char kReadTables[] = R"JS((() => {
  const text = node => node.nodeType === Node.TEXT_NODE ? node.data
      : ['SELECT', 'SCRIPT', 'TABLE'].includes(node.nodeName) ? ''
      : Array.from(node.childNodes, text).join('');
  const tables = [];
  for (const table of document.querySelectorAll('table')) {
    const rows = Array.from(table.rows, row => Array.from(row.cells, text));
    const annex = table.parentElement.closest('div.anexo');
    if (annex && annex.querySelector('table') !== table) {
      for (const row of rows) tables[tables.length - 1].rows.push(row);
    } else {
      tables.push({id: table.id, rows});
    }
  }
  return tables;
})())JS";

// For each annex: the left edge of each column in its heading rows, then
// every cell of the annex's other tables whose left edge differs from its
// column's. Rows of a block are checked at its first and last row (checking
// one lays the whole block out).
constexpr char kMisalignedAnnexColumns[] = R"JS((() => {
  const columnsOf = table => {
    const cells = [];
    const taken = [];
    Array.from(table.rows).forEach((row, r) => {
      let column = 0;
      for (const cell of row.cells) {
        while (taken[r] && taken[r][column]) column++;
        cells.push({cell, column});
        for (let dr = 0; dr < cell.rowSpan; dr++) {
          taken[r + dr] = taken[r + dr] || [];
          for (let dc = 0; dc < cell.colSpan; dc++) taken[r + dr][column + dc] = true;
        }
        column += cell.colSpan;
      }
    });
    return cells;
  };
  const left = cell => Math.round(cell.getBoundingClientRect().left * 100) / 100;
  const wrong = [];
  for (const annex of document.querySelectorAll('div.anexo')) {
    const [heading, ...others] = annex.querySelectorAll('table');
    const edges = [];
    for (const {cell, column} of columnsOf(heading)) {
      if (cell.colSpan < 21) edges[column] = left(cell);
    }
    if (edges.filter(e => e !== undefined).length !== 21) wrong.push(annex.dataset.anexo + ': heading');
    for (const table of others) {
      const rows = table.tBodies[0] && table.closest('div.bloque') ? table.tBodies[0].rows : table.rows;
      const checked = table.closest('div.bloque') ? [rows[0], rows[rows.length - 1]] : Array.from(rows);
      for (const {cell, column} of columnsOf(table)) {
        if (!checked.includes(cell.parentElement)) continue;
        if (left(cell) !== edges[column]) {
          wrong.push(annex.dataset.anexo + ': ' + cell.parentElement.rowIndex + '/' + column + ' at ' + left(cell) +
                     ', heading at ' + edges[column]);
        }
      }
    }
  }
  return {edges: Array.from(document.querySelectorAll('div.anexo'), annex => annex.dataset.anexo), wrong};
})())JS";

// Faster than walking form.elements on pages of tens of thousands of fields.
constexpr char kReadFieldValues[] = R"JS(
  Object.fromEntries(Array.from(document.forms.C.querySelectorAll('input, select, textarea, button'))
      .filter(e => e.name).map(e => [e.name, e.value]))
)JS";

}  // namespace

// Collapses each run of white space into one space and trims the ends; for example, "  a \n b "
// becomes "a b".
QString Simplified(const QString& text) {
  // QString::simplified counts the non-breaking space as white space.
  return text.simplified();
}

// Simplifies every cell as it is read, so callers compare against simplified expected text.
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

// The script rounds each left edge to hundredths of a pixel before comparing. A heading without 21
// distinct column edges, counted from cells spanning fewer than 21 columns, is reported as
// "heading". The script's "edges" field holds the annex names from data-anexo.
QStringList MisalignedAnnexColumns(PageHarness& harness) {
  const QJsonObject result = harness.EvalJson(kMisalignedAnnexColumns).toObject();
  QStringList wrong;
  for (const QJsonValue line : result[QStringLiteral("wrong")].toArray()) wrong << line.toString();
  // Without this check, a page with no div.anexo would give an empty list and pass.
  if (result[QStringLiteral("edges")].toArray().size() != 4) wrong << QStringLiteral("not four annexes");
  return wrong;
}

QHash<QString, QString> ReadFieldValues(PageHarness& harness) {
  QHash<QString, QString> values;
  const QJsonObject fields = harness.EvalJson(kReadFieldValues).toObject();
  for (auto it = fields.begin(); it != fields.end(); ++it) values.insert(it.key(), it.value().toString());
  return values;
}

}  // namespace vordex::testing
