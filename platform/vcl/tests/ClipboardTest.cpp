// The clipboard: registered formats, transactions between Open and Close, exact blocks,
// text, pictures and "HTML Format" blocks, on the process's own store and on Qt's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A 40 x 20 metafile filled blue.
void DrawBlueBox(TMetafile& metafile) {
  metafile.SetWidth(40);
  metafile.SetHeight(20);
  TMetafileCanvas canvas(metafile, nullptr);
  canvas.Brush().SetColor(clBlue);
  canvas.Rectangle(0, 0, 40, 20);
}

class ClipboardTest : public vcltest::VclTest {
 protected:
  void SetUp() override { m_previous = SetClipboardStore(&store); }
  void TearDown() override {
    SetClipboardStore(m_previous);
    vcltest::VclTest::TearDown();
  }
  TMemoryClipboardStore store;

 private:
  IClipboardStore* m_previous = nullptr;
};

TEST(ClipboardFormats, RegisteredNamesHaveOneStableIdAndAType) {
  UINT flow = RegisterClipboardFormat(u"Flowchart Format");
  EXPECT_GE(flow, kFirstRegisteredFormat);
  EXPECT_EQ(RegisterClipboardFormat(u"FLOWCHART FORMAT"), flow);
  EXPECT_NE(RegisterClipboardFormat(u"Vsm Format"), flow);
  EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
  EXPECT_EQ(GetClipboardFormatName(flow), u"Flowchart Format");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT), u"");
  EXPECT_EQ(ClipboardMimeType(flow), "application/x-lv;name=Flowchart Format");
  EXPECT_EQ(ClipboardMimeType(RegisterClipboardFormat(u"Rich Text Format")), "text/rtf");
  EXPECT_EQ(ClipboardMimeType(CF_UNICODETEXT), "text/plain");
  EXPECT_EQ(ClipboardMimeType(CF_DIB), "image/png");
  EXPECT_EQ(ClipboardMimeType(0x7777), "");
}

TEST_F(ClipboardTest, ABracketEmptiesOnItsFirstAdditionAndPublishesOnce) {
  int changes = 0;
  int listener = Clipboard().AddChangeListener([&] { ++changes; });
  UINT flow = RegisterClipboardFormat(u"Flowchart Format");
  Clipboard().SetAsText(u"old");
  EXPECT_EQ(changes, 1);

  Clipboard().Open();
  Clipboard().SetBuffer(flow, Bytes("<items/>"));
  Clipboard().Open();  // brackets nest
  Clipboard().SetAsText(u"new");
  Clipboard().Close();
  EXPECT_EQ(Clipboard().AsText(), u"old") << "nothing shows before the outermost Close";
  Clipboard().Close();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Clipboard().AsText(), u"new");
  EXPECT_EQ(Clipboard().GetBuffer(flow), Bytes("<items/>")) << "the block has its exact size";

  // A bracket without additions leaves the content; one with an addition replaces it all.
  Clipboard().Open();
  Clipboard().Close();
  EXPECT_TRUE(IsClipboardFormatAvailable(flow));
  Clipboard().SetAsText(u"only");
  EXPECT_FALSE(IsClipboardFormatAvailable(flow));
  EXPECT_EQ(changes, 3);
  Clipboard().RemoveChangeListener(listener);
  Clipboard().SetAsText(u"x");
  EXPECT_EQ(changes, 3);
}

TEST_F(ClipboardTest, TextBlocksAndForeignText) {
  Clipboard().SetAsText(u"Gr\u00FC\u00DFe");
  auto unicode = Clipboard().GetBuffer(CF_UNICODETEXT);
  ASSERT_TRUE(unicode);
  EXPECT_EQ(unicode->size(), 6u * 2) << "UTF-16 with its terminating zero";
  EXPECT_EQ(Text(*store.Data("text/plain", 100)),
            "Gr\xC3\xBC\xC3\x9F"
            "e");

  // A block put back as it was read gives the same text.
  Clipboard().SetBuffer(CF_UNICODETEXT, *unicode);
  EXPECT_EQ(Clipboard().AsText(), u"Gr\u00FC\u00DFe");

  // Malformed UTF-8 from another program is replaced, not refused.
  store.SetForeign({{"text/plain;charset=utf-8", Bytes("a\xFF"
                                                       "b")}});
  EXPECT_EQ(Clipboard().AsText(), u"a\uFFFDb");
  EXPECT_TRUE(Clipboard().HasFormat(CF_UNICODETEXT));
  store.SetForeign({});
  EXPECT_EQ(Clipboard().AsText(), u"");
  EXPECT_FALSE(Clipboard().GetBuffer(CF_UNICODETEXT));
}

