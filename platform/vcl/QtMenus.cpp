// The menu widgets, made from the item tree each time a menu opens. Every QAction stands
// for one shown item; its shortcut is written into its text and never registered with Qt,
// because the key pipeline owns shortcuts.
#include <QAction>
#include <QMenu>

#include "platform/vcl/Menus.h"

namespace vcl::peer {

namespace {

QString ToQt(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Fills `menu` with the shown items of `item`; submenus fill themselves as they open, after
// their item's OnPopup.
void FillMenu(QMenu& menu, TMenuItem& item, TMenuItem*& chosen) {
  menu.clear();
  for (TMenuItem* sub : item.ShownItems()) {
    if (sub->IsSeparator()) {
      menu.addSeparator();
      continue;
    }
    QString text = ToQt(sub->Caption());
    if (std::u16string keys = ShortCutToText(sub->ShortCut()); !keys.empty()) text += u'\t' + ToQt(keys);
    if (sub->Count() > 0 || sub->LinkSubitems()) {
      QMenu* child = menu.addMenu(text);
      child->setEnabled(sub->Enabled());
      QObject::connect(child, &QMenu::aboutToShow, child, [child, sub, &chosen] {
        sub->DoPopup();
        FillMenu(*child, *sub, chosen);
      });
      continue;
    }
    QAction* action = menu.addAction(text);
    action->setEnabled(sub->Enabled());
    action->setCheckable(sub->Checked() || sub->AutoCheck());
    action->setChecked(sub->Checked());
    action->setObjectName(ToQt(sub->Name()));
    QObject::connect(action, &QAction::triggered, action, [sub, &chosen] { chosen = sub; });
    // The highlighted item's long hint goes to the application (a status bar shows it).
    QObject::connect(action, &QAction::hovered, action, [sub] { Application->SetHint(GetLongHint(sub->Hint())); });
  }
}

}  // namespace

TMenuItem* RunPopupMenu(TPopupMenu& popup, TPoint screenPixels) {
  TMenuItem* chosen = nullptr;
  QMenu menu;
  menu.setObjectName(ToQt(popup.Name()));
  FillMenu(menu, *popup.Items(), chosen);
  menu.exec(QPoint(screenPixels.X, screenPixels.Y));
  Application->SetHint(u"");
  return chosen;
}

}  // namespace vcl::peer
