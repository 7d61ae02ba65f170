/*
 * Keeps a diagram node's box, look, text and markers, and moves them to and from the diagram XML.
 * A setter stores its value and then redoes only what depends on it: the outline, the text layout,
 * the group's bounds and the connectors, with a repaint last. Between BeginUpdate and EndUpdate
 * text layout and fitting are only noted, and run once when the outermost bracket closes; edge
 * moves have a hold of their own, ended by ReleaseGeometry. Loading writes the fields directly
 * while change notices are ignored, then builds outline and text once. RestoreBox serves the move
 * record and leaves lanes and connectors to its caller.
 */
#include "lv/diagram/FlowNode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "platform/base/Ascii.h"
#include "platform/base/Saturate.h"
#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"

// X is the width and Y the height. Types under one group of labels share a size, and a type not
// listed gets 1440 x 900, so a new type needs a case only when that does not suit it.
TPoint DefaultNodeSize(TNodeType type) {
  switch (type) {
    case ntEllipse: return {540, 540};
    case ntTriangleRight:
    case ntHexagon:
    case ntTerminator: return {1440, 540};
    case ntVsmInventory:
    case ntVsmSignalKanban: return {648, 648};
    case ntVsmWithdrawal: return {720, 720};
    case ntVsmKanbanPost: return {648, 1008};
    case ntVsmSupermarket:
    case ntVsmBufferStock: return {432, 1440};
    case ntVsmKaizenBurst: return {1728, 1080};
    case ntVsmInformation: return {1152, 576};
    case ntVsmLoadLeveling:
    case ntVsmFifoSequenceFlow: return {1600, 400};
    case ntVsmProductionKanban:
    case ntVsmWithdrawalKanban: return {700, 400};
    case ntVsmBatchesKanban: return {900, 500};
    case ntVsmSequencedPullBall:
    case ntVsmOperator: return {350, 350};
    case ntVsmGoSeeScheduling: return {720, 450};
    default: return {1440, 900};
  }
}

// The box is stored signed, as given: Top 500 with Bottom 200 gives a height of -300. Such a box
// gets no outline here, and GetBoundsRect turns it the right way round for its callers.
TFlowNode::TFlowNode(TFlowChart* chart, TNodeType type, const TRect& bounds)
    : TFlowItem(chart),
      m_type(type),
      m_left(bounds.Left),
      m_top(bounds.Top),
      m_width(bounds.Width()),
      m_height(bounds.Bottom - bounds.Top) {
  // A new node's text is centred up and down until its attributes say otherwise; a file
  // without the attribute still reads as the top.
  m_verticalAlign = vaIndeterminate;
  // These handlers capture this, so a node has to stay at its address while they are connected.
  // They all end in OnChange, which asks for a repaint and does not rebuild the outline or the
  // text.
  m_attributes.SetOnChange([this](vcl::TPersistent* sender) { OnChange(sender); });
  m_pen.OnChange = [this] { OnChange(&m_pen); };
  m_background.SetOnChange([this](vcl::TPersistent* sender) { OnChange(sender); });
  m_shadow.SetOnChange([this](vcl::TPersistent* sender) { OnChange(sender); });
  // m_pictureBytes holds the file's own bytes for the next save. If they outlived a change of the
  // picture, WriteNodePart would write the old picture under the new one's type.
  m_picture.OnChange = [this](vcl::TObject*) {
    // The picture no longer is what was read.
    m_pictureBytes.clear();
    OnChange(&m_picture);
  };
  // A node made at a box shows its outline and text area at once, not only after a later
  // move or size; a box still to be normalised waits for its first outline.
  if (m_width > 0 && m_height > 0) UpdatePolygon();
}

// The handlers cleared here call back into this node; they go first so that nothing done to those
// members during teardown reaches a node that is half gone.
TFlowNode::~TFlowNode() {
  m_pen.OnChange = nullptr;
  m_picture.OnChange = nullptr;
  m_background.SetOnChange(nullptr);
  m_shadow.SetOnChange(nullptr);
  // Every connector lets go of this node; the list loses it even if the connector does
  // not take itself off.
  while (m_links.GetCount() > 0) {
    // The first entry is taken each time because the list shrinks as the loop runs; an advancing
    // index would skip connectors.
    TFlowItem* link = m_links.GetItem(0);
    link->Unattach(this);
    m_links.Remove(link);
  }
}

