#include "flows/open_flow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "declaration/declaration_format.h"
#include "pages/page_generators.h"
#include "seal/declaration_seal.h"

namespace vordex {
namespace {

// Offset of the document text inside an unsealed block.
constexpr std::size_t kDocumentOffset = 30;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads exactly `size` bytes; false on an error or when the file ends early.
bool ReadExactly(int fd, char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

OpenStatus ToOpenStatus(FormCodeResult result) {
  switch (result) {
    case FormCodeResult::kAccepted: return OpenStatus::kOk;
    case FormCodeResult::kNoFormCode: return OpenStatus::kNoFormCode;
    case FormCodeResult::kNoVersion: return OpenStatus::kNoVersion;
    case FormCodeResult::kOtherForm: return OpenStatus::kOtherForm;
  }
  return OpenStatus::kOtherForm;
}

}  // namespace

std::size_t DeclarationFileSizeLimit() {
  // The largest document the program writes: every box of the four annexes
  // (kAnnexMaxRows rows of kAnnexColumns cells) and the 107 other boxes,
  // each as a box piece with the largest box number, a CDATA section and the
  // longest value an entry keeps (a longer one could not come back the same),
  // and the other elements with room to spare.
  constexpr std::size_t kBoxes = std::size_t{kAnnexCount} * kAnnexMaxRows * kAnnexColumns + 107;
  constexpr std::size_t kLargestBoxPiece = std::string_view(" <CASILLA ID=\"160110\">").size() +
                                           std::string_view("<![CDATA[]]>").size() +
                                           (XmlElement::kValueCapacity - 1) +
                                           std::string_view("</CASILLA> ").size();
  constexpr std::size_t kOtherElements = 16 * 1024;
  constexpr std::size_t kLargestDocument = kBoxes * kLargestBoxPiece + kOtherElements;
  // Its sealed text (about a third larger, with line breaks), and a quarter
  // more for margin: a larger file is refused before anything is read, so
  // that a huge file costs neither the time nor the memory to read it.
  static const std::size_t limit = [] {
    const std::size_t sealed = SealedTextCapacity(kLargestDocument);
    return sealed + sealed / 4;
  }();
  return limit;
}

bool LeerArchivo(const std::string& path, std::string& text, ReadFailure* failure) {
  ReadFailure ignored = ReadFailure::kNone;
  ReadFailure& why = failure != nullptr ? *failure : ignored;
  why = ReadFailure::kNone;
  text.clear();
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    why = ReadFailure::kCannotOpen;
    return false;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    why = ReadFailure::kCannotRead;
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    why = ReadFailure::kNotRegular;
    return false;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > DeclarationFileSizeLimit()) {
    why = ReadFailure::kTooLarge;
    return false;
  }
  try {
    text.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    text.clear();
    why = ReadFailure::kCannotRead;
    return false;
  }
  if (!ReadExactly(file.get(), text.data(), text.size())) {
    text.clear();
    why = ReadFailure::kCannotRead;
    return false;
  }
  // The text ends at the first zero byte, as the file is read as a C string.
  text.resize(std::strlen(text.c_str()));
  return true;
}

OpenStatus UnsealAndCheck(std::string_view file_text, CXmlParser& parser, int* unseal_result) {
  CDeclarationSeal seal;
  std::string unsealed;
  std::uint32_t checksum = 0;
  const int result = seal.Unseal(file_text.data(), file_text.size(), unsealed, checksum);
  if (unseal_result != nullptr) *unseal_result = result;
  if (result != kUnsealOk || unsealed.size() < kDocumentOffset) return OpenStatus::kUnsealFailed;

  // The document runs from its offset to the terminating zero.
  const char* document = unsealed.c_str() + kDocumentOffset;
  const std::size_t length = std::strlen(document);

  parser.SetList(std::make_unique<CXmlElementList>());
  parser.Parse(document, static_cast<long>(length));
  return ToOpenStatus(CheckFormCode(*parser.GetList()));
}

OpenStatus OpenDeclarationText(std::string_view file_text, OpenMode mode, CXmlParser& parser,
                               PageBuffer& page, int* unseal_result) {
  const OpenStatus status = UnsealAndCheck(file_text, parser, unseal_result);
  if (status != OpenStatus::kOk) return status;
  const CXmlElementList& list = *parser.GetList();
  const bool generated = mode == OpenMode::kConsultar ? GeneraPaginaConsulta(list, page)
                                                      : GeneraPaginaModificacion(list, page);
  return generated ? OpenStatus::kOk : OpenStatus::kGeneratorFailed;
}

FlowMessage OpenFailureMessage(OpenStatus status, OpenMode mode) {
  const bool consultar = mode == OpenMode::kConsultar;
  const char* text = "";
  switch (status) {
    case OpenStatus::kOk:
    case OpenStatus::kCancelled:
      return {};
    case OpenStatus::kUnreadable:
      text = "Error:\nNo pudo leerse el archivo seleccionado.";
      break;
    case OpenStatus::kUnsealFailed:
      text = consultar ? "El archivo que se intenta abrir es invalido, no pertenece a una declaraci\xF3n"
                       : "El archivo que intenta modificar es invalido, no pertenece a una declaraci\xF3n";
      break;
    case OpenStatus::kNoFormCode:
      text = consultar ? "El archivo a abrir es invalido, no pertenece a una declaraci\xF3n."
                       : "El archivo que desea modificar es invalido, no pertenece a unda declaraci\xF3n";
      break;
    case OpenStatus::kNoVersion:
      text = consultar ? "El archivo a abrir es invalido, no pertenece a una declaraci\xF3n"
                       : "El archivo que desea modificar es invalido, no pertenece a una declaraci\xF3n";
      break;
    case OpenStatus::kOtherForm:
      text = "Error:\nNo es posible abrir el documento, ya que no pertenece a un formulario ZEP-7021.";
      break;
    case OpenStatus::kGeneratorFailed:
      text = consultar ? "El archivo a abrir no pertenece a una declaraci\xF3n ZEP-7021, verifique."
                       : "El archivo a modificar no pertenece a una declaraci\xF3n ZEP-7021, verifique";
      break;
  }
  // Every message of this flow carries the application's title; all but the
  // form-code message (shown on the view, without an icon) carry the warning icon.
  return {"Vordex7021", text, status != OpenStatus::kOtherForm};
}

bool RunOpenFlow(OpenMode mode, UserInterface& ui, CXmlParser& parser, PageBuffer& page) {
  const std::string path = ui.ChooseFile();
  if (path.empty()) return false;
  return RunOpenFlowOnFile(mode, path, ui, parser, page) == OpenStatus::kOk;
}

OpenStatus RunOpenFlowOnFile(OpenMode mode, const std::string& path, UserInterface& ui, CXmlParser& parser,
                             PageBuffer& page) {
  std::string file_text;
  OpenStatus status = OpenStatus::kUnreadable;
  if (LeerArchivo(path, file_text)) {
    status = OpenDeclarationText(file_text, mode, parser, page);
  }
  if (status == OpenStatus::kOk) return status;
  const FlowMessage message = OpenFailureMessage(status, mode);
  if (message.warning) {
    ui.ShowWarning(message.caption, message.text);
  } else {
    ui.ShowMessage(message.caption, message.text);
  }
  return status;
}

}  // namespace vordex
