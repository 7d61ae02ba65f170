#pragma once
// A document's colours in every colour scheme of the desktop.
//
// A drawing names system colours for what has no colour of its own: clWindow for its page
// and the default fills, clWindowText for the default ink, clBtnFace and the like where a
// shape asks for them; a stored drawing keeps those names. Resolved through the desktop's
// palette they would turn a page dark grey under a dark scheme while the document's own
// black lines and letters stay black. While a TDocumentColors lives, ColorToRGB and
// GetSysColor answer the standard light palette for every system colour instead, so a
// document is drawn white with dark ink whatever the scheme: on screen, to a printer and
// into pictures alike. The controls around it (rulers, tool bars, panes) are not drawn
// inside one and keep following the desktop.
//
// Scopes nest. Each thread has its own (drawing happens on the user-interface thread).

namespace vcl {

class TDocumentColors {
 public:
  TDocumentColors();
  ~TDocumentColors();
  TDocumentColors(const TDocumentColors&) = delete;
  TDocumentColors& operator=(const TDocumentColors&) = delete;

  // Whether a document is being drawn on this thread.
  static bool Active();
};

}  // namespace vcl
