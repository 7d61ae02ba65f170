/*
 * Pauses the undo manager of a page's document on construction and resumes it on destruction, so
 * the pause lasts as long as the object's scope.
 */
#include "webtext/dom/HistoryPause.h"

#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace webtext {

HistoryPause::HistoryPause(html::Document& document) : undo_(&html::EditingOf(document).Undo()) { undo_->Pause(); }

HistoryPause::HistoryPause(IHTMLDocument2* document) {
  html::Node* node = document ? html::NodeFromInterface(document) : nullptr;
  // The pointer stays null here, and the destructor then resumes nothing.
  if (!node) return;
  undo_ = &html::EditingOf(node->OwnerDocument()).Undo();
  undo_->Pause();
}

HistoryPause::~HistoryPause() {
  if (undo_) undo_->Resume();
}

}  // namespace webtext
