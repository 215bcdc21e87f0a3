#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace vordex::testing {

// One annex row: the 20 cells as the page fields hold them (empty text = empty field).
using AnnexRow = std::array<std::string, 20>;

// A declaration as the form page would hand it over. Fields left at their
// defaults give a small, valid ZEP-7021 declaration.
struct TestDeclaration {
  std::string serial = "10203045";              // c1
  std::string nit = "1234567";                  // c2, without hyphen
  std::string name = "DISTRIBUIDORA DE PRUEBA"; // c3 (NOMBRE, written as CDATA)
  std::string period_from = "20240301";         // anio_ini + mes_ini + dia_ini
  std::string period_to = "20240331";
  std::string taxpayer_type = "FABRICANTE";     // c6 (box 6)
  std::array<std::vector<AnnexRow>, 4> annexes; // rows of annexes 1..4
  // Totals and final boxes by box code (40007..40024, 80025..80044, 120045..120062,
  // 160063..160080, 160081..160110); a box not given is written as "0".
  std::map<int, std::string> boxes;
  std::string fecpre = "05/03/2026";
  std::string codigo_formulario = "702";
  std::string numero_version = "1";
};

// The declaration document in the exact one-line layout the form page writes.
std::string BuildDeclarationDocument(const TestDeclaration& declaration);

// A declaration with `rows_per_annex` filled rows in each annex (0..1995) and
// plausible values in every box; `seed` varies the values.
TestDeclaration MakeFilledDeclaration(int rows_per_annex, unsigned seed = 1);

}  // namespace vordex::testing
