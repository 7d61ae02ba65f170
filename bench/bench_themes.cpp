// The desktop's look: a dialog of 60 standard controls painted through the theme service,
// against the same 60 bare Qt widgets grabbed (QWidget::grab); and a 10,000-row grid
// scrolled by its thumb from top to bottom, per step (thumb moved, visible rows painted),
// against a plain QPainter walk of the same visible rows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/QtSurface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int kControls = 60, kRows = 10000, kColumns = 6, kWidth = 600, kHeight = 400, kSteps = 200;

// Qt reads the platform name when the application object is constructed, so the variable must be
// set first. Each benchmark here calls this before it makes its first form, widget or painter,
// which lets them run in any order or alone.
void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

// Six kinds in turn, ten of each, laid out on a grid of cells.
vcl::TControl* MakeControl(vcl::TForm& form, int i) {
  vcl::TControl* c = nullptr;
  switch (i % 6) {
    case 0:
      c = new vcl::TButton(&form);
      c->SetCaption(u"Apply");
      break;
    case 1:
      c = new vcl::TCheckBox(&form);
      c->SetCaption(u"Show grid");
      break;
    case 2:
      c = new vcl::TRadioButton(&form);
      c->SetCaption(u"Weekly");
      break;
    case 3:
      c = new vcl::TEdit(&form);
      static_cast<vcl::TEdit*>(c)->SetText(u"Cycle time");
      break;
    case 4: {
      auto* combo = new vcl::TComboBox(&form);
      combo->Items().Add(u"Monthly");
      combo->SetItemIndex(0);
      c = combo;
      break;
    }
    default: {
      auto* bar = new vcl::TScrollBar(&form);
      bar->SetPageSize(10);
      c = bar;
      break;
    }
  }
  c->SetParent(&form);
  // Six columns 130 apart and ten rows 30 apart: control 8 lands at (270, 40), and the last, 59,
  // at (660, 280). That one ends at (780, 304), inside the 800 x 330 form. MakeWidget's widgets
  // get the same formula, so a change here belongs there too.
  c->SetBounds(10 + (i % 6) * 130, 10 + (i / 6) * 30, 120, 24);
  return c;
}

// The widget comes back without a parent; the caller has to give it one, which then owns and
// deletes it.
QWidget* MakeWidget(int i) {
  switch (i % 6) {
    case 0: return new QPushButton(QStringLiteral("Apply"));
    case 1: return new QCheckBox(QStringLiteral("Show grid"));
    case 2: return new QRadioButton(QStringLiteral("Weekly"));
    case 3: return new QLineEdit(QStringLiteral("Cycle time"));
    case 4: {
      auto* combo = new QComboBox;
      // QComboBox makes the first item added to an empty box current, so no index is set here as
      // it is for the form's combo.
      combo->addItem(QStringLiteral("Monthly"));
      return combo;
    }
    default: {
      // The orientation is given because QScrollBar is vertical by default, while the cell is 120
      // wide and 24 high.
      auto* bar = new QScrollBar(Qt::Horizontal);
      bar->setPageStep(10);
      return bar;
    }
  }
}

void BM_ThemedDialog(benchmark::State& state) {
  EnsureApp();
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, 800, 330);
  std::vector<vcl::TControl*> controls;
  for (int i = 0; i < kControls; ++i) controls.push_back(MakeControl(form, i));
  form.Show();
  for (auto _ : state)
    for (vcl::TControl* c : controls) {
      // A new surface for each control keeps its creation inside the timing, matching the
      // baseline, where each grab returns a new pixmap.
      gfx::ImageSurface surface(c->Width(), c->Height());
      c->PaintTo(surface);
      benchmark::DoNotOptimize(surface);
    }
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_ThemedDialog)->Unit(benchmark::kMillisecond);

