#include "support/declaration_generator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace vordex::testing {

namespace {

constexpr int kAnnexes = 4;
constexpr int kColumns = 20;
constexpr int kMaxFilledRows = 1995;
constexpr int kAnnexBases[kAnnexes] = {6, 40024, 80044, 120062};

// Total and final boxes, in document order, as inclusive ranges.
struct BoxRange {
  int first;
  int last;
};
constexpr BoxRange kTotalsAfterAnnex[kAnnexes] = {
    {40007, 40024}, {80025, 80044}, {120045, 120062}, {160063, 160080}};
constexpr BoxRange kFinalBoxes = {160081, 160110};
constexpr int kAmountToPayBox = 160110;

class DocumentWriter {
 public:
  explicit DocumentWriter(std::size_t expected_size) { text_.reserve(expected_size); }

  template <typename... Pieces>
  void Append(const Pieces&... pieces) {
    (text_.append(std::string_view(pieces)), ...);
  }
  void Element(std::string_view name, std::string_view value) { Append(" <", name, ">", value, "</", name, "> "); }
  void Box(int id, std::string_view value) {
    Append(" <CASILLA ID=\"", std::to_string(id), "\">", value, "</CASILLA> ");
  }
  // FECPRE and LUGPRE are written without blanks around them.
  void BareBox(std::string_view id, std::string_view value) {
    Append("<CASILLA ID=\"", id, "\">", value, "</CASILLA>");
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

std::string Cdata(std::string_view value) {
  std::string text = "<![CDATA[";
  text += value;
  text += "]]>";
  return text;
}

std::string CellText(int column, const std::string& value) {
  if (value.empty()) return "0";
  return column == 2 ? Cdata(value) : value;
}

void WriteAnnexRows(DocumentWriter& writer, int base, const std::vector<AnnexRow>& rows) {
  // A row's boxes depend on its index alone, also after skipped rows.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const AnnexRow& row = rows[r];
    if (row[0].empty()) continue;
    const int first_box = base + kColumns * static_cast<int>(r);
    for (int column = 1; column <= kColumns; ++column) {
      writer.Box(first_box + column, CellText(column, row[column - 1]));
    }
  }
}

void WriteBoxes(DocumentWriter& writer, BoxRange range, const std::map<int, std::string>& boxes) {
  for (int id = range.first; id <= range.last; ++id) {
    const auto found = boxes.find(id);
    writer.Box(id, found == boxes.end() || found->second.empty() ? std::string_view("0") : found->second);
  }
}

// --- filled declarations -------------------------------------------------

const std::vector<std::string_view> kClasses[kAnnexes] = {
    {"CERVEZA", "OTRAS BEBIDAS DE CEREALES FERMENTADOS"},
    {"VINOS", "VINO ESPUMOSO", "VINO VERMOUTH", "SIDRA"},
    {"AGUARDIENTE", "WHISKY", "RON", "\"GIN\" Y GINEBRA", "VODKA", "AGUARDIENTE DE PRODUCCION NACIONAL",
     "OTROS LICORES Y DEMAS BEBIDAS ALCOHOLICAS", "TEQUILA"},
    {"BEBIDAS ALCOHOLICAS MEZCLADAS", "OTRAS BEBIDAS FERMENTADAS"},
};
// Tax rate per annex in hundredths of a percent, and as the page shows it.
constexpr std::int64_t kAnnexRates[kAnnexes] = {600, 750, 850, 750};
constexpr std::string_view kAnnexRateTexts[kAnnexes] = {"6.00", "7.50", "8.50", "7.50"};
constexpr std::int64_t kPresentationsMl[] = {355, 473, 750, 1000};

// Soft drinks: litres box and rate in cents per litre; the rate box precedes
// the litres box and the tax box follows it.
struct SoftDrink {
  int litres_box;
  std::int64_t rate_cents;
  std::string_view rate_text;
};
constexpr SoftDrink kSoftDrinks[] = {
    {160082, 18, "0.18"}, {160085, 12, "0.12"}, {160088, 10, "0.10"}, {160091, 10, "0.10"}, {160094, 8, "0.08"}};

std::string Money(std::int64_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return text;
}

// Cent rounding of cents x rate / 10000, a half going up.
std::int64_t RoundedShare(std::int64_t cents, std::int64_t rate) { return (cents * rate + 5000) / 10000; }

class Filler {
 public:
  explicit Filler(unsigned seed) : random_(seed) {}

