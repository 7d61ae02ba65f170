// The action and item model against Qt's own actions doing the same work:
// - one idle pass over N actions in twelve lists, linked to 400/150 N menu items and
//   130/150 N toolbar items, every action changing its enabled state (the growth per
//   doubling of N), against N QActions placed in menus and a toolbar whose enabled state
//   is flipped directly;
// - opening a 124-item context menu made from the item tree, against a QMenu of 124
//   QActions built directly; both open and close in the same way.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/ToolWin.h"

namespace {

void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

std::u16string Numbered(std::u16string_view stem, int i) {
  return std::u16string(stem) + u" " + std::u16string(1, char16_t(u'A' + i % 26)) +
         std::u16string(1, char16_t(u'A' + (i / 26) % 26));
}

// The main window's shape: twelve action lists, a menu bar and a toolbar.
struct ActionWindow {
  std::unique_ptr<vcl::TForm> form;
  std::vector<vcl::TAction*> actions;
  bool flip = false;

  explicit ActionWindow(int count) : form(std::make_unique<vcl::TForm>(nullptr)) {
    std::vector<vcl::TActionList*> lists;
    for (int i = 0; i < 12; ++i) lists.push_back(new vcl::TActionList(form.get()));
    auto* menu = new vcl::TMainMenu(form.get());
    auto* dock = new vcl::TTBXDock(form.get());
    dock->SetParent(form.get());
    auto* toolbar = new vcl::TTBXToolbar(form.get());
    vcl::TMenuItem* submenu = nullptr;
    for (int i = 0; i < count; ++i) {
      auto* action = new vcl::TAction(form.get());
      action->SetActionList(lists[static_cast<size_t>(i % 12)]);
      action->SetCaption(Numbered(u"&Command", i));
      action->SetHint(Numbered(u"Command|Runs command", i));
      action->OnExecute = [](vcl::TObject*) {};
      action->OnUpdate = [this, action](vcl::TObject*) { action->SetEnabled(flip); };
      actions.push_back(action);
    }
    const int menuItems = count * 400 / 150, toolItems = count * 130 / 150;
    for (int i = 0; i < menuItems; ++i) {
      if (i % 30 == 0) {
        submenu = new vcl::TMenuItem(form.get());
        menu->Items()->Add(submenu);
      }
      auto* item = new vcl::TMenuItem(form.get());
      item->SetAction(actions[static_cast<size_t>(i % count)]);
      submenu->Add(item);
    }
    for (int i = 0; i < toolItems; ++i) {
      auto* item = new vcl::TTBXItem(form.get());
      item->SetAction(actions[static_cast<size_t>(i % count)]);
      toolbar->Items()->Add(item);
    }
    toolbar->SetCurrentDock(dock);
    form->Show();
  }
};

void BM_IdlePass(benchmark::State& state) {
  EnsureApp();
  ActionWindow window(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    window.flip = !window.flip;
    vcl::Application->DoIdle();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IdlePass)->Arg(150)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

void BM_IdlePassQtActions(benchmark::State& state) {
  EnsureApp();
  const int count = static_cast<int>(state.range(0));
  QWidget window;
  QToolBar toolbar(&window);
  std::vector<std::unique_ptr<QMenu>> menus;
  std::vector<QAction*> actions;
  for (int i = 0; i < count; ++i) {
    auto* action = new QAction(QString::fromUtf16(Numbered(u"&Command", i).c_str()), &window);
    action->setStatusTip(QString::fromUtf16(Numbered(u"Runs command", i).c_str()));
    actions.push_back(action);
  }
  // One QAction shows in every place it is added: the same 400/150 and 130/150 placements.
  for (int i = 0; i < count * 400 / 150; ++i) {
    if (i % 30 == 0) menus.push_back(std::make_unique<QMenu>());
    menus.back()->addAction(actions[static_cast<size_t>(i % count)]);
  }
  for (int i = 0; i < count * 130 / 150; ++i) toolbar.addAction(actions[static_cast<size_t>(i % count)]);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    for (QAction* action : actions) action->setEnabled(flip);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_IdlePassQtActions)->Arg(150)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

constexpr int kContextItems = 124;

// Closes the menu that opens next, as soon as it shows.
void CloseNextPopup() {
  QTimer::singleShot(0, [] {
    if (QWidget* shown = QApplication::activePopupWidget()) shown->close();
  });
}

void BM_ContextMenuFromItemTree(benchmark::State& state) {
  EnsureApp();
  vcl::TForm form(nullptr);
  auto* popup = new vcl::TTBXPopupMenu(&form);
  auto* action = new vcl::TAction(&form);
  action->OnExecute = [](vcl::TObject*) {};
  for (int i = 0; i < kContextItems; ++i) {
    auto* item = new vcl::TTBXItem(&form);
    if (i % 10 == 9) {
      item->SetCaption(u"-");
    } else {
      item->SetCaption(Numbered(u"&Item", i));
      item->SetShortCut(i % 3 == 0 ? vcl::ShortCut('A' + i % 26, vcl::ssCtrl) : 0);
      if (i % 4 == 0) item->SetAction(action);
    }
    popup->Items()->Add(item);
  }
  for (auto _ : state) {
    CloseNextPopup();
    benchmark::DoNotOptimize(popup->Popup(100, 100));
  }
}
BENCHMARK(BM_ContextMenuFromItemTree)->Unit(benchmark::kMicrosecond);

void BM_ContextMenuQt(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    QMenu menu;
    for (int i = 0; i < kContextItems; ++i) {
      if (i % 10 == 9) {
        menu.addSeparator();
        continue;
      }
      QString text = QString::fromUtf16(Numbered(u"&Item", i).c_str());
      if (i % 3 == 0) text += QStringLiteral("\tCtrl+") + QChar(u'A' + i % 26);
      menu.addAction(text);
    }
    CloseNextPopup();
    benchmark::DoNotOptimize(menu.exec(QPoint(100, 100)));
  }
}
BENCHMARK(BM_ContextMenuQt)->Unit(benchmark::kMicrosecond);

}  // namespace
