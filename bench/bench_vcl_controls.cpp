// A sixty-control dialog of the standard controls built, shown, painted and freed, against
// the same dialog of bare Qt widgets with the same geometry; and an owner-drawn combo box
// whose open list of N items is painted once (the growth per doubling of N).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Times a form of mixed controls built through the vcl classes and the same form built from plain
// Qt widgets, then separately the painting of a long owner-drawn list. Both builders derive the
// kind and place of a control from its index alone, so the two dialog timings can be set side by
// side. The benchmarks call EnsureApp before making a form, because Qt needs an application object
// before the first widget.
constexpr int kControls = 60;

// The place of control i: four columns of fifteen rows.
vcl::TRect Place(int i) { return vcl::Bounds(8 + (i % 4) * 150, 8 + (i / 4) * 26, 140, 21); }

void EnsureApp() {
  // Qt chooses its platform plugin when the application object is constructed, so this must come
  // first. The final 1 replaces a value already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

vcl::TForm* MakeDialog() {
  using namespace vcl;
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 620, 420);
  for (int i = 0; i < kControls; ++i) {
    TControl* c = nullptr;
    // Sixty is not a multiple of eight: kinds 0 to 3 occur eight times, kinds 4 to 7 seven times.
    // MakeQtDialog must keep the same case order for the mix to match.
    switch (i % 8) {
      // clang-format off
      case 0: { auto* l = new TLabel(form); l->SetCaption(u"&Name:"); c = l; break; }
      case 1: { auto* e = new TEdit(form); e->SetText(u"Cycle time"); c = e; break; }
      case 2: { auto* b = new TComboBox(form); b->SetStyle(csDropDownList); for (const char16_t* s : {u"Text", u"Integer", u"Decimal"}) b->Items().Add(s); b->SetItemIndex(1); c = b; break; }
      case 3: { auto* x = new TCheckBox(form); x->SetCaption(u"&Minimum:"); x->SetChecked(true); c = x; break; }
      case 4: { auto* b = new TButton(form); b->SetCaption(u"OK"); c = b; break; }
      case 5: { auto* m = new TMemo(form); m->SetText(u"one\r\ntwo"); c = m; break; }
      case 6: { auto* l = new TListBox(form); l->Items().Add(u"Map"); l->Items().Add(u"Data"); c = l; break; }
      default: { auto* r = new TRadioButton(form); r->SetCaption(u" L&ean"); c = r; break; }
        // clang-format on
    }
    c->SetParent(form);
    c->SetBoundsRect(Place(i));
  }
  return form;
}

QWidget* MakeQtDialog() {
  auto* form = new QWidget;
  form->setGeometry(0, 0, 620, 420);
  for (int i = 0; i < kControls; ++i) {
    QWidget* c = nullptr;
    switch (i % 8) {
      case 0: c = new QLabel(QStringLiteral("&Name:"), form); break;
      case 1: c = new QLineEdit(QStringLiteral("Cycle time"), form); break;
      // clang-format off
      case 2: { auto* b = new QComboBox(form); b->addItems({"Text", "Integer", "Decimal"}); b->setCurrentIndex(1); c = b; break; }
      case 3: { auto* x = new QCheckBox(QStringLiteral("&Minimum:"), form); x->setChecked(true); c = x; break; }
      // clang-format on
      case 4: c = new QPushButton(QStringLiteral("OK"), form); break;
      case 5: c = new QPlainTextEdit(QStringLiteral("one\ntwo"), form); break;
      case 6: {
        auto* l = new QListWidget(form);
        l->addItems({"Map", "Data"});
        c = l;
        break;
      }
      default: c = new QRadioButton(QStringLiteral(" L&ean"), form); break;
    }
    // The rectangle holds edges while setGeometry wants a size, hence Width and Height.
    vcl::TRect r = Place(i);
    c->setGeometry(r.Left, r.Top, r.Width(), r.Height());
  }
  return form;
}

void BM_StandardControlsDialog(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    vcl::TForm* form = MakeDialog();
    form->Show();
    // Grabbing renders the widget into a pixmap at once, so the painting is timed without running
    // an event loop.
    QPixmap painted = vcl::peer::WidgetOf(*form)->grab();
    benchmark::DoNotOptimize(painted);
    delete form;
  }
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_StandardControlsDialog)->Unit(benchmark::kMicrosecond);

void BM_BareQtDialog(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    QWidget* form = MakeQtDialog();
    form->show();
    QPixmap painted = form->grab();
    benchmark::DoNotOptimize(painted);
    // Deleting the parent widget also deletes its sixty children, so teardown is part of the
    // timing.
    delete form;
  }
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_BareQtDialog)->Unit(benchmark::kMicrosecond);

void BM_OwnerDrawnComboList(benchmark::State& state) {
  EnsureApp();
  const int items = static_cast<int>(state.range(0));
  vcl::TForm form(nullptr);
  vcl::TComboBox combo(&form);
  combo.SetParent(&form);
  combo.SetStyle(vcl::csOwnerDrawFixed);
  combo.SetItemHeight(17);
  // The list is filled before the timed loop, so only painting is measured. Texts repeat after 26
  // items: item 26 is "Style A" again.
  for (int i = 0; i < items; ++i)
    combo.Items().Add(u"Style " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  combo.SetItemIndex(items / 2);
  combo.OnDrawItem = [&](vcl::TWinControl*, int index, vcl::TRect r, vcl::TOwnerDrawState) {
    vcl::TCanvas& c = combo.Canvas();
    c.FillRect(r);
    // Cycles through pen style values 0 to 4, so neighbouring rows change the pen.
    c.Pen().SetStyle(static_cast<vcl::TPenStyle>(index % 5));
    c.MoveTo(r.Left + 7, (r.Top + r.Bottom) / 2);
    c.LineTo(r.Right - 7, (r.Top + r.Bottom) / 2);
  };
  combo.SetDropDownCount(items);
  for (auto _ : state) {
    // A fresh surface for each pass keeps recorded commands from piling up across iterations.
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(combo.Width(), combo.DropDownRect().Height()));
    combo.PaintDropDown(surface);
    benchmark::DoNotOptimize(surface.Commands().size());
  }
  state.SetComplexityN(items);
}
// The library fills the range with powers of two, so N runs 250, 256, 512, 1024, 2048, 4000.
BENCHMARK(BM_OwnerDrawnComboList)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
