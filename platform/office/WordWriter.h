#pragma once
// The package of a Word document (.docx): the document part, its styles (Normal, Title,
// Subtitle, Heading 1 to 9) and its numbering (one multilevel decimal list for the
// headings), and the pictures as media parts.

#include "platform/office/Package.h"

namespace office {

class Document;

Package WordPackage(const Document& document);

}  // namespace office