  // Amount of `low` to `high` cents.
  std::int64_t Cents(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(high - low + 1));
  }
  std::size_t Pick(std::size_t count) { return random_() % count; }

  // One row of annex `annex` (0-based); adds its amounts (cents; units for
  // column 17) to `sums` and gives the row's tax.
  AnnexRow Row(int annex, std::int64_t (&sums)[kColumns + 1], std::int64_t& tax) {
    std::int64_t v[kColumns + 1] = {};
    // An opening balance is either of production (column 2) or of imports
    // (column 3): entering one clears the other on the page. The movements of
    // the other side stay zero.
    const bool production = Pick(3) != 0;
    const int opening = production ? 2 : 3;
    v[opening] = Cents(1000, 500000);
    v[opening + 2] = Cents(0, 2000000);  // production or imports of the month
    v[6] = Cents(0, 20000);               // returns from customers
    v[7] = Cents(0, v[6] / 2);            // returns to suppliers
    const std::int64_t available = v[opening] + v[opening + 2];
    for (int column : {opening + 6, opening + 8, opening + 10}) v[column] = Cents(0, available / 4);
    v[production ? 14 : 15] = v[opening] + v[opening + 2] + v[6] -
                              (v[7] + v[opening + 6] + v[opening + 8] + v[opening + 10]);
    v[16] = kPresentationsMl[Pick(std::size(kPresentationsMl))] * 100;
    v[17] = Cents(1, 5000);
    v[18] = v[17] * Cents(500, 25000);
    v[20] = RoundedShare(v[18], kAnnexRates[annex]);

    AnnexRow row;
    row[0] = kClasses[annex][Pick(kClasses[annex].size())];
    for (int column = 2; column <= kColumns; ++column) {
      sums[column] += v[column];
      if (column == 17) {
        row[column - 1] = std::to_string(v[column]);
      } else if (column == 19) {
        row[column - 1] = kAnnexRateTexts[annex];
      } else if (column == opening || (column != 2 && column != 3)) {
        row[column - 1] = Money(v[column]);
      }
    }
    tax = v[20];
    return row;
  }

 private:
  std::mt19937 random_;
};

// Fills annex `annex` (0-based) and its totals; gives its tax total in cents.
std::int64_t FillAnnex(Filler& filler, TestDeclaration& declaration, int annex, int rows) {
  std::int64_t sums[kColumns + 1] = {};
  std::int64_t wines = 0;
  std::int64_t ciders = 0;
  auto& annex_rows = declaration.annexes[annex];
  annex_rows.reserve(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    std::int64_t tax = 0;
    annex_rows.push_back(filler.Row(annex, sums, tax));
    (annex_rows.back()[0] == "SIDRA" ? ciders : wines) += tax;
  }
  // Subtotals of columns 2 to 18, then the tax total of column 20.
  const int first_total = kTotalsAfterAnnex[annex].first;
  for (int column = 2; column <= 18; ++column) {
    declaration.boxes[first_total + column - 2] = column == 17 ? std::to_string(sums[17]) : Money(sums[column]);
  }
  declaration.boxes[first_total + 17] = Money(sums[20]);
  if (annex == 1) {
    declaration.boxes[80043] = Money(wines);
    declaration.boxes[80044] = Money(ciders);
  }
  return sums[20];
}

}  // namespace

