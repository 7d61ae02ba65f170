/*
 * Applies one formatting command to a style. SetFormatAttribute picks the attribute by command id,
 * takes font name, size and colours from the text or value the event handler holds for that id,
 * and flips bold, italic and underline against what the style has now.
 */
#include "lv/viewbase/FormatCommands.h"

#include "core/document/Style.h"
#include "lv/viewbase/EventHandler.h"

namespace {

void ToggleNumbering(CStyle& style, CStyle::CNumbering wanted, ENumberingAlign align) {
  // A second use of the same list command removes the numbering and leaves the alignment alone;
  // going from bullets to numbers replaces one by the other.
  if (style.GetNumbering() == wanted) return style.SetNumbering(CStyle::numNone);
  if (align == ENumberingAlign::kLeft) style.SetTextAlign(CStyle::txaLeft);
  style.SetNumbering(wanted);
}

COLORREF ColourOf(int command) { return static_cast<COLORREF>(CEventHandler::Instance().GetValue(command)); }

}  // namespace

bool IsFormatCommand(int command) {
  return (command >= fcQuickStyle && command <= fcAlignCentre) ||
         (command >= fcNumberedList && command <= fcFillColour);
}

void SetFormatAttribute(CStyle& style, int command, ENumberingAlign align) {
  const CEventHandler& router = CEventHandler::Instance();
  switch (command) {
    case fcFontName: return style.SetFontName(router.GetText(fcFontName).c_str());
    case fcFontSize: return style.SetFontSize(router.GetValue(fcFontSize));
    case fcBold: return style.SetBold(!style.GetBold());
    case fcItalic: return style.SetItalic(!style.GetItalic());
    case fcUnderline: return style.SetUnderline(!style.GetUnderline());
    case fcAlignLeft: return style.SetTextAlign(CStyle::txaLeft);
    case fcAlignRight: return style.SetTextAlign(CStyle::txaRight);
    case fcAlignCentre: return style.SetTextAlign(CStyle::txaCenter);
    case fcNumberedList: return ToggleNumbering(style, CStyle::numNumbers, align);
    case fcBulletedList: return ToggleNumbering(style, CStyle::numBullets, align);
    case fcFontColour: return style.SetColor(ColourOf(fcFontColour));
    case fcLineColour: return style.SetBorderColor(ColourOf(fcLineColour));
    case fcFillColour: return style.SetBackgroundColor(ColourOf(fcFillColour));
    // fcQuickStyle satisfies IsFormatCommand but has no case, so it ends here with the style
    // unchanged.
    default: return;
  }
}
