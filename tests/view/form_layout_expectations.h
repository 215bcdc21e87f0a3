#pragma once

// The form's layout as a test expects to read it from a loaded page (see
// form_page_reading.h), and comparisons that report each difference.

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <string_view>

#include "view/form_page_reading.h"

namespace vordex::testing {

using Rows = QList<QStringList>;

struct ExpectedTable {
  QString name;  // "tablaN" for the annex tables (their ids), else a name for messages
  Rows rows;
};

// The tables of the blank form in document order, their cells as ReadTables
// gives them (fields and selects read as empty text).
QList<ExpectedTable> BlankFormTables();

// Positions in that list.
enum FormTable {
  kOuterTable,
  kHeadingTable,
  kTaxpayerTable,
  kPeriodTable,
  kTaxpayerTypeTable,
  kFirstAnnexTable,
  kSoftDrinksTable = kFirstAnnexTable + 4,
  kTaxDeterminationTable,
  kRectificationTable,
};
// An annex table's title and header rows, before its data rows.
inline constexpr int kAnnexHeaderRows = 4;
// Empty data rows of each annex on the blank form.
inline constexpr int kBlankAnnexRows = 3;

// Box codes: the box before row 1 of each annex, and each annex's first subtotal.
inline constexpr int kAnnexBase[4] = {6, 40024, 80044, 120062};
inline constexpr int kFirstSubtotal[4] = {40007, 80025, 120045, 160063};

// The classes of beverage of each annex, in the order of their options.
extern const QStringList kAnnexClasses[4];

QString W(std::string_view windows1252);
QStringList Repeat(const QString& text, int times);
QStringList ToStringList(const QJsonValue& value);

// Reports the first differences element by element, then a difference in size.
void ExpectSameList(const QStringList& actual, const QStringList& expected, const QString& what);
// Compares table by table; expected cell texts are simplified as ReadTables
// simplifies what it reads.
void ExpectSameTables(const QList<TableText>& actual, const QList<ExpectedTable>& expected);

}  // namespace vordex::testing
