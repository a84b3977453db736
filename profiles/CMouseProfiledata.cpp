/*
 * Maps the mouse sections of the profile document to plain records. Getters read through
 * SectionMember, refresh the cached members and return them; setters store the record in the cache
 * and write it through ChangeMember. Each DPI stage holds its X and Y values as separate low and
 * high bytes, split on read and joined again through DpiX/DpiY on write. The system record uses
 * one field table for both directions, while its report rate lives in the separate "ReportStages"
 * section.
 */
#include "profiles/CMouseProfiledata.h"

#include "common/JsonAccess.h"

namespace zorvek::profiles {
namespace {

using json::AsByte;
using json::AsWord;
using json::Element;
using json::Member;
using json::Size;

using SystemField = json::FieldKey<MouseSystemRecord, std::uint16_t>;
// One table drives both ReadFields and WriteFields, so each key spelled here is exactly the member
// both read and written; changing a key changes both directions at once.
const SystemField kSystemFields[] = {{"DoubleClickTime", &MouseSystemRecord::doubleClickTime},
                                     {"MouseSpeed", &MouseSystemRecord::mouseSpeed},
                                     {"PointerPrecision", &MouseSystemRecord::pointerPrecision},
                                     {"ScorllPage", &MouseSystemRecord::scrollPage},
                                     {"WheelScorlllinse", &MouseSystemRecord::wheelScrollLines}};

// Reads one element of "StageDPIs". The 16-bit DPI words are split into bytes: an X of 1600
// (0x0640) gives dpiXLow 0x40 and dpiXHigh 0x06.
DpiStage ReadStage(const Json::Value& item) {
    DpiStage s;
    s.enabled = AsByte(Member(item, "StageActive"));
    s.separateXY = AsByte(Member(item, "StageXY"));
    std::uint16_t x = AsWord(Member(item, "StageDPIX"));
    std::uint16_t y = AsWord(Member(item, "StageDPIY"));
    s.dpiXLow = static_cast<std::uint8_t>(x);
    s.dpiXHigh = static_cast<std::uint8_t>(x >> 8);
    s.dpiYLow = static_cast<std::uint8_t>(y);
    s.dpiYHigh = static_cast<std::uint8_t>(y >> 8);
    s.red = AsByte(Member(item, "StageColorR"));
    s.green = AsByte(Member(item, "StageColorG"));
    s.blue = AsByte(Member(item, "StageColorB"));
    return s;
}

} // namespace

std::vector<DpiStage> CMouseProfiledata::GetDpiStages() {
    const Json::Value& dpi = SectionMember("DPIStages");
    // Without the section the cache is returned as it stands, so callers see the stages last read
    // or set.
    if (dpi.isNull())
        return m_stages;
    m_stageActive = json::AsInt(Member(dpi, "StageActive"));
    const Json::Value& list = Member(dpi, "StageDPIs");
    // A shorter list on disk leaves the extra cached stages in place: a cache of 5 and a file of 3
    // returns 5, with only the first 3 refreshed.
    for (unsigned i = 0; i < Size(list); ++i) {
        DpiStage stage = ReadStage(Element(list, i));
        if (i < m_stages.size())
            m_stages[i] = stage;
        else
            m_stages.push_back(stage);
    }
    return m_stages;
}

void CMouseProfiledata::SetDpiStages(const std::vector<DpiStage>& list) {
    m_stages = list;
    Json::Value& stages = json::Slot(ChangeMember("DPIStages"), "StageDPIs");
    // Only indices below list.size() are written here; elements already in the document beyond
    // that are not touched by this loop.
    for (unsigned i = 0; i < list.size(); ++i) {
        Json::Value& item = json::SlotAt(stages, i);
        const DpiStage& s = list[i];
        json::Slot(item, "StageActive") = s.enabled;
        json::Slot(item, "StageXY") = s.separateXY;
        // DpiX/DpiY rejoin the low and high bytes that ReadStage split.
        json::Slot(item, "StageDPIX") = s.DpiX();
        json::Slot(item, "StageDPIY") = s.DpiY();
        json::Slot(item, "StageColorR") = s.red;
        json::Slot(item, "StageColorG") = s.green;
        json::Slot(item, "StageColorB") = s.blue;
    }
}

void CMouseProfiledata::SetDpiStageActive(int stage) {
    m_stageActive = stage;
    json::Slot(ChangeMember("DPIStages"), "StageActive") = stage;
}

MouseSystemRecord CMouseProfiledata::GetMouseSystem() {
    const Json::Value& s = SectionMember("SystemStages");
    MouseSystemRecord r;
    // Without "SystemStages" a default-constructed record is cached and returned, and reportRate
    // is read only when that section exists, although it comes from "ReportStages".
    if (!s.isNull()) {
        json::ReadFields(s, r, kSystemFields);
        r.reportRate = AsWord(Member(SectionMember("ReportStages"), "StageActive"));
    }
    m_system = r;
    return r;
}

void CMouseProfiledata::SetMouseSystem(const MouseSystemRecord& r) {
    m_system = r;
    json::WriteFields(ChangeMember("SystemStages"), r, kSystemFields);
    // The report rate goes to "StageActive" of "ReportStages", where GetMouseSystem reads it.
    json::Slot(ChangeMember("ReportStages"), "StageActive") = r.reportRate;
}

std::vector<CorrectEntry> CMouseProfiledata::GetCorrectInfo() {
    const Json::Value& list = SectionMember("CorrectInfo");
    // Sized from the list up front, so entry i is filled from element i.
    std::vector<CorrectEntry> result(Size(list));
    for (unsigned i = 0; i < result.size(); ++i) {
        const Json::Value& item = Element(list, i);
        result[i].pixThresh = AsByte(Member(item, "CorrectPixThresh"));
        result[i].minSq = AsByte(Member(item, "CorrectMinSq"));
        result[i].select = AsByte(Member(item, "CorrectSelect"));
        result[i].name = json::AsString(Member(item, "CorrectName"));
    }
    m_correct = result;
    return result;
}

} // namespace zorvek::profiles
