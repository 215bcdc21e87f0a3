#pragma once

#include "declaration/xml_parser.h"
#include "pages/page_buffer.h"

namespace vordex {

// Write the read-only consultation page / the editable modification page of the
// parsed declaration into `page`. False when a required element or box is
// missing; the buffer then holds an incomplete page that must not be shown.
bool GeneraPaginaConsulta(const CXmlElementList& list, PageBuffer& page);
bool GeneraPaginaModificacion(const CXmlElementList& list, PageBuffer& page);

}  // namespace vordex
