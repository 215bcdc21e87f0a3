// Any bytes into the XML reader, then both page generators on what it found.
#include <cstddef>
#include <cstdint>

#include "declaration/xml_parser.h"
#include "pages/page_generators.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vordex::CXmlParser parser;
  parser.SetTrace(nullptr);
  parser.Parse(reinterpret_cast<const char*>(data), static_cast<long>(size));
  vordex::PageBuffer page;
  vordex::GeneraPaginaConsulta(*parser.GetList(), page);
  vordex::GeneraPaginaModificacion(*parser.GetList(), page);
  return 0;
}
