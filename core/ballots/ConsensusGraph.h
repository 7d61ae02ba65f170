#pragma once
// The result graphs of a consensus ballot: each kind turns the ballot's results into one
// bar chart and returns its markup. They read the ballot through its scoring and the
// survey beneath it and never change it; the counting kinds do refill the survey's one
// selection of stored answers, so two graphs of a ballot must not build at the same time.
//
// A graph is built for one request, asked once for its markup and deleted. Bars keep the
// order of the ballot's candidates, criteria or scale points. Titles that take captions
// replace the placeholders of their text by position: captions are data, never a format.

#include <string>

#include "platform/base/Com.h"

class CConsensusDocument;
class IGraphSizeInfo;

class CConsensusGraph {
 public:
  // The document must outlive the graph; the angle (degrees) turns the category labels.
  CConsensusGraph(CConsensusDocument* document, int labelAngle) : m_nLabelAngle(labelAngle), m_pDocument(document) {}
  virtual ~CConsensusGraph() = default;
  CConsensusGraph(const CConsensusGraph&) = delete;
  CConsensusGraph& operator=(const CConsensusGraph&) = delete;

  // The chart's markup (UTF-8) at the size given (600 x 400 without one); empty when a
  // candidate or criterion the graph names is not in the ballot.
  virtual std::string GetGraphMarkup(IGraphSizeInfo* info) = 0;

 protected:
  int m_nLabelAngle;
  CConsensusDocument* m_pDocument;
};

// Asks the user to pick a cell of the results table.
class CBlankGraph : public CConsensusGraph {
 public:
  using CConsensusGraph::CConsensusGraph;
  ~CBlankGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;
};

// The votes of each candidate of a multi-vote ballot.
class CMultiVoteDetailsGraph : public CConsensusGraph {
 public:
  using CConsensusGraph::CConsensusGraph;
  ~CMultiVoteDetailsGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;
};

// Each candidate's share of all votes, in percent.
class CMultiVoteSummaryGraph : public CConsensusGraph {
 public:
  using CConsensusGraph::CConsensusGraph;
  ~CMultiVoteSummaryGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;
};

// The average rating of every candidate on every criterion: one series per candidate.
class CRatingSummaryGraph : public CConsensusGraph {
 public:
  using CConsensusGraph::CConsensusGraph;
  ~CRatingSummaryGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;
};

// Each candidate's average over the criteria, weighted on request.
class CRatingAveragesGraph : public CConsensusGraph {
 public:
  CRatingAveragesGraph(CConsensusDocument* document, int labelAngle, bool weighted)
      : CConsensusGraph(document, labelAngle), m_bWeighted(weighted) {}
  ~CRatingAveragesGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;

 private:
  bool m_bWeighted;
};

// The weight of each criterion.
class CWeightingAnalysisGraph : public CConsensusGraph {
 public:
  using CConsensusGraph::CConsensusGraph;
  ~CWeightingAnalysisGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;
};

// One criterion across the candidates.
class CCriterionBreakdownGraph : public CConsensusGraph {
 public:
  CCriterionBreakdownGraph(CConsensusDocument* document, int labelAngle, GUID criterion)
      : CConsensusGraph(document, labelAngle), m_criterion(criterion) {}
  ~CCriterionBreakdownGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;

 private:
  GUID m_criterion;
};

// How the weight votes of one criterion spread over the scale.
class CWeightingDistributionGraph : public CConsensusGraph {
 public:
  CWeightingDistributionGraph(CConsensusDocument* document, int labelAngle, GUID criterion)
      : CConsensusGraph(document, labelAngle), m_criterion(criterion) {}
  ~CWeightingDistributionGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;

 private:
  GUID m_criterion;
};

// One candidate across the criteria.
class CCandidateBreakdownGraph : public CConsensusGraph {
 public:
  CCandidateBreakdownGraph(CConsensusDocument* document, int labelAngle, GUID candidate)
      : CConsensusGraph(document, labelAngle), m_candidate(candidate) {}
  ~CCandidateBreakdownGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;

 private:
  GUID m_candidate;
};

// How the votes of one cell of the results table spread over the rating scale.
class CCellBreakdownGraph : public CConsensusGraph {
 public:
  CCellBreakdownGraph(CConsensusDocument* document, int labelAngle, GUID candidate, GUID criterion)
      : CConsensusGraph(document, labelAngle), m_candidate(candidate), m_criterion(criterion) {}
  ~CCellBreakdownGraph() override = default;
  std::string GetGraphMarkup(IGraphSizeInfo* info) override;

 private:
  GUID m_candidate;
  GUID m_criterion;
};
