/*
 * Turns a declaration hand-over into a sealed file at <directory>/<NIT>/7021/ZEP-<form number> and
 * tells the user how it went. It checks the NIT and form number, asks for a destination directory,
 * builds and checks the path, then seals the XML. Next it creates the missing directories, records
 * the path and page copy in `last`, and replaces the file. Each failure shows its own message and
 * returns its own OutputStatus.
 */
#include "flows/declaration_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "declaration/windows1252.h"
#include "seal/declaration_seal.h"

namespace vordex {
namespace {

constexpr const char* kCaption = "Formulario ZEP-7021";
constexpr const char* kDirectoryCaption = "Vordex7021";
constexpr std::string_view kFormDirectory = "/7021";

constexpr std::string_view kConfirmationStart =
    "Sr. Contribuyente:\nDel formulario que Ud. acaba de llenar, ha sido generado el archivo con los datos a "
    "presentar en su declaracion y este ha sido guardado con el siguiente nombre ";
constexpr std::string_view kConfirmationEnd =
    ". Ahora Ud. puede presentarlo a trav\xE9s de Internet, o bien llevarlo en un diskette a una ventanilla o "
    "kiosko de autoservicio de su banco m\xE1s cercano. Ahora puede salirse del formulario, crear uno nuevo o "
    "bien imprimir el actual, estas opciones se encuentra en el menu \"Archivo\" o bien en el toolbar.";
// The confirmation message holds at most 999 characters; a file path within its
// capacity always fits.
static_assert(kConfirmationStart.size() + kFilePathCapacity + kConfirmationEnd.size() <= 999);

// Plain ASCII ranges keep the test independent of the locale, unlike std::isalnum.
bool IsAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A NIT or form number names a directory or file; anything but letters and
// digits ("/", "..") could lead outside the chosen directory.
bool IsSafeName(std::string_view name, std::size_t capacity) {
  // An empty name fails; "ab/1" fails at "/", and ".." fails at its first dot.
  return !name.empty() && name.size() <= capacity && std::all_of(name.begin(), name.end(), IsAsciiAlphanumeric);
}

// F_OK asks only whether the path exists: a file and a directory both count, and permissions are
// not checked.
bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Failures surface when the file is created inside the directory.
void MakeDirectoryIfMissing(const std::string& path) {
  if (!Exists(path)) ::mkdir(path.c_str(), 0777);
}

}  // namespace

// Every return before the write leaves `last` unchanged.
OutputStatus GeneraArchivo(const DeclarationHandOver& hand_over, UserInterface& ui, LastDeclaration& last) {
  if (!IsSafeName(hand_over.nit, kNitCapacity) || !IsSafeName(hand_over.numformulario, kFilePathCapacity)) {
    ui.ShowMessage(kCaption,
         "Error:\nNo pudo generarse el archivo de la declaraci\xF3n: el NIT o el n\xFAmero de formulario no es "
         "v\xE1lido, solo puede contener letras y d\xEDgitos.");
    return OutputStatus::kInvalidName;
  }
  const std::string nit(hand_over.nit);

  const std::string default_directory = ui.DefaultDirectory();
  std::string directory = default_directory;
  if (!ui.AskDestinationDirectory(directory)) return OutputStatus::kCancelled;

  // The untouched default names the home directory with its separator already
  // in place; any other text must exist.
  std::string nit_directory;
  // Only the text is compared, so retyping the default counts as the default. Example: default
  // "/home/u/" and NIT "123" give "/home/u/123"; a chosen "/data" gives "/data/123".
  if (directory == default_directory) {
    nit_directory = directory + nit;
  } else if (Exists(directory)) {
    nit_directory = directory + "/" + nit;
  } else {
    ui.ShowMessage(kDirectoryCaption,
         "Error:\nEl Directorio Especificado no existe, \nCorrija ingresando un directorio existente");
    return OutputStatus::kNoDirectory;
  }
  const std::string form_directory = nit_directory + std::string(kFormDirectory);
  const std::string path = form_directory + "/ZEP-" + std::string(hand_over.numformulario);
  // For "/data", NIT "123" and form "45", the path is "/data/123/7021/ZEP-45". Keeping it within
  // kFilePathCapacity is what the static_assert relies on for the confirmation text.
  if (path.size() > kFilePathCapacity) {
    ui.ShowMessage(kCaption,
         "Error:\nNo pudo generarse el archivo de la declaraci\xF3n: la ruta del archivo pasa de 499 caracteres. "
         "Elija un directorio con una ruta m\xE1s corta.");
    return OutputStatus::kPathTooLong;
  }

  std::string sealed;
  // An empty sealed text counts as a failure even when SealDeclaration returns 0.
  if (SealDeclaration(hand_over.xml, sealed) != 0 || sealed.empty()) {
    ui.ShowMessage(kCaption, "Error:\nNo pudo generarse el archivo de la declaraci\xF3n.");
    return OutputStatus::kNotSealed;
  }
  // The NIT directory must come first: the form directory lies inside it, and mkdir creates no
  // parents.
  MakeDirectoryIfMissing(nit_directory);
  MakeDirectoryIfMissing(form_directory);

  // The page copy is armed before the write, whatever its outcome.
  last.archivo = path;
  last.html.assign(hand_over.html);

  // The sealed text is written as the file's only piece.
  switch (ReplaceFile(path, {sealed})) {
    case ReplaceResult::kCreateFailed:
      ui.ShowMessage(kCaption, "Error:\nNo pudo crearse el archivo de la declaraci\xF3n.");
      return OutputStatus::kCreateFailed;
    case ReplaceResult::kWriteFailed:
      ui.ShowMessage(kCaption,
           "Error:\nNo pudo escribirse el archivo con los datos de su declaracion, verifique que tenga permisos "
           "de escritura.");
      return OutputStatus::kWriteFailed;
    case ReplaceResult::kReplaced:
      break;
  }
  ui.ShowMessage(kCaption,
                 std::string(kConfirmationStart) + Utf8ToWindows1252(path) + std::string(kConfirmationEnd));
  return OutputStatus::kWritten;
}

}  // namespace vordex