void BM_QtWidgetsDialog(benchmark::State& state) {
  EnsureApp();
  QWidget dialog;
  dialog.resize(800, 330);
  for (int i = 0; i < kControls; ++i) {
    QWidget* w = MakeWidget(i);
    // Setting a parent hides a widget, so all of them are attached before the dialog is shown,
    // which then shows them too.
    w->setParent(&dialog);
    w->setGeometry(10 + (i % 6) * 130, 10 + (i / 6) * 30, 120, 24);
  }
  dialog.show();
  // Direct children only: a recursive search would also return the inner widgets that Qt's
  // compound controls create, and more than the 60 would be grabbed.
  const QList<QWidget*> widgets = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (auto _ : state)
    for (QWidget* w : widgets) {
      QPixmap grabbed = w->grab();
      benchmark::DoNotOptimize(grabbed);
    }
  state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_QtWidgetsDialog)->Unit(benchmark::kMillisecond);

std::u16string Text(int row, int col) {
  std::u16string s = u"Task ";
  // Numbers run across the rows, so each cell's text is unique: row 2, column 3 gives "Task 15".
  // The digits are ASCII, so widening them one by one is enough.
  for (char c : std::to_string(row * kColumns + col)) s.push_back(static_cast<char16_t>(c));
  return s;
}

void BM_GridThumbScroll(benchmark::State& state) {
  EnsureApp();
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, kWidth + 20, kHeight + 20);
  auto* grid = new vcl::TNextGrid(&form);
  grid->SetParent(&form);
  grid->SetBounds(0, 0, kWidth, kHeight);
  for (int c = 0; c < kColumns; ++c) {
    auto* column = new vcl::TNxTextColumn(grid);
    column->SetWidth(90);
    grid->Columns().AddColumn(column);
  }
  // The 60,000 cell writes are bracketed as one update, and all of this filling stays outside the
  // timing.
  grid->BeginUpdate();
  grid->AddRow(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) grid->Cell(c, r).SetAsString(Text(r, c));
  grid->EndUpdate();
  form.Show();
  grid->UpdateScrollBars();
  const vcl::TRect area = grid->ScrollBarArea();
  const vcl::TRect bar = grid->ScrollBars()->BarRect(vcl::SB_VERT, area);
  gfx::ImageSurface surface(kWidth, kHeight);
  for (auto _ : state) {
    vcl::TRect thumb = grid->ScrollBars()->ThumbRect(vcl::SB_VERT, area);
    int x = (bar.Left + bar.Right) / 2, y = (thumb.Top + thumb.Bottom) / 2;
    vcl::input::MouseDown(*grid, vcl::TMouseButton::mbLeft, 0, {x, y});
    for (int step = 1; step <= kSteps; ++step) {
      // Multiplying before dividing keeps the steps proportional: with a bar of 380 pixels, step
      // 100 gives an offset of 190 and step 200 gives 380. Dividing first would give 1 pixel a
      // step and stop at 200.
      vcl::input::MouseMove(*grid, vcl::ssLeft, {x, y + (bar.Height() * step) / kSteps});
      grid->PaintTo(surface);
    }
    vcl::input::MouseUp(*grid, vcl::TMouseButton::mbLeft, 0, {x, bar.Bottom + 10});
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_GridThumbScroll)->Unit(benchmark::kMillisecond);

// The rows a step shows, drawn with a painter: a fill and a text per cell, header included.
void BM_QPainterRowsWalk(benchmark::State& state) {
  EnsureApp();
  // Texts are converted to QString up front, so that the loop times drawing and not conversion.
  std::vector<std::vector<QString>> cells(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      std::u16string t = Text(r, c);
      cells[r].push_back(QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())));
    }
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  constexpr int kRowHeight = 16, kVisible = kHeight / kRowHeight;
  for (auto _ : state) {
    for (int step = 1; step <= kSteps; ++step) {
      QPainter p(&image);
      p.fillRect(image.rect(), Qt::white);
      // The first row shown runs from 49 at step 1 to 9975 at step 200. With 25 visible rows the
      // last index is then 9999, so cells[top + r] stays in range.
      int top = (kRows - kVisible) * step / kSteps;
      for (int r = 0; r < kVisible; ++r)
        for (int c = 0; c < kColumns; ++c) {
          QRect cell(c * 90, r * kRowHeight, 90, kRowHeight);
          p.fillRect(cell, (r % 2) ? QColor(245, 245, 245) : Qt::white);
          p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignVCenter, cells[top + r][c]);
        }
    }
    benchmark::DoNotOptimize(image);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_QPainterRowsWalk)->Unit(benchmark::kMillisecond);

}  // namespace
