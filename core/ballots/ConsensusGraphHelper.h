#pragma once
// The graph slots of the results page: one request (a slot and the id of the element the
// user clicked) becomes the DIV that replaces the slot, holding the chart of the chosen
// result graph. The DIV keeps the slot's id, so the next request finds the slot again.
//
// The request text is "_"-separated parts: "average", "weightedaverage", "totalweighting",
// "weighting_<criterion>", "candidate_<candidate>", "question_<criterion>" or
// "score_<candidate>_<criterion>", with the persistent ids of the ballot's objects. A
// request that names no graph gives the blank one.

#include <memory>
#include <string>

class CConsensusDocument;
class CConsensusGraph;
class IGraphSizeInfo;

class CConsensusGraphHelper {
 public:
  // The document must outlive the helper; a null request is the empty text.
  CConsensusGraphHelper(CConsensusDocument* document, const char16_t* source);
  ~CConsensusGraphHelper();
  CConsensusGraphHelper(const CConsensusGraphHelper&) = delete;
  CConsensusGraphHelper& operator=(const CConsensusGraphHelper&) = delete;

  void SetVisible(bool visible) { m_bVisible = visible; }
  void SetRotateLabels(bool rotate) { m_bRotateLabels = rotate; }
  void SetGraphNumber(int number) { m_nGraphNumber = number; }

  // The slot's DIV around the chart, at the size given (600 x 400 without one).
  std::u16string GetGraph(IGraphSizeInfo* info);
  // A new graph of the kind the ballot type, slot and request choose; never null.
  std::unique_ptr<CConsensusGraph> GetCustom();
  // 30 with label rotation on, else 0.
  int GetLabelRotation() const { return m_bRotateLabels ? 30 : 0; }

 private:
  CConsensusDocument* m_pDocument;
  bool m_bVisible = true;
  bool m_bRotateLabels = true;
  int m_nGraphNumber = 0;
  std::u16string m_strSource;
};
