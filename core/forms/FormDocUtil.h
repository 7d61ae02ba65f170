#pragma once
// Form-XHTML utilities of the data tables: new control ids, the place of an element of a
// form's XHTML in its data table (table, section, repeating row, repeating column), and the
// check whether an HTML text can serve as a form.
//
// In the XHTML a data table is an element whose "datatable" attribute (any prefix) is
// "table"; its sections are "tbody" elements whose "datatable" is "header", "body" or
// "footer"; a repeating row is a "tr" with a non-empty "repeatrowindex", a repeating-column
// cell a "td" with a non-empty "repeatcolindex". Each context function looks at the element
// and then at its ancestors, nearest first.

#include <libxml/tree.h>

#include <string>

// A new control id: a version-4 GUID without braces (36 upper-case characters).
std::u16string CreateNewControlID();

bool IsNodeInDataTable(_xmlNode* node);
bool IsNodeInRepeatRow(_xmlNode* node);
bool IsNodeInRepeatCol(_xmlNode* node);
// The "id" of the nearest data table at or above the node; empty when there is none.
std::string GetNodeDataTableId(_xmlNode* node);
// "Header", "Body" or "Footer" for the nearest marked section at or above the node (a
// "tbody" with another value is passed over); empty when there is none.
std::string GetNodeDataTableSection(_xmlNode* node);

// True when the HTML repairs into XHTML whose no-data XML and stylesheet are not empty and
// whose stylesheet, run over the no-data XML, gives a page.
bool ValidateHTML(const char* html);
