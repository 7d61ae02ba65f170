// Building dialogs of real widgets offscreen: forms of sixty controls with aligned panels,
// made, laid out, resized and freed.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/vcl/Forms.h"

namespace {

// Times making a form with a top panel and a client panel full of anchored children, resizing it
// once and deleting it, all inside the loop.
class TBox : public vcl::TCustomControl {
 public:
  using TCustomControl::TCustomControl;
};

vcl::TForm* MakeDialog(int controls) {
  auto* form = new vcl::TForm(nullptr);
  form->SetBounds(0, 0, 640, 480);
  auto* top = new TBox(form);
  top->SetParent(form);
  top->SetHeight(40);
  top->SetAlign(vcl::alTop);
  auto* client = new TBox(form);
  client->SetParent(form);
  client->SetAlign(vcl::alClient);
  // Starts at 2 because the two panels count towards the total: 60 controls means 58 children
  // here.
  for (int i = 2; i < controls; ++i) {
    auto* c = new TBox(form);
    // Two letters keep the names distinct: 2 gives "ctlCA" and 28 gives "ctlCB". The second letter
    // stays within A to Z below 676 controls.
    c->SetName(u"ctl" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
               std::u16string(1, static_cast<char16_t>(u'A' + i / 26)));
    c->SetParent(client);
    c->SetBounds(8 + (i % 4) * 150, 8 + (i / 4) * 24, 140, 21);
    c->SetTabStop(true);
    c->SetAnchors(vcl::akLeft | vcl::akTop | vcl::akRight);
  }
  return form;
}

void BM_BuildDialog(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int controls = static_cast<int>(state.range(0));
  for (auto _ : state) {
    vcl::TForm* form = MakeDialog(controls);
    // Growing the finished form from 640 by 480 makes the aligned panels and right-anchored
    // children lay out again.
    form->SetBounds(0, 0, 800, 600);
    benchmark::DoNotOptimize(form);
    delete form;
  }
  state.SetItemsProcessed(state.iterations() * controls);
}
BENCHMARK(BM_BuildDialog)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
