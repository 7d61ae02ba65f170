#pragma once
// The markup of the diagram documents (process maps, value stream maps and brainstorm
// diagrams): their diagram XML, with the colour attributes "Color" and "PatternColor"
// turned from Windows colour numbers into HTML notation ("#rrggbb"), transformed by the
// core library's stylesheet "IDT_FLOWDOC_XSL" into one HTML page of type ".html".
//
// The diagram XML comes from project files: it is parsed without entities, DTDs or network
// access, and the transform may neither read nor write files. Only a parsed copy is
// changed; the text in the document's storage stays as it is.

#include <string>

class CDataStorage;
class CDataStorages;

// The name of the storage in which every diagram document keeps its drawing.
inline constexpr char16_t kDiagramStorageName[] = u"diagram-xml";

// Adds an empty "diagram-xml" storage, as part of making the document: nothing is marked
// dirty.
void AddDiagramStorage(CDataStorages* storages);
// The "diagram-xml" storage among the storages; null when there is none.
CDataStorage* FindDiagramStorage(const CDataStorages* storages);

// The rewritten diagram XML transformed by the stylesheet (bytes and their count), as
// indented UTF-8. Empty when the XML does not parse, the stylesheet is missing or does not
// compile, or the transform gives no document.
std::string TransformDiagramXml(const char* diagramXml, const char* stylesheet, int stylesheetSize);

// The markup of a "diagram-xml" storage through the library's stylesheet; empty for a null
// storage and while the library carries no stylesheet.
std::string GetDiagramMarkup(const CDataStorage* data);
