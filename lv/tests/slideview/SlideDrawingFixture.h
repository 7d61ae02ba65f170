#pragma once
// The fixture of the drawing and slide show tests: the slide view's fixture with an item
// for every command of the router, and helpers that make slides and items.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/Style.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/slideview/SlideViewFixture.h"

class SlideDrawingTest : public slidetest::SlideViewFixture {
 protected:
  // Every command of the router has an item here, whose state the tests read.
  void SetUp() override {
    SlideViewFixture::SetUp();
    for (int id = 100; id <= 210; ++id) AddRouterItem(id);
  }
  CSlide* AddSlide(const char16_t* title, const std::string& xml = {}) {
    auto* slide = new CSlide();
    slide->SetTitle(title);
    if (!xml.empty()) slide->GetXml()->SetUTF8(xml.c_str());
    deck.GetSlides()->Add(slide);
    return slide;
  }
  static TFlowShape* AddShape(TSlideView* view, const TRect& bounds, const std::string& text = "box") {
    auto* shape = new TFlowShape(view->fcFlow, ntRectangle, bounds);
    shape->UpdatePolygon();
    view->fcFlow->Items().Add(shape);
    shape->SetText(text);
    return shape;
  }
  static void Select(TSlideView* view, std::initializer_list<TFlowItem*> items) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
    view->OnUpdateCommands();
  }
  static std::unique_ptr<CStyle> Look(TSlideView* view, TFlowItem* item) {
    auto style = std::make_unique<CStyle>();
    view->ReadStyle(item, style.get());
    return style;
  }
  static std::string Stored(CSlide* slide) {
    const char* text = slide->GetXml()->GetUTF8();
    return text ? text : "";
  }
  bool Enabled(int id) { return actions[id]->Enabled(); }
};
