#pragma once

namespace vordex {

// The application's one document. The declaration lives in the page while it
// is filled and in the view's parsed list after Consultar or Modificar, so the
// document holds nothing and is never modified: "Nuevo" never asks to save.
class CFormularioDoc {
 public:
  bool OnNewDocument() { return true; }
};

}  // namespace vordex
