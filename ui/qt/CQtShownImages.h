#pragma once

#include <memory>
#include <vector>

namespace DuiLib {

struct CQtPicture;

// The pictures one widget shows: it holds them, so that they stay decoded
// and scaled for as long as they are on screen, and lets them go when it is
// hidden. A paint of the whole widget replaces the set; a paint of a part of
// it adds what that part drew.
class CQtShownImages {
public:
    void BeginPaint(bool whole);
    void Keep(const std::shared_ptr<const CQtPicture>& picture);
    void EndPaint();
    // The widget is hidden or going away.
    void Release();
    int Count() const { return static_cast<int>(m_held.size()); }

private:
    std::vector<std::shared_ptr<const CQtPicture>> m_held;
    std::vector<std::shared_ptr<const CQtPicture>> m_pass;
    bool m_whole = false;
};

} // namespace DuiLib