// The sender does not matter. Notices that come while the node is being read are dropped, since
// LoadFromXml builds the outline and the text itself at its end.
void TFlowNode::OnChange(vcl::TPersistent*) {
  if (!Loading()) Repaint(ctAppearance);
}

// Gives a blank node on the same chart, with type ntNone and an empty box. Nothing of this node's
// content is copied here.
TFlowItem* TFlowNode::Clone() {
  UpdateState();
  return new TFlowNode(Chart(), ntNone, {});
}

// ---------------------------------------------------------------------------------------
// Batches

void TFlowNode::BeginUpdate() {
  // As the pending repaint: only the outermost bracket forgets deferred work.
  if (UpdateCount() <= 0) {
    m_renderPending = false;
    m_fitPending = false;
  }
  TFlowItem::BeginUpdate();
}

void TFlowNode::EndUpdate() {
  // Read before the base class closes the bracket: a count of 1 means this call ends the last one.
  // At 2 the call returns below and leaves the noted work for the outer bracket.
  const bool outermost = UpdateCount() <= 1;
  TFlowItem::EndUpdate();
  if (!outermost) return;
  // The flags are copied and cleared before the work starts, so a request raised during it is not
  // wiped afterwards. Text is laid out before the fit, which then sees the current layout.
  const bool render = m_renderPending, fit = m_fitPending;
  m_renderPending = false;
  m_fitPending = false;
  if (render) RenderText();
  if (fit) DoFitToTextInternal();
}

// Inside a batch this only leaves a note, so several setters that each ask for the text cost one
// LayoutText when the batch ends.
void TFlowNode::RenderText() {
  if (UpdateCount() > 0) {
    m_renderPending = true;
    return;
  }
  LayoutText();
}

// ---------------------------------------------------------------------------------------
// Setters

void TFlowNode::SetType(TNodeType value) {
  if (value == m_type) return;
  m_type = value;
  // The outline comes first because building it also sets the text area. The box and the
  // remembered default size stay as they were; ResetDefaultSize is what takes the new type's size.
  UpdatePolygon();
  RenderText();
  Repaint(ctContent);
}

void TFlowNode::SetPen(const vcl::TPen& pen) {
  auto handler = std::move(m_pen.OnChange);
  // With the handler off, a pen whose properties change one after another still gives a single
  // repaint, the one below. The explicit null is needed because a moved-from std::function may
  // hold anything.
  m_pen.OnChange = nullptr;
  m_pen.Assign(pen);
  m_pen.OnChange = std::move(handler);
  Repaint(ctAppearance);
}

void TFlowNode::SetBackground(const TFlowBackground& fill) {
  m_background.SetOnChange(nullptr);
  m_background.Assign(fill);
  m_background.SetOnChange([this](vcl::TPersistent* sender) { OnChange(sender); });
  Repaint(ctAppearance);
}

void TFlowNode::SetAttributes(const TFlowAttributes& attributes) {
  m_attributes.Assign(attributes);
  Repaint(ctAppearance);
}

void TFlowNode::SetShadow(const TFlowShadow& shadow) {
  m_shadow.SetOnChange(nullptr);
  m_shadow.Assign(shadow);
  m_shadow.SetOnChange([this](vcl::TPersistent* sender) { OnChange(sender); });
  Repaint(ctAppearance);
}

void TFlowNode::SetPicture(const vcl::TPicture& picture) {
  auto handler = std::move(m_picture.OnChange);
  m_picture.OnChange = nullptr;
  m_picture.Assign(picture);
  m_picture.OnChange = std::move(handler);
  // The handler that normally clears these bytes is disconnected during the assignment, so they
  // are cleared by hand.
  m_pictureBytes.clear();
  UpdateCachedImage();
  Repaint(ctAppearance);
}

// Starts from a new metafile each time, so a node without a picture, or with an empty bitmap, ends
// with an empty cache and not with the previous image.
void TFlowNode::UpdateCachedImage() {
  m_pictureCache = std::make_unique<vcl::TMetafile>();
  const vcl::TGraphic* graphic = m_picture.Graphic();
  // A metafile is copied; a picture of pixels becomes a metafile of its pixel size.
  if (graphic && (dynamic_cast<const vcl::TMetafile*>(graphic) || !graphic->Empty())) m_pictureCache->Assign(*graphic);
}

