#pragma once

#include "profiles/CBasicProfiledata.h"

namespace zorvek::profiles {

// The mouse's profile data: adds "DPIStages", "SystemStages" (mouse form)
// with "ReportStages", and "CorrectInfo". Not thread-safe.
class CMouseProfiledata : public CBasicProfiledata {
public:
    // Without "DPIStages" the cached list unchanged. Otherwise the stages
    // read overwrite the cached list position by position (stages beyond the
    // cache's end are appended, cached stages beyond the read count remain)
    // and "StageActive" becomes the current stage number.
    std::vector<DpiStage> GetDpiStages();
    // Stores the list and writes all seven members of every stage.
    void SetDpiStages(const std::vector<DpiStage>& list);
    void SetDpiStageActive(int stage);
    int GetDpiStageActive() const { return m_stageActive; }

    MouseSystemRecord GetMouseSystem();
    void SetMouseSystem(const MouseSystemRecord& record);

    // "CorrectInfo" (read only).
    std::vector<CorrectEntry> GetCorrectInfo();

private:
    std::vector<DpiStage> m_stages;
    int m_stageActive = 0;
    MouseSystemRecord m_system;
    std::vector<CorrectEntry> m_correct;
};

} // namespace zorvek::profiles