TEST_F(ClipboardTest, ABlockAboveTheLimitIsAbsent) {
  UINT flow = RegisterClipboardFormat(u"Flowchart Format");
  std::vector<std::uint8_t> huge(kMaxClipboardBlock + 1, 'x');
  store.SetForeign({{ClipboardMimeType(flow), std::move(huge)}});
  EXPECT_FALSE(Clipboard().HasFormat(flow));
  EXPECT_FALSE(Clipboard().GetBuffer(flow));

  // Text over the limit is absent too, though a small copy under the other type counts.
  std::vector<std::uint8_t> hugeText(kMaxClipboardBlock + 1, 'x');
  store.SetForeign({{"text/plain", std::move(hugeText)}});
  EXPECT_FALSE(Clipboard().HasFormat(CF_UNICODETEXT));
  EXPECT_FALSE(Clipboard().HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard().AsText(), u"");
  store.SetForeign({});
}

TEST_F(ClipboardTest, PicturesAsPngAndDib) {
  gfx::Bitmap picture(3, 2, gfx::Color(255, 200, 10, 20));
  picture.SetPixel(0, 0, gfx::Color(255, 0, 0, 255));
  Clipboard().SetBitmap(picture);
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  EXPECT_EQ(Clipboard().GetBitmap(), picture);

  auto dib = Clipboard().GetBuffer(CF_DIB);
  ASSERT_TRUE(dib);
  ASSERT_GE(dib->size(), 40u);
  EXPECT_EQ((*dib)[0], 40) << "a DIB starts with its info header";
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().HasFormat(CF_DIB));
  Clipboard().SetBuffer(CF_DIB, *dib);
  auto back = Clipboard().GetBitmap();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetPixel(0, 0), gfx::Color(255, 0, 0, 255));

  // A damaged DIB is not offered; a metafile comes with its picture.
  Clipboard().Clear();
  Clipboard().SetBuffer(CF_DIB, Bytes("short"));
  EXPECT_FALSE(Clipboard().HasFormat(CF_DIB));
  Clipboard().SetMetafile(CF_ENHMETAFILE, Bytes("EMF bytes"), picture);
  EXPECT_EQ(Clipboard().GetBuffer(CF_ENHMETAFILE), Bytes("EMF bytes"));
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard().HasFormat(CF_METAFILEPICT));
}

TEST_F(ClipboardTest, MetafilesGoWithTheirPictureAndComeBack) {
  TMetafile metafile;
  DrawBlueBox(metafile);
  Clipboard().Assign(metafile);
  EXPECT_TRUE(Clipboard().HasFormat(CF_ENHMETAFILE));
  EXPECT_EQ(Clipboard().GetBitmap()->GetPixel(20, 10), gfx::Color(255, 0, 0, 255));
  TMetafile pasted;
  ASSERT_TRUE(Clipboard().GetMetafile(pasted));
  EXPECT_TRUE(pasted.Enhanced());
  EXPECT_EQ(pasted.Width(), 40);

  // A damaged metafile from another program is no metafile.
  store.SetForeign({{"image/x-wmf", Bytes("\xD7\xCD\xC6\x9A damaged")}});
  EXPECT_TRUE(Clipboard().HasFormat(CF_METAFILEPICT));
  EXPECT_FALSE(Clipboard().GetMetafile(pasted));
  EXPECT_EQ(pasted.Width(), 40);
}

// A store that keeps what was published, to see which blocks are made.
class TWatchedStore : public TMemoryClipboardStore {
 public:
  void Publish(Items items) override {
    published = items;  // copies share the blocks
    TMemoryClipboardStore::Publish(std::move(items));
  }
  Items published;
};

TEST(ClipboardDeferred, PicturesAndMetafilesAreMadeOnlyWhenRead) {
  TWatchedStore watched;
  TClipboard clipboard(watched);
  TMetafile metafile;
  DrawBlueBox(metafile);
  UINT flow = RegisterClipboardFormat(u"Flowchart Format");
  clipboard.Open();
  clipboard.SetBuffer(flow, Bytes("<flow/>"));
  clipboard.Assign(metafile);
  clipboard.SetBitmap(gfx::Bitmap(2, 2, gfx::Color(0, 255, 0, 255)));
  clipboard.Close();
  const auto& items = watched.published;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items.at(ClipboardMimeType(flow)).Made());
  EXPECT_FALSE(items.at("image/x-emf").Made());
  EXPECT_FALSE(items.at("image/png").Made());

  // A paste of the diagram reads its own format and nothing else.
  EXPECT_TRUE(clipboard.HasFormat(flow));
  EXPECT_EQ(clipboard.GetBuffer(flow), Bytes("<flow/>"));
  EXPECT_FALSE(items.at("image/x-emf").Made());
  EXPECT_FALSE(items.at("image/png").Made());

  // The last picture set is the one read; the metafile is the recording as it was.
  EXPECT_EQ(clipboard.GetBitmap()->GetPixel(1, 1), gfx::Color(0, 255, 0, 255));
  EXPECT_TRUE(items.at("image/png").Made());
  metafile.Clear();
  TMetafile pasted;
  ASSERT_TRUE(clipboard.GetMetafile(pasted));
  EXPECT_EQ(pasted.Width(), 40);
}

