// The menu widgets, made from the item tree each time a menu opens. Every QAction stands
// for one shown item; its shortcut is written into its text and never registered with Qt,
// because the key pipeline owns shortcuts.
#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <optional>

#include "platform/gfx/QtCanvas.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PeerApi.h"

namespace vcl::peer {

namespace {

QString ToQt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// The cells of a colour or tool palette as a grid of buttons in the menu; a click picks the
// cell, chooses the palette and closes the whole menu.
void AddPalette(QMenu& menu, TMenuItem& palette, TMenuItem*& chosen, QMenu& root) {
  auto* action = new QWidgetAction(&menu);
  auto* grid = new QWidget;
  grid->setObjectName(ToQt(palette.Name()));
  auto* layout = new QGridLayout(grid);
  layout->setSpacing(1);
  layout->setContentsMargins(2, 2, 2, 2);
  auto addCell = [&](int row, int column, const QPixmap& face, bool checked, std::function<void()> pick) {
    auto* cell = new QToolButton(grid);
    cell->setObjectName(QStringLiteral("cell%1_%2").arg(row).arg(column));
    cell->setIcon(face);
    cell->setCheckable(true);
    cell->setChecked(checked);
    cell->setEnabled(palette.Enabled());
    cell->setAutoRaise(true);
    layout->addWidget(cell, row, column);
    QObject::connect(cell, &QToolButton::clicked, cell, [pick, &palette, &chosen, &root] {
      HoldKeysForMenuCommand();
      pick();
      chosen = &palette;
      root.close();
    });
  };
  if (auto* colors = dynamic_cast<TTBXColorPalette*>(&palette)) {
    const auto& all = TTBXColorPalette::PaletteColors();
    for (size_t i = 0; i < all.size(); ++i) {
      COLORREF rgb = ColorToRGB(all[i]);
      QPixmap face(12, 12);
      face.fill(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
      TColor color = all[i];
      int row = static_cast<int>(i) / TTBXColorPalette::kColorColumns;
      int column = static_cast<int>(i) % TTBXColorPalette::kColorColumns;
      addCell(row, column, face, color == colors->Color(), [colors, color] { colors->PickColor(color); });
    }
  } else if (auto* tools = dynamic_cast<TTBXToolPalette*>(&palette)) {
    TCustomImageList* images = tools->EffectiveImages();
    for (int row = 0; row < tools->RowCount(); ++row)
      for (int column = 0; column < tools->ColCount(); ++column) {
        int index = row * tools->ColCount() + column;
        QPixmap face(16, 16);
        face.fill(Qt::transparent);
        if (images && index < images->Count()) face = QPixmap::fromImage(gfx::ToQImage(images->Image(index)));
        addCell(row, column, face, false, [tools, row, column] { tools->PickCell(row, column); });
      }
  }
  action->setDefaultWidget(grid);
  menu.addAction(action);
}

// Fills `menu` with the shown items of `item`; submenus fill themselves as they open, after
// their item's OnPopup.
void FillMenu(QMenu& menu, TMenuItem& item, TMenuItem*& chosen, QMenu& root) {
  menu.clear();
  for (TMenuItem* sub : item.ShownItems()) {
    if (sub->IsSeparator()) {
      menu.addSeparator();
      continue;
    }
    if (dynamic_cast<TTBXColorPalette*>(sub) || dynamic_cast<TTBXToolPalette*>(sub)) {
      AddPalette(menu, *sub, chosen, root);
      continue;
    }
    QString text = ToQt(sub->Caption());
    if (std::u16string keys = ShortCutToText(sub->ShortCut()); !keys.empty()) text += u'\t' + ToQt(keys);
    if (sub->Count() > 0 || sub->LinkSubitems()) {
      QMenu* child = menu.addMenu(text);
      child->setEnabled(sub->Enabled());
      QObject::connect(child, &QMenu::aboutToShow, child, [child, sub, &chosen, &root] {
        sub->DoPopup();
        FillMenu(*child, *sub, chosen, root);
      });
      continue;
    }
    QAction* action = menu.addAction(text);
    action->setEnabled(sub->Enabled());
    action->setCheckable(sub->Checked() || sub->AutoCheck());
    action->setChecked(sub->Checked());
    action->setObjectName(ToQt(sub->Name()));
    QObject::connect(action, &QAction::triggered, action, [sub, &chosen] {
      HoldKeysForMenuCommand();
      chosen = sub;
    });
    // The highlighted item's long hint goes to the application (a status bar shows it).
    QObject::connect(action, &QAction::hovered, action, [sub] { Application->SetHint(GetLongHint(sub->Hint())); });
  }
}

}  // namespace

namespace {

// Left and Right in a menu bar's menu (not in its submenus, which take them themselves)
// close it and ask for the neighbouring menu.
class NeighbourKeys : public QObject {
 public:
  NeighbourKeys(QMenu& menu, TPopupMenu& popup) : m_menu(menu), m_popup(popup) { menu.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &m_menu || event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    QAction* active = m_menu.activeAction();
    const bool next = key == Qt::Key_Right && !(active && active->menu() && active->isEnabled());
    if (key != Qt::Key_Left && !next) return false;
    m_popup.AskNeighbour(next ? TPopupMenu::TNeighbour::kNext : TPopupMenu::TNeighbour::kPrevious);
    m_menu.close();
    return true;
  }

 private:
  QMenu& m_menu;
  TPopupMenu& m_popup;
};

// A menu opened by the keys highlights its first entry that can be chosen as it shows, as
// the desktop's menus do: the next key moves on from there and a reader hears where it is.
// The menu takes a Down key for it, which highlights without opening the entry's submenu.
void HighlightFirstEntryOnShow(QMenu& menu) {
  QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
    QTimer::singleShot(0, &menu, [&menu] {
      if (menu.activeAction() || !menu.isVisible()) return;
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QCoreApplication::sendEvent(&menu, &down);
    });
  });
}

}  // namespace

TMenuItem* RunPopupMenu(TPopupMenu& popup, TPoint screenPixels) {
  TMenuItem* chosen = nullptr;
  QMenu menu;
  menu.setObjectName(ToQt(popup.Name()));
  FillMenu(menu, *popup.Items(), chosen, menu);
  std::optional<NeighbourKeys> neighbours;
  if (popup.OpensNeighbours()) neighbours.emplace(menu, popup);
  if (popup.Opening() == TMenuOpening::kByKeys) HighlightFirstEntryOnShow(menu);
  QObject::connect(&menu, &QMenu::aboutToHide, &menu, [] { KeepKeyboardAfterMenu(); });
  menu.exec(QPoint(screenPixels.X, screenPixels.Y));
  Application->SetHint(u"");
  return chosen;
}

}  // namespace vcl::peer