void TFlowNode::SetPictureMode(TPictureMode value) {
  if (value == m_pictureMode) return;
  m_pictureMode = value;
  Repaint(ctAppearance);
}

void TFlowNode::SetPictureOffset(int& field, int value) {
  if (value == field) return;
  field = value;
  Repaint(ctAppearance);
}

void TFlowNode::SetPictureX(int value) { SetPictureOffset(m_pictureX, value); }
void TFlowNode::SetPictureY(int value) { SetPictureOffset(m_pictureY, value); }

namespace {
bool IsSlot(int slot) { return slot >= 0 && slot < kNodeMarkerSlots; }
}  // namespace

// Slots count from 0. A slot out of range is ignored here and reads back as -1, the same value a
// file without markers gives.
void TFlowNode::SetMarkerIndex(int slot, int imageIndex) {
  if (!IsSlot(slot) || m_markers[static_cast<size_t>(slot)] == imageIndex) return;
  m_markers[static_cast<size_t>(slot)] = imageIndex;
  Repaint(static_cast<TChangeType>(ctAppearance | ctBounds));
}

int TFlowNode::GetMarkerIndex(int slot) const { return IsSlot(slot) ? m_markers[static_cast<size_t>(slot)] : -1; }

// Unlike SetMarkerIndex this asks for no repaint. A slot out of range is ignored and reads back as
// false.
void TFlowNode::SetPrintMarker(int slot, bool printed) {
  if (IsSlot(slot)) m_printMarkers[static_cast<size_t>(slot)] = printed;
}

bool TFlowNode::GetPrintMarker(int slot) const { return IsSlot(slot) && m_printMarkers[static_cast<size_t>(slot)]; }

// The field changes at once, even when the outline is held, so GetBoundsRect already tells the new
// place while the outline still shows the old one. Moving Left from 100 to 110 to 120 under a hold
// builds one outline, in ReleaseGeometry. The text is not laid out again, as a move does not
// change its width.
void TFlowNode::MoveEdge(int& field, int value) {
  if (value == field) return;
  field = value;
  // Held: the outline is a function of the box alone here (no turn pending, no group
  // to refit), so building it once at the end gives what every move would have built.
  if (m_geometryHeld && DiagramShortcuts() && UpdateCount() > 0 && !Group() && !IsGroup() &&
      m_outlineAngle == m_shapeAngle && m_width >= 0 && m_height >= 0) {
    m_geometryPending = true;
    Repaint(ctBounds);
    return;
  }
  UpdatePolygon();
  if (Group()) Group()->UpdateBounds();
  UpdateLinks();
  Repaint(ctBounds);
}

// The hold ends even when nothing is pending, so later moves build directly again. No repaint is
// asked for, because each held move has already done so. MoveEdge holds nothing for a node in a
// group, so the group matters here only if the node joined one since.
void TFlowNode::ReleaseGeometry() {
  m_geometryHeld = false;
  if (!m_geometryPending) return;
  m_geometryPending = false;
  UpdatePolygon();
  if (Group()) Group()->UpdateBounds();
  UpdateLinks();
}

void TFlowNode::RestoreBox(const TStoredBox& box) {
  // Called on both sides of the change: here it meets the old box, at the end the new one. Group
  // and connectors are not updated; SwapMovedGeometry restores the connectors' routes itself,
  // after all boxes and lanes.
  NoteGeometry();
  // Has to be read before StoreBounds, or the comparison below would set the new width against
  // itself and never lay out the text.
  const int layoutWidth = LayoutWidth();
  StoreBounds(box.left, box.top, box.width, box.height);
  // The restored size also becomes the default size, just as ReadNodePart does with a size from a
  // file.
  m_defaultWidth = m_width;
  m_defaultHeight = m_height;
  UpdatePolygon();
  // The text picture does not depend on where the node is: only a new width lays it out.
  if (LayoutWidth() != layoutWidth) RenderText();
  NoteGeometry();
}