TEST(ClipboardDeferred, ABlockIsMadeOnceForAllItsCopies) {
  int made = 0;
  TClipboardData data = TClipboardData::Deferred([&] {
    ++made;
    return Bytes("made");
  });
  const TClipboardData copy = data;
  EXPECT_EQ(made, 0);
  EXPECT_EQ(copy.Bytes(), Bytes("made"));
  EXPECT_EQ(data.Bytes(), Bytes("made"));
  EXPECT_EQ(made, 1);
}

TEST_F(ClipboardTest, HtmlFormatBlocks) {
  UINT html = RegisterClipboardFormat(u"HTML Format");
  // Ours: the raw block is kept and its fragment offered to others as text/html.
  std::string block = MakeHtmlFormatBlock("<b>\xC3\xA4</b>");
  Clipboard().SetBuffer(html, Bytes(block));
  EXPECT_EQ(Clipboard().GetBuffer(html), Bytes(block));
  EXPECT_EQ(Text(*store.Data("text/html", 1000)), "<b>\xC3\xA4</b>");

  // Another program's text/html becomes a block whose offsets (in bytes) hold the body.
  store.SetForeign({{"text/html", Bytes("<html><BODY class=x>caf\xC3\xA9 <i>1</i></body></html>")}});
  ASSERT_TRUE(Clipboard().HasFormat(html));
  std::string made = Text(*Clipboard().GetBuffer(html));
  std::size_t start = std::stoul(made.substr(made.find("StartFragment:") + 14, 10));
  std::size_t end = std::stoul(made.substr(made.find("EndFragment:") + 12, 10));
  EXPECT_EQ(made.substr(start, end - start), "caf\xC3\xA9 <i>1</i>");
  EXPECT_EQ(std::stoul(made.substr(made.find("EndHTML:") + 8, 10)), made.size());
  EXPECT_EQ(made.substr(std::stoul(made.substr(made.find("StartHTML:") + 10, 10)), 6), "<html>");
}

TEST(HtmlFormatFragment, OffsetsFirstThenMarkers) {
  struct Case {
    std::string block;
    std::string fragment;
  } cases[] = {
      {MakeHtmlFormatBlock("x<p>y</p>"), "x<p>y</p>"},
      // Offsets past the end fall back to the markers.
      {"StartFragment:0000000900\r\nEndFragment:0000000999\r\n<!--StartFragment-->ab<!--EndFragment-->", "ab"},
      {"<!--EndFragment--><!--StartFragment-->", ""},
      {"no markers", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlFormatFragment(c.block), c.fragment) << c.block;
}

// Qt's own clipboard (offscreen): what another Qt program sets is read as the formats.
TEST_F(ClipboardTest, QtClipboardCarriesTheFormats) {
  auto system = CreateSystemClipboardStore();
  ASSERT_TRUE(system);
  SetClipboardStore(system.get());
  int changes = 0;
  Clipboard().AddChangeListener([&] { ++changes; });

  auto* mime = new QMimeData;
  mime->setHtml(QString::fromUtf8("<html><body><p>Qt \xC3\xA4</p></body></html>"));
  mime->setText("plain");
  QGuiApplication::clipboard()->setMimeData(mime);
  EXPECT_GE(changes, 1);
  UINT html = RegisterClipboardFormat(u"HTML Format");
  EXPECT_EQ(Clipboard().AsText(), u"plain");
  std::string block = Text(*Clipboard().GetBuffer(html));
  std::size_t start = std::stoul(block.substr(block.find("StartFragment:") + 14, 10));
  std::size_t end = std::stoul(block.substr(block.find("EndFragment:") + 12, 10));
  EXPECT_EQ(block.substr(start, end - start), "<p>Qt \xC3\xA4</p>");

  UINT flow = RegisterClipboardFormat(u"Flowchart Format");
  gfx::Bitmap picture(2, 2, gfx::Color(255, 0, 0, 255));
  Clipboard().Open();
  Clipboard().SetBuffer(flow, Bytes("<flow/>"));
  Clipboard().SetBitmap(picture);
  Clipboard().Close();
  EXPECT_EQ(Clipboard().GetBuffer(flow), Bytes("<flow/>"));
  EXPECT_EQ(Clipboard().GetBitmap(), picture);
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());

  // Deferred blocks are listed at once and made when a program reads them, once.
  int made = 0;
  system->Publish({{"image/png", TClipboardData::Deferred([&] {
                      ++made;
                      return picture.Encode(gfx::ImageFormat::Png);
                    })}});
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
  EXPECT_EQ(made, 0);
  EXPECT_EQ(Clipboard().GetBitmap(), picture);
  EXPECT_EQ(Clipboard().GetBitmap(), picture);
  EXPECT_EQ(made, 1);

  // A picture set by Qt as an image object is offered as PNG.
  QImage red(3, 1, QImage::Format_ARGB32);
  red.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(red);
  auto read = Clipboard().GetBitmap();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Width(), 3);
  SetClipboardStore(&store);
}

}  // namespace
