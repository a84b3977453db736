#pragma once

namespace DuiLib {

// Display scale of one window: 96 dots per inch is 100 %.
class CDPI {
public:
    int GetDPI() const { return m_dpi; }
    void SetDPI(int dpi) { m_dpi = dpi > 0 ? dpi : 96; }
    int GetScale() const { return m_dpi * 100 / 96; }
    int Scale(int value) const { return value * m_dpi / 96; }

private:
    int m_dpi = 96;
};

} // namespace DuiLib
