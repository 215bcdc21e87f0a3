/*
 * Maps the embedded resource ids 131 to 136 to the content types sent with them; other ids get
 * nullptr.
 */
#include "resources/embedded_resources.h"

namespace vordex {

const char* EmbeddedResourceType(int id) {
  switch (id) {
    case 131:
      return "text/html; charset=windows-1252";
    case 132:
      return "text/css; charset=windows-1252";
    case 133:
    case 134:
    case 135:
    case 136:
      return "text/javascript; charset=windows-1252";
    default:
      return nullptr;
  }
}

}  // namespace vordex
