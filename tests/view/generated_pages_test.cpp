// The consultation and modification pages of generated declarations as the
// engine shows them: every value in its cell, field or select, the markup's
// escaping undone by the engine and nothing else changed. The pages are loaded
// without running their scripts, so what is checked is what the generator
// wrote.

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "declaration/xml_parser.h"
#include "pages/page_generators.h"
#include "support/declaration_generator.h"
#include "view/form_layout_expectations.h"
#include "view/form_page_reading.h"
#include "view/gtest_qt_printers.h"
#include "view/page_harness.h"

namespace vordex::testing {
namespace {

// The data cells of one annex row; it is also the box-code stride between rows in AnnexCellBox.
constexpr int kColumns = 20;

// A declaration as the opening flow leaves it: its document parsed.
class ParsedDeclaration {
 public:
  // document_ is declared before parser_, so it is built first; the body then parses it.
  explicit ParsedDeclaration(const TestDeclaration& declaration)
      : document_(BuildDeclarationDocument(declaration)) {
    parser_.SetTrace(nullptr);
    // Tests assert parsed() before reading boxes, so a document that fails to parse stops the test
    // early.
    parsed_ = parser_.Parse(document_.data(), static_cast<long>(document_.size()));
  }

  bool parsed() const { return parsed_; }
  const CXmlElementList& list() { return *parser_.GetList(); }

  // A box's value; a missing box fails the test.
  QString Box(int code) {
    // The attribute text is matched with its quotes, as FormNumber's stripping of the first and
    // last character also shows; code 6 is looked up as "\"6\"".
    const std::string key = '"' + std::to_string(code) + '"';
    const XmlElement* box = parser_.GetList()->FindByAttribute("ID", key.c_str());
    if (box == nullptr) {
      ADD_FAILURE() << "box " << code << " missing";
      return {};
    }
    // Stored values are Windows-1252 bytes and are decoded before comparing with page text.
    return W(box->GetValue());
  }
  QString Element(const char* name) {
    const XmlElement* element = parser_.GetList()->FindByName(name);
    if (element == nullptr) {
      ADD_FAILURE() << name << " missing";
      return {};
    }
    return W(element->GetValue());
  }
  QString FormNumber() {
    const XmlElement* form = parser_.GetList()->FindByName("FORMULARIO");
    // Drops the surrounding quotes, e.g. "\"123\"" becomes "123". A missing FORMULARIO element
    // gives an empty string without failing the test.
    return form == nullptr ? QString() : W(form->GetAttributeValue()).mid(1).chopped(1);
  }