// Shared by width and height. Unlike a move, a new size may wrap the text differently, so the text
// is laid out again. An unchanged value returns at once and leaves the default size alone too.
void TFlowNode::ResizeExtent(int& field, int& defaultField, int value) {
  if (value == field) return;
  field = value;
  UpdatePolygon();
  RenderText();
  // A size set by fitting the text must not become the default.
  if (!m_fitting) {
    // Without this call a first SetWidth(1000) on an ntEllipse would leave the defaults at 1000
    // and 0, and GetDefaultSize, which fills them only when both are 0, would then report a height
    // of 0. With it they become 540 and 540 first, then 1000 and 540.
    GetDefaultSize();  // the other extent keeps the type's default
    defaultField = value;
  }
  if (Group()) Group()->UpdateBounds();
  UpdateLinks();
  Repaint(ctBounds);
}

void TFlowNode::SetLeft(int value) { MoveEdge(m_left, value); }
void TFlowNode::SetTop(int value) { MoveEdge(m_top, value); }
void TFlowNode::SetWidth(int value) { ResizeExtent(m_width, m_defaultWidth, value); }
void TFlowNode::SetHeight(int value) { ResizeExtent(m_height, m_defaultHeight, value); }

// Only stores. The caller has to rebuild the outline afterwards, as RestoreBox and LoadFromXml do.
void TFlowNode::StoreBounds(int left, int top, int width, int height) {
  m_left = left;
  m_top = top;
  m_width = width;
  m_height = height;
}

void TFlowNode::SetAutoDelete(bool value) {
  if (value == m_autoDelete) return;
  m_autoDelete = value;
  if (value) Repaint(ctGeneral);
}

// ---------------------------------------------------------------------------------------
// Geometry

TPoint TFlowNode::GetDefaultSize() const {
  // Both at zero means not yet known; a single zero counts as a real value. The type's size is
  // filled in on first use, which is why this const method writes through a cast.
  if (m_defaultWidth == 0 && m_defaultHeight == 0) {
    const TPoint size = DefaultNodeSize(m_type);
    auto* self = const_cast<TFlowNode*>(this);
    self->m_defaultWidth = size.X;
    self->m_defaultHeight = size.Y;
  }
  return {m_defaultWidth, m_defaultHeight};
}

void TFlowNode::ResetDefaultSize() {
  m_defaultWidth = 0;
  m_defaultHeight = 0;
  GetDefaultSize();
}

TRect TFlowNode::GetBoundsRect() const {
  // Bounds from a file may reach past int's end; the far edges stop there.
  const auto edge = [](int from, int extent) { return platform::SaturatedInt(int64_t{from} + extent); };
  TRect r{m_left, m_top, edge(m_left, m_width), edge(m_top, m_height)};
  // A negative extent is allowed in the stored box: Left 500 with Width -200 gives edges 500 and
  // 300, which come out as 300 and 500.
  NormalizeRect(r);
  return r;
}

// The padding is taken off both sides: a text area from 0 to 1440 with a padding of 72 leaves 72
// to 1368. Negative padding widens the area, and padding beyond half the size leaves Right less
// than Left, as the result is not normalised.
TRect TFlowNode::GetClientRect() const {
  return {m_textRect.Left + m_textPaddingX, m_textRect.Top + m_textPaddingY, m_textRect.Right - m_textPaddingX,
          m_textRect.Bottom - m_textPaddingY};
}

// Painting comes with the recording surface; until then a node draws nothing.

// ---------------------------------------------------------------------------------------
// Pictures in the diagram XML

