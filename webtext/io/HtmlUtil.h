#pragma once
// Small page routines shared by the HTML views: where an element lies on the page and the
// state of one editing command. Positions are 0 while the page has no layout.

#include "platform/gfx/Types.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

// Adds the element's page position (its offsets and those of every offset parent) to *x and
// *y. An element whose offsets cannot be read adds nothing; the walk goes on to its parent.
void GetElementPositionOnBody(IHTMLElement* element, int* x, int* y);
// The page position, from 0.
void GetElementPosition(IHTMLElement* element, int* x, int* y);
// (x, y, x + offset width, y + offset height) of the page position.
void GetElementPosition(IHTMLElement* element, gfx::Rect* rect);

// *result becomes whether any `mask` bit (1 supported, 2 enabled, 4 latched, 8 ninched) is
// set in the state of the MSHTML command; left alone when the query fails. Answers 0.
int CheckHTMLEditCmndStatus(IDispatch* document, unsigned long command, unsigned int mask, bool* result);

// A text range over the element's text, made from its document's body; *range is left
// alone when the document or its body cannot be reached.
void CreateTxtRange(IHTMLElement* element, IHTMLTxtRange** range);

// Moves the caret into the element: flag 1 shows it, 2 scrolls it into view, 4 puts it at
// the start of the element's content (else at its end). Nothing when a step fails.
void MoveCaret(IHTMLElement* element, int flags);
