#pragma once
// Table editing of the metric XML, for the metrics view: rows are the measurements of the
// selected metric (insertion and deletion count its dynamic ones from 1), columns its
// variables from 1, with column 0 the row label (a dynamic row's date). The text forms
// parse the text, edit it and write the whole document back (also when nothing changed);
// a text that does not parse is left as it is.
//
// A position below 1 or beyond the end changes nothing and gives an empty id. The last
// dynamic measurement, the last variable and the last item of a measurement are never
// removed.

#include <string>
#include <vector>

struct _xmlDoc;

// Copies dynamic row `row` (from 1) in front of or behind itself, with a new id, an empty
// date and empty values; returns the document as text.
std::string AddRowToXMLData(_xmlDoc* doc, int row, bool before);
void AddRowToXMLData(std::string& xml, int row, bool before);
// Copies variable `column` as "New Variable" with a new id, in front of or behind it, and
// gives every measurement of the selected metric an empty item for it at the same place.
// Returns the new variable's id.
std::string AddMetricColumnToXMLDoc(_xmlDoc* doc, int column, bool before);
std::string AddColumnToXMLData(std::string& xml, int column, bool before);
void DeleteRowFromXMLData(std::string& xml, int row);
// Removes variable `column` and the item at that position of every measurement; returns
// the removed variable's id.
std::string DeleteMetricColumnFromXMLDoc(_xmlDoc* doc, int column);
std::string DeleteColumnFromXMLData(std::string& xml, int column);

// The measurements of the selected metric; 0 for a text that does not parse.
int GetNumberOfRows(const char16_t* tableId, const std::string& xml);
// The items of the selected metric's first static measurement; 0 without one.
int GetNumberOfColumns(const char16_t* tableId, const std::string& xml);

// Pastes a block of cells at dynamic row `row` (from 1) and table column `column` (0 or
// less: the date column), adding the rows and variables the block needs. The first row's
// length is the block's width; a missing cell of a shorter row pastes the empty text. The
// texts are stored as pasted; then the whole document is validated. False, with the
// message, when a pasted date or value does not stand.
bool PopulateMetricTable(std::string& xml, const char16_t* tableId, int row, int column, const char16_t* field,
                         const std::vector<std::vector<std::u16string>>& cells, std::u16string& message);
// Checks the dates (in the user's locale) and values (plain decimal numbers) of every
// dynamic measurement of every metric; the first that fails is emptied and named in the
// message. A text that does not parse counts as valid.
bool ValidateMetricXMLData(std::string& xml, std::u16string& message);
