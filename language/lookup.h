// The lookup of a text in one catalogue, and the catalogue of the selected
// language (null while Finnish is selected), which the lookup and the
// selection share. Only this folder includes it.
#pragma once

#include <string_view>

#include "language/catalogue_table.h"
#include "language/message.h"

namespace language {

const Catalogue* selectedCatalogue();

// The text's translation in `catalogue`, or its source when the catalogue is
// null or lacks it.
std::string_view lookUp(const Catalogue* catalogue, const InContext& text);

}  // namespace language