namespace {

std::vector<std::uint8_t> AsBytes(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

// A picture may decode to far more memory than its file: allow 64 pixels a byte, never
// less than 2000 x 2000 and never more than 64 megapixels, so that a small hostile file
// cannot claim gigabytes.
bool PixelsAcceptable(const std::vector<std::uint8_t>& bytes) {
  int width = 0;
  int height = 0;
  // Only the header is read here, so a picture is refused before memory for its pixels is claimed.
  if (!vcl::PictureHeaderSize(bytes, width, height)) return false;
  if (width <= 0 || height <= 0) return false;
  // Widened before multiplying: 65536 x 65536 would not fit in 32 bits.
  const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // A file of 10,000 bytes would earn 640,000 pixels and gets the floor of 4,000,000; one of
  // 1,000,000 bytes gets 64,000,000. From 1,048,576 bytes on, the cap of 67,108,864 decides.
  const std::uint64_t allowed = std::max<std::uint64_t>(4'000'000, 64u * bytes.size());
  return pixels <= std::min<std::uint64_t>(allowed, 64u << 20);
}

}  // namespace

// The type is matched without regard to case. Null stands for every expected failure: an unknown
// type, no data, a refused size or data the graphic class rejects. Exceptions other than
// EInvalidGraphic pass to the caller.
std::unique_ptr<vcl::TGraphic> GraphicFromDiagramData(const std::string& type, const std::string& bytes) {
  const std::string kind = platform::AsciiLower(type);
  std::unique_ptr<vcl::TGraphic> graphic;
  bool checkHeader = true;
  if (kind == "image/bmp")
    graphic = std::make_unique<vcl::TBitmap>();
  else if (kind == "image/jpeg")
    graphic = std::make_unique<vcl::TJPEGImage>();
  else if (kind == "image/png")
    graphic = std::make_unique<vcl::TPNGObject>();
  else if (kind == "image/ico") {
    graphic = std::make_unique<vcl::TIcon>();
    checkHeader = false;  // icons are at most 256 pixels a side
  } else if (kind == "image/emf") {
    graphic = std::make_unique<vcl::TMetafile>();
    checkHeader = false;  // shapes, not pixels
  } else {
    return nullptr;
  }
  const std::vector<std::uint8_t> data = AsBytes(bytes);
  if (data.empty() || (checkHeader && !PixelsAcceptable(data))) return nullptr;
  try {
    graphic->LoadFromBytes(data);
  } catch (const vcl::EInvalidGraphic&) {
    return nullptr;
  }
  return graphic;
}

// The graphic's class decides the type written. For a class not listed both strings are cleared,
// so nothing from an earlier call is left in them.
bool DiagramDataFromGraphic(const vcl::TGraphic& graphic, std::string& type, std::string& bytes) {
  std::vector<std::uint8_t> data;
  if (auto* bitmap = dynamic_cast<const vcl::TBitmap*>(&graphic)) {
    type = "image/bmp";
    data = bitmap->SaveToBytes();
  } else if (auto* metafile = dynamic_cast<const vcl::TMetafile*>(&graphic)) {
    type = "image/emf";
    data = metafile->SaveToBytes(true);
  } else if (auto* icon = dynamic_cast<const vcl::TIcon*>(&graphic)) {
    type = "image/ico";
    data = icon->SaveToBytes();
  } else if (auto* jpeg = dynamic_cast<const vcl::TJPEGImage*>(&graphic)) {
    type = "image/jpeg";
    // Encodes the pixels anew, which loses a little each time with JPEG; WriteNodePart therefore
    // prefers the bytes as read when it still has them.
    data = jpeg->Image().Encode(gfx::ImageFormat::Jpeg, jpeg->CompressionQuality());
  } else if (dynamic_cast<const vcl::TPNGObject*>(&graphic)) {
    type = "image/png";
    data = graphic.Image().Encode(gfx::ImageFormat::Png);
  } else {
    type.clear();
    bytes.clear();
    return false;
  }
  bytes.assign(data.begin(), data.end());
  return true;
}

// ---------------------------------------------------------------------------------------
// The node part of the diagram XML

void TFlowNode::SaveToXml(TDiagramElement& element) {
  TFlowItem::SaveToXml(element);
  WriteNodePart(element);
}

// ReadNodePart looks these values up by the same names, so a name changed here has to change there
// too, and files already written keep the old one.
void TFlowNode::WriteNodePart(TDiagramElement& element) {
  element.Name = "Node";
  element.SetInt("Type", m_type);
  element.SetInt("Left", m_left);
  element.SetInt("Top", m_top);
  element.SetInt("Width", m_width);
  element.SetInt("Height", m_height);
  element.SetBool("Linkable", m_linkable);
  element.SetBool("IsExpanded", m_isExpanded);
  element.SetInt("ShapeAngle", m_shapeAngle);
  element.SetBool("FlipVertical", m_flipVertical);
  element.SetBool("FlipHorizontal", m_flipHorizontal);

  SavePenToXml(*element.AddChild("Pen"), m_pen);
  TDiagramElement* background = element.AddChild("Background");
  m_background.SaveToXml(*background);
  // Written even without a picture, but then without a Data child, which is what the reader looks
  // for.
  TDiagramElement* image = background->AddChild("Image");
  if (const vcl::TGraphic* graphic = m_picture.Graphic()) {
    image->SetInt("Mode", m_pictureMode);
    image->SetInt("X", m_pictureX);
    image->SetInt("Y", m_pictureY);
    std::string type;
    std::string bytes;
    DiagramDataFromGraphic(*graphic, type, bytes);
    // An unchanged picture goes back as the very bytes it was read from, in place of the encoding
    // just made.
    if (!m_pictureBytes.empty() && !type.empty()) bytes = m_pictureBytes;
    TDiagramElement* data = image->AddChild("Data");
    data->SetAttribute("Type", type);
    data->Text = BytesToHex(bytes);
  }
  m_shadow.SaveToXml(*element.AddChild("Shadow"));

  TDiagramElement* text = element.AddChild("Text");
  text->SetBool("Editable", m_editable);
  text->SetInt("VerticalAlign", m_verticalAlign);
  text->SetBool("AutoFitText", m_autoFitText);
  text->SetBool("AutoFitHeightOnly", m_autoFitHeightOnly);
  text->SetBool("AutoFitOverrideDefaults", m_autoFitOverrideDefaults);
  text->SetInt("AutoFitMaxWidth", m_autoFitMaxWidth);
  text->SetBool("AutoDelete", m_autoDelete);
  text->SetInt("TextPaddingX", m_textPaddingX);
  text->SetInt("TextPaddingY", m_textPaddingY);
  text->SetInt("TextAngle", m_textAngle);
  text->AddChild("RichText")->Text = m_text;
  text->AddChild("PlainText")->Text = platform::ToUtf8(m_plainText);

  TDiagramElement* markers = element.AddChild("Markers");
  for (int slot = 0; slot < kNodeMarkerSlots; ++slot)
    markers->SetInt("Marker" + std::to_string(slot + 1), m_markers[static_cast<size_t>(slot)]);

  if (m_links.GetCount() > 0) {
    TDiagramElement* links = element.AddChild("Links");
    for (int i = 0; i < m_links.GetCount(); ++i) {
      TFlowItem* link = m_links.GetItem(i);
      TDiagramElement* child = links->AddChild("Link");
      child->SetInt("LinkID", link->UniqueID());
      // 1 when the connector begins at this node, 2 otherwise; one with both ends here is written
      // as 1.
      child->SetInt("Type", link->BeginNode() == this ? 1 : 2);
    }
  }
}

void TFlowNode::LoadFromXml(const TDiagramElement& element) {
  // The former state is put back at the end, not simply cleared, so a load running inside a larger
  // one does not end the outer one's loading state.
  const bool wasLoading = Loading();
  SetLoading(true);
  TFlowItem::LoadFromXml(element);
  ReadNodePart(element);
  SetLoading(wasLoading);
  // ReadNodePart bypasses the setters, so nothing has built the outline yet. It comes before the
  // text, whose area it sets.
  UpdatePolygon();
  // The text stays as stored; its attributes and layout are read from it.
  m_attributes.Update();
  RenderText();
}

void TFlowNode::ReadNodePart(const TDiagramElement& element) {
  m_type = static_cast<TNodeType>(element.GetOrdinal("Type", ntNone, kNodeTypeCount));
  // Each value is limited on its own, and the lower limit is negative for the extents too, so a
  // box can still arrive with a negative width or height.
  const auto coordinate = [&element](const char* name) {
    return std::clamp(element.GetInt(name, 0), -kDiagramCoordinateLimit, kDiagramCoordinateLimit);
  };
  StoreBounds(coordinate("Left"), coordinate("Top"), coordinate("Width"), coordinate("Height"));
  m_defaultWidth = m_width;
  m_defaultHeight = m_height;
  m_linkable = element.GetBool("Linkable", /*fallback=*/true);
  m_isExpanded = element.GetBool("IsExpanded", /*fallback=*/true);
  m_shapeAngle = element.GetOrdinal("ShapeAngle", 0, 361);
  // Equal angles mean that no turn is pending, one of the conditions MoveEdge needs to hold the
  // outline.
  m_outlineAngle = m_shapeAngle;
  m_flipVertical = element.GetBool("FlipVertical", /*fallback=*/false);
  m_flipHorizontal = element.GetBool("FlipHorizontal", /*fallback=*/false);

  LoadPenFromXml(element.Child("Pen"), m_pen);
  if (const TDiagramElement* background = element.Child("Background")) {
    m_background.LoadFromXml(*background);
    const TDiagramElement* image = background->Child("Image");
    const TDiagramElement* data = image ? image->Child("Data") : nullptr;
    // Without a Data element the mode, the offsets and the picture keep what the node had before.
    if (data) {
      m_pictureMode = static_cast<TPictureMode>(image->GetOrdinal("Mode", pmStretch, pmCustomPercent + 1));
      m_pictureX = image->GetInt("X", 0);
      m_pictureY = image->GetInt("Y", 0);
      const std::string* type = data->Attribute("Type");
      std::string bytes;
      std::unique_ptr<vcl::TGraphic> graphic;
      if (type && HexToBytes(data->Text, bytes)) graphic = GraphicFromDiagramData(*type, bytes);
      // Taken without the picture's change notice; what cannot be read leaves no picture.
      auto handler = std::move(m_picture.OnChange);
      m_picture.OnChange = nullptr;
      // The graphic is still owned by the local pointer and dies with this block, so the picture
      // has to end up with a copy of its own.
      m_picture.SetGraphic(graphic.get());
      m_picture.OnChange = std::move(handler);
      // The bytes are kept only when a graphic came out of them; otherwise a later picture could
      // be saved with bytes that never were a picture.
      m_pictureBytes = graphic ? std::move(bytes) : std::string();
      UpdateCachedImage();
    }
  }
  if (const TDiagramElement* shadow = element.Child("Shadow")) m_shadow.LoadFromXml(*shadow);

  const TDiagramElement* text = element.Child("Text");
  static const TDiagramElement empty;  // read only, for a node without a text part
  const TDiagramElement& t = text ? *text : empty;
  m_editable = t.GetBool("Editable", /*fallback=*/true);
  m_verticalAlign = static_cast<TVerticalAlign>(t.GetOrdinal("VerticalAlign", vaTop, vaIndeterminate + 1));
  m_autoFitText = t.GetBool("AutoFitText", /*fallback=*/true);
  m_autoFitHeightOnly = t.GetBool("AutoFitHeightOnly", /*fallback=*/true);
  m_autoFitOverrideDefaults = t.GetBool("AutoFitOverrideDefaults", /*fallback=*/false);
  // Text geometry from a file stays within the diagram's reach, as coordinates do.
  const auto extent = [&t](const char* name, int fallback, int low) {
    return std::clamp(t.GetInt(name, fallback), low, kDiagramCoordinateLimit);
  };
  m_autoFitMaxWidth = extent("AutoFitMaxWidth", 0, 0);
  m_autoDelete = t.GetBool("AutoDelete", /*fallback=*/false);
  m_textPaddingX = extent("TextPaddingX", 72, -kDiagramCoordinateLimit);
  m_textPaddingY = extent("TextPaddingY", 36, -kDiagramCoordinateLimit);
  m_textAngle = static_cast<TTextAngle>(t.GetOrdinal("TextAngle", taNone, ta270 + 1));
  const TDiagramElement* rich = t.Child("RichText");
  m_text = rich ? rich->Text : std::string();
  const TDiagramElement* plain = t.Child("PlainText");
  m_plainText = plain ? platform::FromUtf8(plain->Text) : std::u16string();

  const TDiagramElement* markers = element.Child("Markers");
  // Every slot is set, to -1 where the file says nothing, so no marker from before the read
  // survives. The names count from 1: slot 0 is Marker1.
  for (int slot = 0; slot < kNodeMarkerSlots; ++slot)
    m_markers[static_cast<size_t>(slot)] = markers ? markers->GetInt("Marker" + std::to_string(slot + 1), -1) : -1;

  if (const TDiagramElement* links = element.Child("Links")) {
    // The connector may not have been read yet, so only the two ids and the end (1 or 2, as
    // WriteNodePart gives it) are noted for later. Outside a diagram read there is no state to
    // note them in, and the links are passed over.
    if (TDiagramReadState* state = TFlowItems::ReadState()) {
      for (const auto& child : links->Children)
        state->AddFixUp({UniqueID(), child->GetInt("LinkID", 0), child->GetInt("Type", 0)});
    }
  }
}
