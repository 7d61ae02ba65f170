#pragma once
// Lines of the metric scatterplot that the document's page and the metrics view draw alike.

struct _xmlDoc;
class CScatterplotProxy;

// A black vertical line at the date of every milestone of the parsed metric XML whose
// "display" is "true"; a milestone whose date does not read as a date, or reads as day
// zero, is skipped.
void AddMilestoneLines(CScatterplotProxy& chart, _xmlDoc* doc);
