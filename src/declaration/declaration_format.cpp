#include "declaration/declaration_format.h"

#include <charconv>
#include <string>

namespace vordex {

namespace {

constexpr int kAnnexBases[kAnnexCount] = {6, 40024, 80044, 120062};
constexpr int kAnnexFirstSubtotals[kAnnexCount] = {40007, 80025, 120045, 160063};

bool IsAnnex(int annex) { return annex >= 1 && annex <= kAnnexCount; }

}  // namespace

int AnnexBase(int annex) { return IsAnnex(annex) ? kAnnexBases[annex - 1] : 0; }

int AnnexFirstSubtotal(int annex) { return IsAnnex(annex) ? kAnnexFirstSubtotals[annex - 1] : 0; }

int AnnexCellBox(int annex, int row, int column) {
  return AnnexBase(annex) + kAnnexColumns * (row - 1) + column;
}

int BoxCode(int box_index) {
  // Boxes 7 and up carry the prefix of their block before four digits.
  struct Block {
    int last_index;
    int prefix;
  };
  static constexpr Block kBlocks[] = {{6, 0}, {24, 40000}, {44, 80000}, {62, 120000}, {110, 160000}};
  if (box_index < 1) return 0;
  for (const Block& block : kBlocks) {
    if (box_index <= block.last_index) return block.prefix + box_index;
  }
  return 0;
}

const char* BoxKey(int box_code, char* key) {
  // "\"%d\"", written without the cost of a formatted print: every box lookup makes one.
  char* end = key;
  *end++ = '"';
  end = std::to_chars(end, key + 13, box_code).ptr;
  *end++ = '"';
  *end = '\0';
  return key;
}

const XmlElement* FindBox(const CXmlElementList& list, int box_code) { return list.FindBox(box_code); }

FormCodeResult CheckFormCode(const CXmlElementList& list) {
  const XmlElement* code = list.FindByName("CODIGO_FORMULARIO");
  if (code == nullptr) return FormCodeResult::kNoFormCode;
  std::string form = code->GetValue();
  const XmlElement* version = list.FindByName("NUMERO_VERSION");
  if (version == nullptr) return FormCodeResult::kNoVersion;
  form += version->GetValue();
  return form == "7021" ? FormCodeResult::kAccepted : FormCodeResult::kOtherForm;
}

int CountAnnexRows(const CXmlElementList& list, int annex) {
  if (!IsAnnex(annex)) return 0;
  // Annex rows end below the first subtotal, which caps the count at 2000.
  int rows = 0;
  for (int box = AnnexCellBox(annex, 1, 1); box < AnnexFirstSubtotal(annex) && FindBox(list, box) != nullptr;
       box += kAnnexColumns) {
    ++rows;
  }
  return rows;
}

}  // namespace vordex
