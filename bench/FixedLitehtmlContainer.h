/*
 * Answers litehtml's layout questions by arithmetic alone, so a document's layout depends on
 * neither installed fonts nor files. The font handle is the pixel size itself: create_font hands
 * it out and text_width computes from it, with no table between them. The viewport is a constant
 * 800 by 600, and the drawing callbacks are empty overrides.
 */
#pragma once
// The litehtml container of the benchmarks' baselines: the recording surface's fixed text
// metrics, no resources, nothing drawn (a derived container may record the draw calls).
#include <litehtml/litehtml.h>

#include <cmath>

// Half an em per character, one em a line.
class FixedContainer : public litehtml::document_container {
 public:
  litehtml::uint_ptr create_font(const char*, int size, int, litehtml::font_style, unsigned,
                                 litehtml::font_metrics* fm) override {
    // The two parts are rounded separately yet still add up to the size: 16 gives 13 + 3, with an
    // x-height of 6.
    if (fm) {
      fm->ascent = int(std::lround(size * 0.8));
      fm->descent = int(std::lround(size * 0.2));
      fm->height = fm->ascent + fm->descent;
      fm->x_height = fm->ascent / 2;
    }
    return litehtml::uint_ptr(size);
  }
  // Nothing to release, as the handle is a number and owns no memory.
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const char* text, litehtml::uint_ptr font) override {
    size_t units = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
    for (const char* p = text; *p; ++p) units += (*p & 0xC0) != 0x80;
    // Rounded once for the whole run: at size 15 one character is 8 wide, but two are 15.
    return int(std::lround(double(font) * 0.5 * double(units)));
  }
  void draw_text(litehtml::uint_ptr, const char*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  // Multiplying first keeps the integer division accurate: 12 pt gives 16, while 96 / 72 alone
  // would truncate to 1.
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
  // Clearing the text makes an imported style sheet add no rules.
  void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, 800, 600); }
  std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Null leaves litehtml to create its own element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    // Keep equal to get_client_rect, or media queries would be matched against another size than
    // the layout uses.
    media.width = media.device_width = 800;
    media.height = media.device_height = 600;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }
};
