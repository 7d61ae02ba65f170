#pragma once
// The command states of the value stream map view as data: the selection is read once
// into a facts record, and every state follows from the facts alone, so that the rules
// are one table a test can walk.

#include <cstdint>

class TFlowChart;

// What the states follow, read from the diagram control once per update.
struct TVsmSelectionFacts {
  int selected = 0;              // the selected items
  int nodes = 0;                 // the selected nodes
  bool editing = false;          // a text is being edited in place
  bool editorText = false;       // the in-place editor has selected text
  bool shape = false;            // a shape is selected
  bool fixedTextShape = false;   // a selected shape's kind keeps its text upright
  bool group = false;            // a group is selected
  bool connector = false;        // a connector is selected
  bool canGroup = false;         // the control can group the selection
  bool firstTextLocked = false;  // the first selected item is a shape whose text is not editable
  bool linkTarget = false;       // one node is selected and it has an activity
  bool linkInUse = false;        // that activity's hyperlink is in use
};

TVsmSelectionFacts ReadSelectionFacts(TFlowChart& chart);

// The enabled (or visible) states of the menu and pop-up items that follow the selection.
struct TVsmMenuStates {
  bool editText = false;
  bool align = false;        // the six Align items and Make Same Size Width, Height, Both
  bool spaceEvenly = false;  // the four Space Evenly items
  bool fitToText = false;    // Fit To Text Height and Both
  bool group = false;
  bool ungroup = false;
  bool rotate = false;  // every item of the Rotate submenu but Rotate Text
  bool rotateText = false;
  bool changeShape = false;
  bool positionLabel = false;  // the Position Label submenu is visible
  bool formatItems = false;    // Format Text, Lines and Fill
  bool quickFormat = false;
  bool hyperlink = false;       // Hyperlink, and Open and Delete Hyperlink while enabled
  bool hyperlinkInUse = false;  // Open and Delete Hyperlink are visible
};

TVsmMenuStates MenuStatesFor(const TVsmSelectionFacts& facts);
