// The HTML engine against gumbo alone: parsing a form page of about 1 MB into the
// document model and serializing it back, versus gumbo's parse of the same bytes.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <string>

#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"

namespace {

// A form page as the form designer writes them: layout tables of controls with their
// "clv:" settings, inline styles, charts drawn with VML groups, closed with "/>".
const std::string& FormPage() {
  // Built on the first call and kept for the whole run, so every benchmark here reads the same
  // bytes.
  static const std::string page = [] {
    std::string s =
        "<html xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:clv=\"urn:lumivane\"><head><title>Form</title>"
        "<style>td { border: 1px solid black }</style></head><body contenteditable=\"false\">";
    // Runs on across tables, so ids never repeat within the page.
    int n = 0;
    // The size is checked only between tables, so the page passes 1 MiB by at most one table and
    // the closing tags.
    while (s.size() < 1024 * 1024) {
      s += "<table class=\"layout\" style=\"width: 100%; border-collapse: collapse\" clv:datatable=\"body\"><tbody>";
      for (int r = 0; r < 8; ++r) {
        s += "<tr clv:repeatrowindex=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < 4; ++c, ++n) {
          std::string id = std::to_string(n);
          s += "<td style=\"padding-left: 4px; vertical-align: top\" clv:repeatcolindex=\"" + std::to_string(c) + "\">";
          // With four cells to a row, n % 4 equals the column: table 1, row 1, column 2 (all from
          // 0) has n = 32 + 4 + 2 = 38, and 38 % 4 = 2 gives a select.
          switch (n % 4) {
            case 0:
              s += "<span id=\"c" + id + "\" clv:control=\"text\" clv:controlname=\"Text " + id +
                   "\" contenteditable=\"true\">Measured value &amp; notes</span>";
              break;
            case 1: s += "<input id=\"c" + id + "\" type=\"text\" clv:control=\"number\" value=\"" + id + "\">"; break;
            case 2:
              s += "<select id=\"c" + id +
                   "\" clv:control=\"list\"><option>Low</option><option selected>High"
                   "</option></select>";
              break;
            default:
              s += "<v:group id=\"c" + id +
                   "\" clv:control=\"chart\" style=\"width: 200px; height: 120px\">"
                   "<v:rect fillcolor=\"highlight\" /><v:line from=\"0,0\" to=\"10,10\"/>"
                   "<v:textbox>Chart " +
                   id + "</v:textbox></v:group>";
              break;
          }
          s += "</td>";
        }
        s += "</tr>";
      }
      s += "</tbody></table><p>&nbsp;</p>";
    }
    s += "</body></html>";
    return s;
  }();
  return page;
}

// The page is fetched before the loop, which keeps its construction out of the timing.
void BM_GumboParse(benchmark::State& state) {
  const std::string& page = FormPage();
  for (auto _ : state) {
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(out);
    // Freed inside the loop, so teardown is timed too, as it is for the document released in
    // BM_ParseAndSerialize. The options must match the parse, since they carry the allocator.
    gumbo_destroy_output(&kGumboDefaultOptions, out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_GumboParse)->Unit(benchmark::kMillisecond);

void BM_ParseAndSerialize(benchmark::State& state) {
  const std::string& page = FormPage();
  for (auto _ : state) {
    html::Ref<html::Document> doc = html::ParseDocument(page);
    std::u16string text = html::OuterHtml(*doc->DocumentElement());
    benchmark::DoNotOptimize(text.data());
  }
  // Counts the input page's bytes, not the UTF-16 output, so the rate compares directly with
  // BM_GumboParse.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_ParseAndSerialize)->Unit(benchmark::kMillisecond);

// Parses once outside the loop and times serializing alone; the gap to BM_ParseAndSerialize is
// roughly the cost of parsing and releasing the document.
void BM_Serialize(benchmark::State& state) {
  html::Ref<html::Document> doc = html::ParseDocument(FormPage());
  for (auto _ : state) {
    std::u16string text = html::OuterHtml(*doc->DocumentElement());
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);

}  // namespace
