#pragma once
// The elements of the page a browser control shows, as the parts assistive technologies
// see (platform/vcl/Accessibility.h): text, links and clickable elements, form fields with
// their names, values and states (and the buttons painters draw over them, inside them),
// headings with their levels, and tables holding their rows and cells, in document order. The entries and the labels'
// names are found once for each change of the page (a change of its tree, an attribute or a text) and each part is
// answered from them; a part is keyed by its node, so that it stays itself while parts before it come and go.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Accessibility.h"

namespace html {
class Element;
struct LayoutRect;
}  // namespace html

namespace vcl {

class TCppWebBrowser;

// Where the element lies in the page's view (its bounding client rectangle, in the server
// window's client units); empty for none.
TRect ElementClientBox(IHTMLElement* element);

class TPageParts final : public IAccessibleParts, private html::MutationObserver {
 public:
  explicit TPageParts(TCppWebBrowser& browser);
  ~TPageParts();
  TPageParts(const TPageParts&) = delete;
  TPageParts& operator=(const TPageParts&) = delete;
  int PartCount() const override;
  TAccessibleInfo Part(int index) const override;
  TPartKey PartKey(int index) const override;
  int PartIndex(TPartKey key) const override;
  // A text field's text as the caret counts it; typed into and selected in as the user
  // types and selects (the page's handlers hear the keys).
  std::optional<TAccessibleText> PartText(int index) const override;
  bool EditPartText(int index, int start, int end, std::u16string_view text) override;
  bool SelectPartText(int index, int anchor, int caret) override;
  // A field's lines as its text wraps in the page, and its characters' boxes there.
  std::vector<int> PartLineStarts(int index) const override;
  std::optional<TRect> PartCharacterBox(int index, int offset) const override;
  // A table's rows hold its cells, a cell or a heading what lies in it.
  int ParentPart(int index) const override;
  int ChildPartCount(int parent) const override;
  int ChildPart(int parent, int n) const override;
  bool PartTableSize(int table, int& rows, int& columns) const override;
  int PartTableCell(int table, int row, int column) const override;
  bool CellOf(int index, int& row, int& column) const override;
  // Press clicks the element as a click of the user would; focus focuses it.
  bool DoPartAction(int index, TAccessibleAction action) override;
  // The entry of the page's active element.
  int FocusedPart() const override;
  // The box of the page's active element, found at once (a paint of the focus mark asks):
  // nothing while the page itself (its body) has the focus.
  std::optional<TRect> FocusedBounds() const override;

  // While a client listens, the page's changes (its script's, the user's) are followed for
  // the names of its controls (links, buttons, fields): `OnChanged` is called once after a
  // change, and RenamedParts then gives the controls whose names differ from those last
  // found (by this call, else when the page's parts were first found), its own as they are
  // now.
  std::function<void()> OnChanged;
  std::vector<int> RenamedParts();

 private:
  struct Entry {
    html::Element* element;  // text entries: the element that holds the text
    TPartKey key;            // the element, the text node of a text entry, a button's painter
    TAccessibleRole role;
    std::u16string text;
    int parent = -1;            // the entry of the heading, table, row or cell that holds it
    int level = 0;              // a heading's
    int row = -1, column = -1;  // a cell's, in its table
    // The painter whose button this entry is (a date field's calendar button), inside the
    // field that is its parent; not owned.
    IHTMLPainterButton* button = nullptr;
  };
  // A table's cells by place: row by row, the entry of the cell that covers each column.
  struct Grid {
    int rows = 0, columns = 0;
    std::vector<int> cells;
  };
  html::Element* Body() const;
  // The entries of the page as it stands, found again after a change.
  const std::vector<Entry>& Entries() const;
  void Rebuild() const;
  void OnMutation(const html::Mutation&) override;
  // The names of the controls of the page as it stands, by key.
  std::unordered_map<TPartKey, std::u16string> ControlNames() const;
  void Collect(html::Element& element, int parent, std::vector<Entry>& entries) const;
  void CollectTable(html::Element& table, int parent, std::vector<Entry>& entries) const;
  void CollectButtons(html::Element& field, int fieldEntry, std::vector<Entry>& entries) const;
  void DescribeButton(const Entry& entry, TAccessibleInfo& info) const;
  const Entry* EntryAt(int index) const;
  static std::optional<TAccessibleRole> FieldRole(const html::Element& element);
  void DescribeField(html::Element& element, int index, TAccessibleInfo& info) const;
  std::u16string FieldName(html::Element& element, int index) const;
  std::u16string ColumnHeader(html::Element& field) const;
  // An edit entry that takes typing (not disabled, read-only or a password).
  html::Element* TypedField(int index) const;
  static TRect BoxOf(html::Element& element);
  // The caret's bar at each position of a field's text, from 0 to its length (client units);
  // empty for a field the layout does not show or one too long to follow.
  std::vector<html::LayoutRect> CaretBars(int index) const;
  bool IsFocused(html::Element& element) const;
  html::Element* ActiveElement() const;

  TCppWebBrowser& m_browser;
  // What the entries were found from, and what was found.
  mutable html::Ref<html::Document> m_document;
  mutable bool m_stale = true;
  mutable size_t m_behaviorChanges = 0;  // the document's, when the entries were found
  // The painters with buttons by their elements, while the entries are found.
  mutable std::unordered_map<const html::Element*, std::vector<IHTMLPainterButton*>> m_buttons;
  mutable std::vector<Entry> m_entries;
  mutable std::unordered_map<TPartKey, int> m_indexOf;
  mutable std::unordered_map<std::u16string, std::u16string> m_labels;  // a LABEL's "for" to its text
  mutable std::vector<std::vector<int>> m_children;                     // the entries each entry holds
  mutable std::vector<int> m_top;                                       // the entries nothing holds
  mutable std::unordered_map<int, Grid> m_grids;                        // by the table's entry
  // The names of the controls as a client last heard of them, and whether they were found
  // for this document; whether OnChanged was called and RenamedParts not since.
  mutable std::unordered_map<TPartKey, std::u16string> m_names;
  mutable bool m_namesFound = false;
  bool m_changeTold = false;
};

}  // namespace vcl
