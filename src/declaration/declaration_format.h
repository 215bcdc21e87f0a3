#pragma once

#include <cstddef>

#include "declaration/xml_parser.h"

namespace vordex {

// Box numbering of the declaration document.
constexpr int kAnnexCount = 4;
constexpr int kAnnexColumns = 20;
constexpr int kAnnexMaxRows = 2000;

// Base box of annex k (1..4): the number before its first row box.
int AnnexBase(int annex);             // 6, 40024, 80044, 120062
// First subtotal box of annex k (1..4).
int AnnexFirstSubtotal(int annex);    // 40007, 80025, 120045, 160063
// Box id of annex k, row r (from 1), column j (1..20).
int AnnexCellBox(int annex, int row, int column);
// Page field code of box index 1..110 (1..6, then 40007.., 80025.., 120045.., 160063..).
int BoxCode(int box_index);

// Writes the box lookup key ("\"N\"") into `key` (at least 16 bytes) and returns it.
const char* BoxKey(int box_code, char* key);
// The box entry, or nullptr.
const XmlElement* FindBox(const CXmlElementList& list, int box_code);

// Form-code acceptance: CODIGO_FORMULARIO + NUMERO_VERSION must read exactly "7021".
enum class FormCodeResult { kAccepted, kNoFormCode, kNoVersion, kOtherForm };
FormCodeResult CheckFormCode(const CXmlElementList& list);

// Reading-side row count of annex k: consecutive rows from row 1 whose
// first-column box exists, never reaching the annex's first subtotal.
int CountAnnexRows(const CXmlElementList& list, int annex);

}  // namespace vordex
