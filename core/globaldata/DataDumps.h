#pragma once
// Diagnostic dumps of a project's global data as XML texts (UTF-8) for inspection: the
// custom data items with the user-defined types (DumpCGD), every item type of the data
// store (DumpCatalogItems) and the list values of every list property
// (DumpGDListFields). Each reaches the store through the data document, changes nothing
// and returns an empty string without a document or store.

#include <string>

class CDataDocument;

std::string DumpCGD(CDataDocument* document);
std::string DumpCatalogItems(CDataDocument* document);
std::string DumpGDListFields(CDataDocument* document);
