/*
 * Saves a self-contained HTML copy of the last generated declaration page next to its declaration
 * file. GuardarCopia refuses when nothing was generated in this run. Otherwise it appends ".htm"
 * to the stored path, checks the length, and hands the fixed head, the kept page HTML and the
 * fixed tail to ReplaceFile as one file. Each call shows exactly one message: the refusal, the
 * failure notice or the confirmation naming the file.
 */
#include "flows/page_copy.h"

#include <string>

#include "declaration/windows1252.h"

namespace vordex {
namespace {

constexpr char kHead[] =
    "<html>\n"
    "<STYLE> TD.fondo{BACKGROUND-COLOR: #a3c9ff} P{FONT-FAMILY: Verdana;FONT-SIZE: 10px;TEXT-ALIGN: center}"
    " TD.izq{ TEXT-ALIGN: left} TD.der{ TEXT-ALIGN: right} TD.fondoder{ BACKGROUND-COLOR: #a3c9ff;TEXT-ALIGN: right} "
    " P.izq{ FONT-FAMILY: Verdana; FONT-SIZE: 10px; TEXT-ALIGN: left } TD.particular{ FONT-FAMILY: Verdana } "
    " TD{BACKGROUND-COLOR: #ffffdc; FONT-FAMILY: Verdana; FONT-SIZE: 8pt; TEXT-ALIGN: center }"
    " TABLE{ FONT-FAMILY: Verdana; WIDTH: 100% } INPUT.lectura{ BACKGROUND-COLOR: #ffffdc; TEXT-ALIGN: right}"
    " INPUT.resaltado{BACKGROUND-COLOR: #ffffdc; FONT-FAMILY: Verdana; FONT-SIZE: 13pt; TEXT-ALIGN: right} "
    "INPUT.der{ TEXT-ALIGN: right} "
    " BODY { FONT-FAMILY: Verdana} TD.fondoizq{ BACKGROUND-COLOR: #a3c9ff; TEXT-ALIGN: left }"
    " DIV { FONT-FAMILY: Verdana; FONT-SIZE: 8pt} </STYLE>"
    "<head>\n"
    "<title>Formulario ZEP-No. 7021</title>\n"
    "</head>\n"
    "<body>\n";
// Fails the build whenever the head's byte count changes.
static_assert(sizeof(kHead) - 1 == 852);

// Drops the terminating zero so that it is not written into the copy.
constexpr std::string_view kHeadText(kHead, sizeof(kHead) - 1);
constexpr std::string_view kTail = "</body>\n</html>\n";
constexpr const char* kCaption = "Formulario 7021";

std::string Confirmation(const std::string& file_name) {
  // The path is converted because message texts are single-byte Windows-1252.
  return "Sr. Contribuyente:\nSe ha guardado una copia de la informacion que proporciono en el formulario que Ud. "
         "acaba de llenar, \nha sido guardado en formato htm, con el nombre " +
         Utf8ToWindows1252(file_name) +
         " puede visualizarlo por medio de un browser. Ahora puede salir del formulario por medio del menu "
         "\"Archivo\" la opcion \"Salir\".";
}

}  // namespace

bool GuardarCopia(const LastDeclaration& last, UserInterface& ui) {
  if (last.html.empty()) {
    ui.ShowMessage(kCaption,
                   "Error:\n No puede salvarse la informaci\xF3n, antes debe de generarse presionando \n el boton "
                   "Generar del Formulario");
    return false;
  }
  const std::string file_name = last.archivo + ".htm";
  // This is checked before anything is written: a stored path of 496 characters gives 500 with the
  // extension, which is above 499, and gets the same notice as a failed write.
  if (file_name.size() > kPageCopyPathCapacity ||
      ReplaceFile(file_name, {kHeadText, last.html, kTail}) != ReplaceResult::kReplaced) {
    ui.ShowMessage(kCaption, "Error:\nNo pudo guardarse la copia del formulario.");
    return false;
  }
  ui.ShowMessage(kCaption, Confirmation(file_name));
  return true;
}

}  // namespace vordex
