/*
 * Turns the program's arguments into one CommandLine: an action, an optional declaration file and,
 * for --pdf, an output path. Arguments are scanned once from left to right. Options set the
 * action, and the others are gathered as file names and checked once the scan ends. Any fault
 * stops the scan and yields kError with a Spanish message for standard error.
 */
#include "app/command_line.h"

namespace vordex {
namespace {

// Any error result carries only the action and its text; file and output stay empty.
CommandLine Error(std::string text) {
  CommandLine result;
  result.action = CommandLine::Action::kError;
  result.error = std::move(text);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  std::vector<std::string> files;
  bool options_ended = false;
  bool action_given = false;
  // At most one of --modificar and --pdf may appear: a second action option makes set_action
  // return false, and the caller turns that into an error.
  auto set_action = [&](CommandLine::Action action) {
    if (action_given) return false;
    action_given = true;
    result.action = action;
    return true;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--", and for an empty argument, one that lacks a leading '-' or a lone "-", the
    // argument is counted as a file name.
    if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
      files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help" || argument == "-h") {
      // Help and version win over everything else.
      return CommandLine{CommandLine::Action::kHelp, {}, {}, {}};
    } else if (argument == "--version") {
      return CommandLine{CommandLine::Action::kVersion, {}, {}, {}};
    } else if (argument == "--modificar") {
      if (!set_action(CommandLine::Action::kModificar)) return Error("--modificar no puede combinarse con --pdf.");
    } else if (argument == "--pdf") {
      if (!set_action(CommandLine::Action::kPdf)) return Error("--pdf no puede combinarse con --modificar.");
      // --pdf takes the next argument as its output whatever it looks like. For example, {"--pdf",
      // "out.pdf", "a.xml"} gives kPdf, output "out.pdf" and file "a.xml".
      if (i + 1 >= arguments.size()) return Error("Falta el archivo PDF de --pdf.");
      result.output = arguments[++i];
      if (result.output.empty()) return Error("Falta el archivo PDF de --pdf.");
    } else {
      return Error("Opci\xC3\xB3n desconocida: " + argument);
    }
  }
  // With no file and no action the result stays kStart, the blank form.
  if (files.size() > 1) return Error("Se indic\xC3\xB3 m\xC3\xA1s de un archivo.");
  if (files.size() == 1) {
    if (files[0].empty()) return Error("El nombre del archivo est\xC3\xA1 vac\xC3\xADo.");
    result.file = files[0];
    // A lone file with no option means consultation; --modificar or --pdf keep their own action.
    if (!action_given) result.action = CommandLine::Action::kConsultar;
  } else if (action_given) {
    return Error("Falta el archivo de la declaraci\xC3\xB3n.");
  }
  return result;
}

std::string UsageText(const std::string& program) {
  return "Uso: " + program +
         " [ARCHIVO]\n"
         "       " + program + " --modificar ARCHIVO\n"
         "       " + program + " --pdf SALIDA.pdf ARCHIVO\n"
         "\n"
         "Formulario ZEP-7021: declaraci\xC3\xB3n jurada y recibo de pago.\n"
         "\n"
         "  ARCHIVO               abre la declaraci\xC3\xB3n para consultarla\n"
         "  --modificar ARCHIVO   abre la declaraci\xC3\xB3n para modificarla\n"
         "  --pdf SALIDA ARCHIVO  escribe la consulta de la declaraci\xC3\xB3n como PDF\n"
         "  --help                muestra esta ayuda\n"
         "  --version             muestra la versi\xC3\xB3n\n";
}

std::string VersionText() { return "Vordex7021 1.0\n"; }

}  // namespace vordex
