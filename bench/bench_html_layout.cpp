// Layout of a 1,000-row form page (a table of 5 columns with inputs and text): our layout
// (the document model mirrored into litehtml, with presentational attributes and our form
// controls) against litehtml alone parsing and rendering the same markup with the same
// master stylesheet and text metrics; and one cell's text changed followed by one geometry
// question, against the first full layout.
#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <cmath>
#include <string>

#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/DefaultStyle.h"
#include "platform/html/layout/LitehtmlLayout.h"

namespace {

const std::string& FormPage() {
  static const std::string page = [] {
    std::string s = "<html><body><table border=1 cellpadding=2 cellspacing=0 width=700>";
    for (int r = 0; r < 1000; ++r) {
      s += "<tr><td>Row " + std::to_string(r) + "</td><td><input size=10 value=x></td>";
      s += "<td>some text in a cell</td><td><input type=checkbox></td><td id=c" + std::to_string(r) + ">" +
           std::to_string(r * 7) + "</td></tr>";
    }
    return s + "</table></body></html>";
  }();
  return page;
}

// litehtml's container for the baseline: the recording surface's fixed metrics (half an em
// per character, one em a line), nothing drawn.
class FixedContainer final : public litehtml::document_container {
 public:
  litehtml::uint_ptr create_font(const char*, int size, int, litehtml::font_style, unsigned,
                                 litehtml::font_metrics* fm) override {
    if (fm) {
      fm->ascent = int(std::lround(size * 0.8));
      fm->descent = int(std::lround(size * 0.2));
      fm->height = fm->ascent + fm->descent;
      fm->x_height = fm->ascent / 2;
    }
    return litehtml::uint_ptr(size);
  }
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const char* text, litehtml::uint_ptr font) override {
    size_t units = 0;
    for (const char* p = text; *p; ++p) units += (*p & 0xC0) != 0x80;
    return int(std::lround(double(font) * 0.5 * double(units)));
  }
  void draw_text(litehtml::uint_ptr, const char*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const char* get_default_font_name() const override { return "Times New Roman"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const char*, const char*, bool) override {}
  void get_image_size(const char*, const char*, litehtml::size& sz) override { sz.width = sz.height = 0; }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_caption(const char*) override {}
  void set_base_url(const char*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(litehtml::tstring&, litehtml::text_transform) override {}
  void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, 800, 600); }
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = 800;
    media.height = media.device_height = 600;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }
};

void BM_LitehtmlAlone(benchmark::State& state) {
  FixedContainer container;
  litehtml::context context;
  context.load_master_stylesheet(html::layout::DefaultStyleSheet());
  for (auto _ : state) {
    auto doc = litehtml::document::createFromUTF8(FormPage().c_str(), &container, &context);
    benchmark::DoNotOptimize(doc->render(800));
  }
}
BENCHMARK(BM_LitehtmlAlone)->Unit(benchmark::kMillisecond);

// Our layout of the parsed page (the parse is the document model's, not the layout's).
void BM_LayoutFormPage(benchmark::State& state) {
  html::Ref<html::Document> doc = html::ParseDocument(FormPage());
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600));
  for (auto _ : state) {
    html::LitehtmlLayout layout(*doc, surface, 800, 600);
    layout.ensureLayout();
    benchmark::DoNotOptimize(layout.LayoutCount());
  }
}
BENCHMARK(BM_LayoutFormPage)->Unit(benchmark::kMillisecond);

void BM_OneCellChangedThenQuery(benchmark::State& state) {
  html::Ref<html::Document> doc = html::ParseDocument(FormPage());
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600));
  html::LitehtmlLayout layout(*doc, surface, 800, 600);
  layout.ensureLayout();
  html::Text* text = html::As<html::Text>(doc->FindById(u"c500")->FirstChild());
  html::Element* last = doc->FindById(u"c999");
  int n = 0;
  for (auto _ : state) {
    text->SetData(++n % 2 ? u"12345 678" : u"1");
    html::LayoutRect r;
    html::Element* parent = nullptr;
    layout.OffsetBox(*last, r, parent);
    benchmark::DoNotOptimize(r.top);
  }
}
BENCHMARK(BM_OneCellChangedThenQuery)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_LitehtmlRenderOnly(benchmark::State& state) {
  FixedContainer container;
  litehtml::context context;
  context.load_master_stylesheet(html::layout::DefaultStyleSheet());
  auto doc = litehtml::document::createFromUTF8(FormPage().c_str(), &container, &context);
  int w = 800;
  for (auto _ : state) benchmark::DoNotOptimize(doc->render(w ^= 1));
}
BENCHMARK(BM_LitehtmlRenderOnly)->Unit(benchmark::kMillisecond);
}  // namespace