std::string BuildDeclarationDocument(const TestDeclaration& declaration) {
  std::size_t rows = 0;
  for (const auto& annex : declaration.annexes) rows += annex.size();
  DocumentWriter writer(4096 + rows * kColumns * 40);

  writer.Append(" <FORMULARIO NUMERO=\"", declaration.serial, "\"> ");
  writer.Element("SOURCE", "DADARER");
  writer.Element("REALSOURCE", "RERUZUVIVU");
  writer.Element("VERSION", "2.0");
  writer.Element("CODIGO_FORMULARIO", declaration.codigo_formulario);
  writer.Element("NUMERO_VERSION", declaration.numero_version);
  writer.Element("ID_CAMBIO", "1.5");
  writer.Element("NIT", declaration.nit);
  writer.Element("PERIODO_DESDE", declaration.period_from);
  writer.Element("PERIODO_HASTA", declaration.period_to);
  writer.Element("ANEXOS", "0");
  writer.Element("NOMBRE", Cdata(declaration.name));
  writer.Element("DIRECCION", "");
  writer.Element("CONTADOR", "0");

  writer.Append(" <CASILLAS> ");
  writer.Box(6, declaration.taxpayer_type);
  for (int annex = 0; annex < kAnnexes; ++annex) {
    WriteAnnexRows(writer, kAnnexBases[annex], declaration.annexes[annex]);
    WriteBoxes(writer, kTotalsAfterAnnex[annex], declaration.boxes);
  }
  WriteBoxes(writer, kFinalBoxes, declaration.boxes);
  writer.BareBox("FECPRE", declaration.fecpre);
  writer.BareBox("LUGPRE", "----------");
  writer.Append(" </CASILLAS> ");

  const auto amount = declaration.boxes.find(kAmountToPayBox);
  writer.Element("MONTO", amount == declaration.boxes.end() ? std::string_view() : amount->second);
  writer.Append(" </FORMULARIO> ");
  return writer.Take();
}

TestDeclaration MakeFilledDeclaration(int rows_per_annex, unsigned seed) {
  const int rows = std::clamp(rows_per_annex, 0, kMaxFilledRows);
  Filler filler(seed);
  TestDeclaration declaration;
  declaration.name = "DISTRIBUIDORA LA CA\xD1" "ADA, S.A.";
  declaration.taxpayer_type = "FABRICANTE / IMPORTADOR";

  std::int64_t total_tax = 0;
  for (int annex = 0; annex < kAnnexes; ++annex) total_tax += FillAnnex(filler, declaration, annex, rows);

  std::int64_t litres_sum = 0;
  std::int64_t soft_tax_sum = 0;
  for (const SoftDrink& drink : kSoftDrinks) {
    const std::int64_t litres = filler.Cents(0, 100000000);
    const std::int64_t tax = (litres * drink.rate_cents + 50) / 100;
    declaration.boxes[drink.litres_box - 1] = std::string(drink.rate_text);
    declaration.boxes[drink.litres_box] = Money(litres);
    declaration.boxes[drink.litres_box + 1] = Money(tax);
    litres_sum += litres;
    soft_tax_sum += tax;
  }
  declaration.boxes[160096] = Money(litres_sum);
  declaration.boxes[160097] = Money(soft_tax_sum);
  total_tax += soft_tax_sum;

  // No rectification and no penalties: the whole tax is the amount to pay.
  const std::string to_pay = Money(total_tax);
  declaration.boxes[160098] = to_pay;
  declaration.boxes[160099] = "0.00";
  declaration.boxes[160100] = to_pay;
  declaration.boxes[160103] = to_pay;
  declaration.boxes[160104] = "0.00";
  for (int box : {160105, 160106, 160107, 160109}) declaration.boxes[box] = "0.00";
  declaration.boxes[160108] = to_pay;
  declaration.boxes[kAmountToPayBox] = to_pay;
  return declaration;
}

}  // namespace vordex::testing
