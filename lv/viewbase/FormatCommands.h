#pragma once
// The shared formatting commands of the main window (style box, font, size, bold and the
// other toolbar commands) as one attribute each of a style: what a diagram view writes
// into the style it read from an item before it applies the style again.

class CStyle;

// The router's command ids of the formatting commands.
enum EFormatCommand : int {
  fcQuickStyle = 125,
  fcFontName = 126,
  fcFontSize = 127,
  fcBold = 128,
  fcItalic = 129,
  fcUnderline = 130,
  fcAlignLeft = 131,
  fcAlignRight = 132,
  fcAlignCentre = 133,
  fcNumberedList = 137,
  fcBulletedList = 138,
  fcFontColour = 139,
  fcLineColour = 140,
  fcFillColour = 141,
  fcFormatPainter = 142,
};

// 125 to 133 and 137 to 141.
bool IsFormatCommand(int command);

// Whether turning numbering on also aligns the text to the left.
enum class ENumberingAlign { kKeep, kLeft };

// Sets the command's attribute: font name, size and colours from the router's values of
// the command, bold, italic and underline turned to the opposite of the style's, the
// alignment, and numbering or bullets switched (off when the style already has them).
// The style box (`cmd::kQuickFormat`) and any other id change nothing.
void SetFormatAttribute(CStyle& style, int command, ENumberingAlign align);