 private:
  std::string document_;
  CXmlParser parser_;
  bool parsed_ = false;
};

using Generator = bool (*)(const CXmlElementList&, PageBuffer&);

// A failing generator is recorded with EXPECT rather than ASSERT, so whatever it wrote is still
// returned and loaded.
QByteArray Generate(Generator generate, ParsedDeclaration& declaration) {
  PageBuffer page;
  EXPECT_TRUE(generate(declaration.list(), page));
  return QByteArray(page.view().data(), static_cast<qsizetype>(page.size()));
}

// For example, annex 1, row 1, column 1 gives 6 + 0 + 1 = 7. Annex 2, row 3, column 5 gives 40024
// + 40 + 5 = 40069.
int AnnexCellBox(int annex, int row, int column) {
  return kAnnexBase[annex - 1] + kColumns * (row - 1) + column;
}

// Boxes 7 to 110 show a stored "0" as nothing.
QString ZeroAsBlank(const QString& value) { return value == QLatin1String("0") ? QString() : value; }

// --- the declarations -----------------------------------------------------------

// Values that HTML would take for markup; "<" only where the document carries
// it in a CDATA section (the name and the second column of an annex row).
constexpr char kName[] = "A & B \"C\" <D> 'E' \xD1" "and\xFA";
// "</td>" would close a cell if the page did not escape it.
constexpr char kMarkupInCdata[] = "1<2 & \"3\" 'q' </td>";
// "&amp;" checks that the literal entity text survives rather than being decoded once into "&".
constexpr char kMarkup[] = "5'0 & \"x\" &amp;";

// No annex rows, only summary boxes.
TestDeclaration NoRows() {
  TestDeclaration declaration;
  declaration.nit = "12&\"34'";
  declaration.name = kName;
  declaration.period_from = "20160401";
  declaration.taxpayer_type = "FABRICANTE / IMPORTADOR";
  // Box 160102 (150) exceeds 160100 (100), so ConsultationTables expects the balance-in-favour row
  // with box 160104. Box 160109 is "0", so row 9 shows box 160108 unblanked.
  declaration.boxes = {{40007, "0.00"},     {80043, "1.5"},      {160081, "0.18"},   {160082, kMarkup},
                       {160100, "100"},     {160101, kMarkup},   {160102, "150"},    {160103, "0"},
                       {160104, "50.00"},   {160108, "0"},       {160109, "0"},      {160110, "0"}};
  return declaration;
}

TestDeclaration FewRows() {
  TestDeclaration declaration = MakeFilledDeclaration(3, 7);
  declaration.name = kName;
  declaration.period_from = "20400701";  // a year the form's list does not hold
  declaration.taxpayer_type = "DISTRIBUIDOR & \"SOCIO\"";
  // annexes[a][r][c] lands in field f{a+1}{r+1}c{c+1}; here that is f11c5, which
  // MarkupCharactersArriveIntact checks.
  declaration.annexes[0][0][4] = kMarkup;
  declaration.annexes[1][0][1] = kMarkupInCdata;
  declaration.annexes[2][0][0] = "\"GIN\" Y GINEBRA";
  declaration.annexes[3][1][0] = "MEZCAL & 'AGAVE'";  // a class the form's list does not hold
  declaration.annexes[3][1][2] = "";                   // stored as "0"
  // The 900000000 paid makes tax minus paid negative, selecting the in-favour label in
  // ConsultationTables.
  declaration.boxes[160102] = "900000000";             // more than the tax: a balance in favour
  declaration.boxes[160104] = "12.5";
  // A non-zero 160109 replaces row 9 with the "Saldo favor" label and shows 7.
  declaration.boxes[160109] = "7";
  return declaration;
}

TestDeclaration FullAnnex() {
  TestDeclaration declaration = MakeFilledDeclaration(1995, 3);
  // Annexes 1 and 2 keep one row, annex 4 keeps none, and annex 3 is left as made.
  for (int annex : {0, 1, 3}) declaration.annexes[annex].resize(annex == 3 ? 0 : 1);
  return declaration;
}

struct Case {
  const char* name;
  TestDeclaration (*make)();
};

// Lets gtest print a parameter by its name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

TestDeclaration FullDeclaration() { return MakeFilledDeclaration(1995, 5); }

// Each entry's name becomes the suffix of its instantiated test names.
const Case kCases[] = {
    {"NoRows", NoRows}, {"FewRows", FewRows}, {"FullAnnex", FullAnnex}, {"FullDeclaration", FullDeclaration}};

// --- what the pages must show ---------------------------------------------------

const char* const kMonths[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                               "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// Starts from the blank form and overwrites only the cells that the consultation page fills from
// the parsed boxes.
QList<ExpectedTable> ConsultationTables(ParsedDeclaration& d, const TestDeclaration& declaration) {
  QList<ExpectedTable> tables = BlankFormTables();
  tables[kHeadingTable].rows[1] = QStringList{"No. " + d.FormNumber()};
  QStringList& taxpayer = tables[kTaxpayerTable].rows[0];
  // The value follows the label after a space. An empty value leaves a trailing space, which
  // Simplified in ExpectSameTables removes.
  taxpayer[0] += ' ' + d.Element("NIT");
  taxpayer[1] += ' ' + d.Element("NOMBRE");
  const QString period = d.Element("PERIODO_DESDE");
  // Characters 4 and 5 of PERIODO_DESDE give the month, e.g. "20160401" gives "04", which is
  // April. A month outside 1 to 12 shows its raw two digits.
  const int month = period.mid(4, 2).toInt();
  tables[kPeriodTable].rows[2][1] = month >= 1 && month <= 12 ? QString(kMonths[month - 1]) : period.mid(4, 2);
  tables[kPeriodTable].rows[3][1] = period.left(4);
  tables[kTaxpayerTypeTable].rows[1][1] += ' ' + ZeroAsBlank(d.Box(6));

  // Keeps the four header rows, the subtotal row that follows the blank rows, and the last row. It
  // then rebuilds the table with one row per declared row, whose cells are not blanked when "0".
  for (int n = 1; n <= 4; ++n) {
    Rows& rows = tables[kFirstAnnexTable + n - 1].rows;
    const Rows header = rows.mid(0, kAnnexHeaderRows);
    QStringList subtotal = rows[kAnnexHeaderRows + kBlankAnnexRows];
    const QStringList spacer = rows.last();
    rows = header;
    const int row_count = static_cast<int>(declaration.annexes[n - 1].size());
    for (int r = 1; r <= row_count; ++r) {
      QStringList cells = {QString::number(r)};
      for (int k = 1; k <= kColumns; ++k) cells << d.Box(AnnexCellBox(n, r, k));
      rows << cells;
    }
    // Cells 2 to 18 take 17 consecutive boxes; for annex 1 these are 40007 to 40023. Cell 20 takes
    // box 40024, and cell 19 stays empty.
    for (int k = 2; k <= 18; ++k) subtotal[k] = ZeroAsBlank(d.Box(kFirstSubtotal[n - 1] + k - 2));
    subtotal[20] = ZeroAsBlank(d.Box(kFirstSubtotal[n - 1] + 17));
    rows << subtotal << spacer;  // no row-adding row
  }

  Rows& soft_drinks = tables[kSoftDrinksTable].rows;
  for (int product = 0; product < 5; ++product) {
    // Product p, column i reads box 160081 + 3p + i, so product 0 uses 160081 to 160083 and
    // product 4 uses 160093 to 160095.
    for (int i = 0; i < 3; ++i) soft_drinks[2 + product][1 + i] = ZeroAsBlank(d.Box(160081 + 3 * product + i));
  }
  soft_drinks[7][2] = ZeroAsBlank(d.Box(160096));
  soft_drinks[7][3] = ZeroAsBlank(d.Box(160097));
  // Boxes 160098 to 160100 fill the three value rows.
  for (int i = 0; i < 3; ++i) tables[kTaxDeterminationTable].rows[1 + i][1] = ZeroAsBlank(d.Box(160098 + i));

  Rows& rectification = tables[kRectificationTable].rows;
  rectification[1][1] = ZeroAsBlank(d.Box(160101));
  rectification[2][1] = ZeroAsBlank(d.Box(160102));
  // Compares the numeric tax and paid values, so "900000000" against "12.5" is decided by value
  // and not as text.
  const float tax = std::strtof(d.Box(160100).toLatin1().constData(), nullptr);
  const float paid = std::strtof(d.Box(160102).toLatin1().constData(), nullptr);
  rectification[3] = tax - paid >= 0
                         ? QStringList{rectification[3][0], ZeroAsBlank(d.Box(160103))}
                         : QStringList{"(=) Valor a favor del contribuyente", ZeroAsBlank(d.Box(160104))};
  for (int i = 0; i < 3; ++i) rectification[6 + i][1] = ZeroAsBlank(d.Box(160105 + i));
  const QString favour = d.Box(160109);
  // On this branch box 160108 is shown as stored, so a "0" stays visible.
  rectification[9] = favour == QLatin1String("0")
                         ? QStringList{rectification[9][0], d.Box(160108)}
                         : QStringList{"(=) Saldo favor del contribuyente", favour};
  rectification[11][1] = ZeroAsBlank(d.Box(160110));
  return tables;
}

// Only the number of annex rows changes, and every cell stays empty because fields read as empty
// text. Everything after the blank rows is kept, including both closing rows.
QList<ExpectedTable> ModificationTables(const TestDeclaration& declaration) {
  QList<ExpectedTable> tables = BlankFormTables();
  for (int n = 1; n <= 4; ++n) {
    Rows& rows = tables[kFirstAnnexTable + n - 1].rows;
    const Rows after = rows.mid(kAnnexHeaderRows + kBlankAnnexRows);
    rows = rows.mid(0, kAnnexHeaderRows);
    for (std::size_t r = 1; r <= declaration.annexes[n - 1].size(); ++r) {
      rows << (QStringList{QString::number(r)} << Repeat("", kColumns));
    }
    rows << after;
  }
  return tables;
}

// "name=value" of every field of the modification page, sorted as text.
QStringList ModificationFields(ParsedDeclaration& d, const TestDeclaration& declaration) {
  // Keyed by field name, so a later assignment replaces an earlier one before the final sort.
  QMap<QString, QString> fields;
  const QString period = d.Element("PERIODO_DESDE");
  fields["c2"] = d.Element("NIT");
  fields["c3"] = d.Element("NOMBRE");
  // The field holds the raw month digits, not a month name.
  fields["ctrimestre"] = period.mid(4, 2);
  fields["canio"] = period.left(4);
  fields["c6"] = d.Box(6);
  for (const char* empty : {"c1", "c4", "c5", "anio_ini", "mes_ini", "dia_ini", "anio_fin", "mes_fin", "dia_fin",
                            "v2", "v3"}) {
    fields[empty] = QString();
  }
  // The button's value must match exactly, spaces included.
  fields["validar"] = "    Generar   ";
  // A FABRICANTE / IMPORTADOR row shows only its own side: the other side's
  // stored "0" are empty (an import row has only "0" on the production side).
  const bool one_side_per_row = d.Box(6) == QLatin1String("FABRICANTE / IMPORTADOR");
  for (int n = 1; n <= 4; ++n) {
    for (int r = 1; r <= static_cast<int>(declaration.annexes[n - 1].size()); ++r) {
      const auto all_zero = [&](std::initializer_list<int> columns) {
        return std::all_of(columns.begin(), columns.end(),
                           [&](int k) { return d.Box(AnnexCellBox(n, r, k)) == QLatin1String("0"); });
      };
      // A row counts as an import row when every production-side column is "0" and some
      // import-side column is not. For such a row, columns 2, 4, 8, 10, 12 and 14 holding "0" are
      // expected empty.
      const bool import_row = all_zero({2, 4, 8, 10, 12}) && !all_zero({3, 5, 9, 11, 13});
      const QList<int> other_side = import_row ? QList<int>{2, 4, 8, 10, 12, 14} : QList<int>{3, 5, 9, 11, 13, 15};
      for (int k = 1; k <= kColumns; ++k) {
        QString value = d.Box(AnnexCellBox(n, r, k));
        if (one_side_per_row && other_side.contains(k) && value == QLatin1String("0")) value.clear();
        // Named f{annex}{row}c{column}; for example, annex 2, row 1, column 2 is f21c2.
        fields[QStringLiteral("f%1%2c%3").arg(n).arg(r).arg(k)] = value;
      }
    }
    fields[QStringLiteral("renglones%1").arg(n)] = QString();
    fields[QStringLiteral("botonanexo%1").arg(n)] = "Agregar renglones";
    fields[QStringLiteral("nrenglon%1").arg(n)] = "0";
    fields[QStringLiteral("trenglon%1").arg(n)] = "0";
  }
  // Subtotal and summary boxes, each named c plus its code, with stored zeros blanked.
  const auto add_boxes = [&](int first, int last) {
    for (int code = first; code <= last; ++code) fields[QStringLiteral("c%1").arg(code)] = ZeroAsBlank(d.Box(code));
  };
  add_boxes(40007, 40024);
  add_boxes(80025, 80044);
  add_boxes(120045, 120062);
  add_boxes(160063, 160110);

  QStringList list;
  for (auto it = fields.begin(); it != fields.end(); ++it) list << it.key() + '=' + it.value();
  list.sort();
  return list;
}

// Produces the same "name=value" form as ModificationFields, so the two lists compare position by
// position.
QStringList Sorted(const QHash<QString, QString>& values) {
  QStringList list;
  for (auto it = values.begin(); it != values.end(); ++it) list << it.key() + '=' + it.value();
  list.sort();
  return list;
}

// --- tests ------------------------------------------------------------------

class GeneratedPageTest : public ::testing::TestWithParam<Case> {
 protected:
  // One harness serves the whole suite. Page scripts are off so that what is read is the
  // generator's markup as written.
  static void SetUpTestSuite() {
    harness_ = std::make_unique<PageHarness>();
    harness_->SetPageScriptsEnabled(false);
  }
  static void TearDownTestSuite() { harness_.reset(); }

  static PageHarness& harness() { return *harness_; }

 private:
  static inline std::unique_ptr<PageHarness> harness_;
};

TEST_P(GeneratedPageTest, ConsultationShowsEveryValueInItsCell) {
  const TestDeclaration declaration = GetParam().make();
  ParsedDeclaration parsed(declaration);
  ASSERT_TRUE(parsed.parsed());
  ASSERT_TRUE(harness().LoadGeneratedPage(Generate(GeneraPaginaConsulta, parsed)))
      << harness().last_error().toStdString();
  ExpectSameTables(ReadTables(harness()), ConsultationTables(parsed, declaration));
  // A consultation page must have no form controls or scripts at all.
  EXPECT_EQ(harness().Eval("document.querySelectorAll('input, select, script, button').length").toInt(), 0);
}

TEST_P(GeneratedPageTest, ModificationHoldsEveryValueInItsField) {
  const TestDeclaration declaration = GetParam().make();
  ParsedDeclaration parsed(declaration);
  ASSERT_TRUE(parsed.parsed());
  ASSERT_TRUE(harness().LoadGeneratedPage(Generate(GeneraPaginaModificacion, parsed)))
      << harness().last_error().toStdString();
  ExpectSameList(Sorted(ReadFieldValues(harness())), ModificationFields(parsed, declaration), "field");
  ExpectSameTables(ReadTables(harness()), ModificationTables(declaration));
}

// Each annex's rows stand in several tables; their columns line up with the
// annex's heading rows as in one table.
TEST_P(GeneratedPageTest, AnnexColumnsLineUp) {
  const TestDeclaration declaration = GetParam().make();
  ParsedDeclaration parsed(declaration);
  ASSERT_TRUE(parsed.parsed());
  // Reading the edges lays out every block: minutes for a full declaration on
  // a busy machine.
  harness().set_timeout(std::chrono::minutes(10));
  // Runs each case against both page generators.
  for (const auto generate : {GeneraPaginaConsulta, GeneraPaginaModificacion}) {
    ASSERT_TRUE(harness().LoadGeneratedPage(Generate(generate, parsed))) << harness().last_error().toStdString();
    // Each misaligned cell is reported as a separate difference against an empty list.
    ExpectSameList(MisalignedAnnexColumns(harness()), {}, "misaligned cell");
  }
}

// Test names end in the case name, e.g. NoRows.
INSTANTIATE_TEST_SUITE_P(Declarations, GeneratedPageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The values themselves, not only as the reader passed them on: the engine
// shows exactly what the declaration holds.
TEST(GeneratedPageValuesTest, MarkupCharactersArriveIntact) {
  const TestDeclaration declaration = FewRows();
  ParsedDeclaration parsed(declaration);
  ASSERT_TRUE(parsed.parsed());
  // A plain TEST gets its own harness, since the suite's shared one belongs to the parameterized
  // fixture.
  PageHarness harness;
  harness.SetPageScriptsEnabled(false);
  ASSERT_TRUE(harness.LoadGeneratedPage(Generate(GeneraPaginaModificacion, parsed)));
  const QHash<QString, QString> fields = ReadFieldValues(harness);
  EXPECT_EQ(fields["c3"], W(kName));
  EXPECT_EQ(fields["c2"], W(declaration.nit));
  EXPECT_EQ(fields["f11c5"], W(kMarkup));
  EXPECT_EQ(fields["f21c2"], W(kMarkupInCdata));
  EXPECT_EQ(fields["f31c1"], "\"GIN\" Y GINEBRA");
  // A class missing from the form's list still arrives unchanged in its field.
  EXPECT_EQ(fields["f42c1"], "MEZCAL & 'AGAVE'");
  // A year that the form's list does not hold still arrives unchanged.
  EXPECT_EQ(fields["canio"], "2040");
  EXPECT_EQ(fields["c6"], "DISTRIBUIDOR & \"SOCIO\"");
}

}  // namespace
}  // namespace vordex::testing
