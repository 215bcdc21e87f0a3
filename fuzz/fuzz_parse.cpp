// Any bytes into the XML reader, then the lookups the opening flow and the
// page generators make.
#include <cstddef>
#include <cstdint>

#include "declaration/declaration_format.h"
#include "declaration/xml_parser.h"

// The parser's result list comes from bytes of any kind, so each lookup below must cope with
// whatever elements the parse produced, including none.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vordex::CXmlParser parser;
  parser.SetTrace(nullptr);
  parser.Parse(reinterpret_cast<const char*>(data), static_cast<long>(size));
  const vordex::CXmlElementList& list = *parser.GetList();

  vordex::CheckFormCode(list);
  for (const char* name : {"FORMULARIO", "NIT", "NOMBRE", "PERIODO_DESDE"}) list.FindByName(name);
  for (int annex = 1; annex <= vordex::kAnnexCount; ++annex) vordex::CountAnnexRows(list, annex);
  // Box codes are built for indexes 1 to 110, and each is looked up whether or not it is present.
  for (int index = 1; index <= 110; ++index) vordex::FindBox(list, vordex::BoxCode(index));
  // Every element found is looked up again by its own name and attribute pair, so the lookups also
  // hit existing entries, not only misses.
  for (const vordex::XmlElement* e = list.Head(); e != nullptr; e = e->Next()) {
    list.FindByName(e->GetName());
    list.FindByAttribute(e->GetAttributeName(), e->GetAttributeValue());
  }
  return 0;
}
