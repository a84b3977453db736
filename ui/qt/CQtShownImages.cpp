/*
 * Collects each picture drawn in a paint pass once, then on EndPaint replaces the held set with
 * them after a whole-widget paint or adds them to it after a partial one; Release drops both
 * lists.
 */
#include "ui/qt/CQtShownImages.h"

#include <algorithm>

namespace DuiLib {

namespace {

using Held = std::vector<std::shared_ptr<const CQtPicture>>;

void AddOnce(Held& held, const std::shared_ptr<const CQtPicture>& picture) {
    if (std::find(held.begin(), held.end(), picture) == held.end())
        held.push_back(picture);
}

} // namespace

void CQtShownImages::BeginPaint(bool whole) {
    m_whole = whole;
    m_pass.clear();
}

void CQtShownImages::Keep(const std::shared_ptr<const CQtPicture>& picture) {
    AddOnce(m_pass, picture);
}

void CQtShownImages::EndPaint() {
    if (m_whole) {
        m_held.swap(m_pass);
    } else {
        for (const auto& picture : m_pass)
            AddOnce(m_held, picture);
    }
    m_pass.clear();
}

void CQtShownImages::Release() {
    m_held.clear();
    m_pass.clear();
}

} // namespace DuiLib
