#pragma once

#include <cstddef>

#include "flows/declaration_output.h"
#include "flows/user_interface.h"

namespace vordex {

// Capacity of the page copy's path, terminator excluded.
constexpr std::size_t kPageCopyPathCapacity = 499;

// Writes the page HTML of the last generated declaration to its file path plus
// ".htm", wrapped in a head with an inline style sheet and a tail, so that any
// browser shows it on its own; then confirms. True when written.
bool GuardarCopia(const LastDeclaration& last, UserInterface& ui);

}  // namespace vordex
