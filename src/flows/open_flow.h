#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "flows/user_interface.h"
#include "declaration/xml_parser.h"
#include "pages/page_buffer.h"

namespace vordex {

// Consultar opens a declaration read-only, Modificar reopens it for editing.
enum class OpenMode { kConsultar, kModificar };

enum class OpenStatus {
  kOk,
  kCancelled,        // no file chosen
  kUnreadable,       // the file cannot be opened or read completely
  kUnsealFailed,     // not a sealed declaration, or altered after sealing
  kNoFormCode,       // no CODIGO_FORMULARIO
  kNoVersion,        // no NUMERO_VERSION
  kOtherForm,        // a declaration of another form
  kGeneratorFailed,  // a required element or box is missing
};

struct FlowMessage {
  std::string caption;
  std::string text;  // Windows-1252
  bool warning = false;  // shown with the warning icon
};

// Why LeerArchivo gave no text.
enum class ReadFailure {
  kNone,
  kCannotOpen,     // missing, no permission, ...
  kNotRegular,     // a folder, a FIFO, a device: never waited on
  kTooLarge,       // larger than any declaration file (DeclarationFileSizeLimit)
  kCannotRead,     // a read error, or the file ended early
};

// The size above which a file cannot be a declaration file, in bytes: the
// sealed text of the largest document the program writes, with a margin.
std::size_t DeclarationFileSizeLimit();

// Reads the file's bytes up to its first zero byte into `text`. False when the
// file is not a regular file, is larger than DeclarationFileSizeLimit(), or
// cannot be opened or read completely; `failure` (optional) tells which.
bool LeerArchivo(const std::string& path, std::string& text, ReadFailure* failure = nullptr);

// Unseals `file_text`, gives `parser` a new empty list, parses the document into
// it and runs the form-code test. `unseal_result` (optional) receives the
// unsealing result code.
OpenStatus UnsealAndCheck(std::string_view file_text, CXmlParser& parser, int* unseal_result = nullptr);

// UnsealAndCheck, then the page generator of `mode` into `page`.
OpenStatus OpenDeclarationText(std::string_view file_text, OpenMode mode, CXmlParser& parser,
                               PageBuffer& page, int* unseal_result = nullptr);

// The message the user sees for a failed status in `mode` (not for kOk or kCancelled).
FlowMessage OpenFailureMessage(OpenStatus status, OpenMode mode);

// The whole flow: choose a file, read, unseal, parse, check, generate. Shows at
// most one message. True when `page` holds a page to load into the view.
bool RunOpenFlow(OpenMode mode, UserInterface& ui, CXmlParser& parser, PageBuffer& page);

// The flow after the choice of the file: `path` read, unsealed, parsed, checked
// and generated, with the same messages. kOk when `page` holds the page.
OpenStatus RunOpenFlowOnFile(OpenMode mode, const std::string& path, UserInterface& ui, CXmlParser& parser,
                             PageBuffer& page);

}  // namespace vordex
