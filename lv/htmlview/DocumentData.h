#pragma once
// The document's data under a "zid" key, as the export's data source answers it (text
// storages as UTF-8, binary storages and pictures as their bytes), for code that works
// with the other data-source interface of the page conversions. With a null buffer: the
// size; 0 for a key that is unknown.

class CDocument;

int GetDocumentData(CDocument* document, const char16_t* key, void* buffer, int size);
