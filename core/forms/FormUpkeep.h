#pragma once
// Upkeep of a stored form that the form view runs to keep it in step with the project:
// picture storages the page no longer shows, and whether a change of the custom data
// definitions touches the form.

#include <libxml/tree.h>

#include <vector>

class CCustomDefUpdateDetails;
class CDataStorage;
class CFormDocument;

// Takes out of the form document the picture storages (named "{<guid>}" or
// "pasted_image...") that neither its data XML mentions by name nor its stylesheet (where
// the braces of the form's text stand as their marker texts). They are walked from the last
// to the first and appended to `removed` in that order, for the caller to keep (a picture
// may return to the page) and to destroy; a locked storage collection keeps them.
void RemoveUnusedImages(CFormDocument* form, std::vector<CDataStorage*>& removed);

// Whether a change of the definitions touches the form's bindings: the data-source paths
// of its fields (top-level and in data tables) and the item types of its tables' row and
// column bindings. A category whose type changes touches the form when the form binds its
// old or new type (a display-name change: its name); a field change when its path is
// bound, and a field rename also when the field's old path is. All comparisons are exact.
// False for a null document or list.
bool DoesDefinitionChangeAffectForm(_xmlDoc* dataXml, CCustomDefUpdateDetails* changes);
