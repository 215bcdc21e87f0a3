#pragma once

// What a loaded form page shows, read through the page harness in one script
// run each.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vordex::testing {

class PageHarness;

// One table as the user reads it: its id and, row by row, the text of each
// cell (the options of a select and inline scripts left out; runs of white
// space, non-breaking spaces included, made one space; trimmed). Texts of
// nested tables belong to their own table. An annex, whose rows stand in
// several tables (div.anexo), reads as one table with the id of its first.
struct TableText {
  QString id;
  QList<QStringList> rows;
};

// Every table of the page in document order.
QList<TableText> ReadTables(PageHarness& harness);

// The cells of the four annexes (div.anexo) whose left edge is not that of
// their column in the annex's heading rows; empty when every column lines up.
QStringList MisalignedAnnexColumns(PageHarness& harness);

// The current value of every named element of the form C (a select's is the
// value of its selected option).
QHash<QString, QString> ReadFieldValues(PageHarness& harness);

// Whitespace made one space and trimmed, as ReadTables gives cell texts.
QString Simplified(const QString& text);

}  // namespace vordex::testing
