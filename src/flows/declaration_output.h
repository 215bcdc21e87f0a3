#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "flows/replace_file.h"
#include "flows/user_interface.h"

namespace vordex {

// The four texts the form page hands over with "Generar" (Windows-1252).
struct DeclarationHandOver {
  std::string_view xml;            // the declaration document
  std::string_view numformulario;  // the form number that names the file
  std::string_view html;           // the page HTML, kept for the page copy
  std::string_view nit;            // the taxpayer's NIT without hyphen
};

// What the view keeps of the last hand-over that got past the choice of the
// destination directory: the page HTML and the declaration file's path without
// extension. Empty html: nothing generated in this run.
struct LastDeclaration {
  std::string html;
  std::string archivo;
};

enum class OutputStatus {
  kWritten,
  kCancelled,        // the destination dialog was not confirmed
  kInvalidName,      // NIT or form number not made of ASCII letters and digits
  kNoDirectory,      // the chosen directory does not exist
  kPathTooLong,      // the file path would pass its capacity
  kNotSealed,        // the document yields no sealed text
  kCreateFailed,
  kWriteFailed,
};

// Capacities of the declaration output's texts, terminator excluded.
constexpr std::size_t kNitCapacity = 99;
constexpr std::size_t kFilePathCapacity = 499;

// Asks for the destination directory, makes <dir>/<NIT>/7021, seals the
// document and writes it there as "ZEP-" + form number, then confirms. Shows
// at most one message. `last` takes the page HTML and the file path once the
// file is about to be written, whether the write then succeeds or not.
OutputStatus GeneraArchivo(const DeclarationHandOver& hand_over, UserInterface& ui, LastDeclaration& last);

}  // namespace vordex
