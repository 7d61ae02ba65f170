/*
 * Gives a test a shown main form and builds diagram views on it, by default over one shared
 * document. SetUp has to run before MakeView, because the form is passed to each view as its
 * owner. Tests seed the stored view state through Map before a view is activated and read back
 * what the view wrote through Value.
 */
#pragma once
// A main window with diagram views of a document whose page setup is a Letter page with
// margins of an inch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "core/document/PropertyMap.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/VclTestKit.h"

// The main window, recording the style-list messages (4025) the views send it.
class TStyleRecordingMainForm : public TMainForm {
 public:
  using TMainForm::TMainForm;
  void WndProc(vcl::TMessage& message) override {
    // The message is noted before the base class handles it and is still passed on, so the form
    // behaves like a plain main form.
    if (message.Msg == kStylesChangedMessage) styleMessages.push_back(static_cast<int>(message.WParam));
    TMainForm::WndProc(message);
  }
  static constexpr UINT kStylesChangedMessage = 4025;
  std::vector<int> styleMessages;
};

class DiagramViewTest : public lvtest::ViewTest {
 protected:
  void SetUp() override {
    TViewTest::SetUp();
    main = vcl::New<TStyleRecordingMainForm>(vcl::Application);
    vcl::Application->SetMainForm(main);
    main->Show();
    CPageSetup& setup = *document.GetPageSetup();
    setup.SetPaperSize(vcl::DMPAPER_LETTER);
    setup.SetScaling(CPageSetup::scAdjust);
    setup.SetAdjustSize(100);
    setup.SetLeftMargin(1440), setup.SetRightMargin(1440), setup.SetTopMargin(1440), setup.SetBottomMargin(1440);
  }
  // The view is sized and shown but not activated: a test calls Activate itself, after it has put
  // its state into the map.
  TDiagramView* MakeView(CDocument* doc = nullptr) {
    auto* view = vcl::New<TDiagramView>(main, doc ? doc : &document);
    view->SetBounds(0, 0, 640, 480);
    view->Show();
    return view;
  }
  CPropertyMap& Map() { return *document.GetPropertyMap(); }
  std::u16string Value(const char16_t* key) {
    const char16_t* value = Map().FindValue(key);
    // A string cannot be built from a null pointer, so a null value becomes a marker that no
    // expected value equals.
    return value ? value : u"<missing>";
  }
  TStyleRecordingMainForm* main = nullptr;
  CDocument document;
};
