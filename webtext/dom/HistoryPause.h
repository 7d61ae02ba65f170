#pragma once
// Keeping what a host writes into a page out of the page's editing history.

struct IHTMLDocument2;

namespace html {
class Document;
class UndoManager;
}  // namespace html

namespace webtext {

// For its length the page's changes are not kept as edits: markup the host writes from a
// model of its own (a chart, the wiring of its fields), whose undo is the host's. Pauses
// nest; nothing is paused for a document that is not a page.
class HistoryPause {
 public:
  explicit HistoryPause(html::Document& document);
  explicit HistoryPause(IHTMLDocument2* document);
  ~HistoryPause();
  HistoryPause(const HistoryPause&) = delete;
  HistoryPause& operator=(const HistoryPause&) = delete;

 private:
  html::UndoManager* undo_ = nullptr;
};

}  // namespace webtext
