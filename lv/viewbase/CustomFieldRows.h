#pragma once
// Page work the data panes share: the table rows of user-defined fields, and the folding
// of a pane page's collapsible sections.
//
// Field names, categories, captions and list texts come from project and definition files:
// every one is escaped for the place it lands in (an attribute value, element text, or a
// script string inside an attribute), so that no file text can add markup or script to a
// trusted pane page. Field ids of the system's own files ([a-z0-9_]) come out unchanged.

#include <string>

#include "lv/viewbase/TaskPaneSupport.h"

class CCatalogItem;
struct IDispatch;
struct IHTMLElement;

// The text as the body of a single-quoted script string: backslash and quote escaped, and
// markup, quotes, ampersands, controls and line separators as \uXXXX.
std::u16string ScriptStringText(const std::u16string& text);

// Appends the row of the property's field (a caption that calls the page's "editData",
// then the control of its control type) to `out`; nothing for another control type.
// `extra` is attribute text the pane adds to the control, written as given.
void WriteCustomFieldRow(const std::u16string& property, CCatalogItem& catalog, std::u16string& out,
                         const std::u16string& extra);

// Folds the section "<base>_section" of the loaded page again when the stored state is
// not "block", and shows the plus icon at "<base>_toggle".
void RestoreSectionState(IDispatch* document, const std::u16string& state, const std::u16string& base);

// The key under which a pane's section state is stored.
std::u16string PaneSectionKey(const std::u16string& pane, const std::u16string& section);
