#include "core/vsm/VsmActivity.h"

#include <string_view>

CVsmActivity::CVsmActivity()
    : CDocumentActivity(u"vsmshapedata",
                     {u"name", u"caption", u"comments", u"sequenceid", u"operatoravailabilitypct", u"cycletime",
                      u"batchsize", u"bufferstocksize", u"changeovertime", u"distance", u"machineavailabilitypct",
                      u"defect", u"everypartevery", u"firstpassyield", u"inventory", u"numberofkanbans",
                      u"quantityperkanban", u"nvact", u"machineruntime", u"operators", u"inventorytime",
                      u"safetystocksize", u"supermarketsize", u"uptimepct", u"vact", u"changeovertimeunits",
                      u"cycletimeunits", u"distanceunits", u"everyparteveryunits", u"machineruntimeunits",
                      u"nvactunits", u"inventorytimeunits", u"vactunits"}) {}

CVsmActivity::~CVsmActivity() { NotifyDestroying(); }

std::u16string CVsmActivity::GetPath() const {
  return (GetDocument() ? GetDocument()->GetName() : std::u16string()) + u" - " + GetName();
}

std::u16string CVsmActivity::GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) {
  if (std::u16string_view(key ? key : u"") == u"path") return GetPath();
  return CKeyedDataItem::GetPropertyImpl(key, option);
}

CVsmMapData::CVsmMapData()
    : CKeyedDataItem(u"vsmmapdata",
                     {u"breakminutespershift", u"customerdemand", u"dayspermonth", u"daysperweek", u"totaldistance",
                      u"hourspershift", u"hoursperday", u"leadtime", u"shiftsperday", u"takttime", u"totalcycletime",
                      u"wiptime", u"totalvatime", u"totalnvatime", u"wiptimeunits", u"customerdemandunits",
                      u"takttimeunits", u"totaldistanceunits", u"leadtimeunits", u"totalcycletimeunits",
                      u"totalvatimeunits", u"totalnvatimeunits"}) {}

CVsmMapData::~CVsmMapData() { NotifyDestroying(); }
