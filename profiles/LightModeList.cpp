/*
 * Reads a device class's light modes from a defaults file. The class's element of
 * "DefaultLightName" gives, per mode, a name, a visibility flag and a device code. These are kept
 * in three parallel vectors indexed by mode, and CodeOf and ModeOfCode translate between mode
 * index and code.
 */
#include "profiles/LightModeList.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"

namespace zorvek::profiles {

using json::LoadJsonFile;

using namespace json;

namespace {

const Json::Value& ClassArray(const Json::Value& root, const char* key, int defaultsIndex) {
    // A negative defaultsIndex selects nothing.
    if (defaultsIndex < 0)
        return Json::Value::nullSingleton();
    return Element(Member(root, key), static_cast<unsigned>(defaultsIndex));
}

} // namespace

bool LightModeList::Load(const std::string& path, int defaultsIndex) {
    // The vectors are cleared first, so a failed Load leaves no modes from an earlier file.
    m_names.clear();
    m_visible.clear();
    m_codes.clear();
    const Json::Value root = LoadJsonFile(path);
    const Json::Value& modes = ClassArray(root, "DefaultLightName", defaultsIndex);
    if (!modes.isArray())
        return false;
    for (unsigned i = 0; i < Size(modes); ++i) {
        const Json::Value& mode = Element(modes, i);
        m_names.push_back(AsString(Member(mode, "LightName")));
        m_visible.push_back(AsFlag(Member(mode, "visible")));
        m_codes.push_back(AsInt(Member(mode, "value")));
    }
    return true;
}

int LightModeList::CodeOf(int mode) const {
    if (mode < 0 || mode >= Count())
        return -1;
    return m_codes[static_cast<size_t>(mode)];
}

int LightModeList::ModeOfCode(int code) const {
    // The first mode carrying the code wins; the result is -1 when no mode has it.
    for (size_t i = 0; i < m_codes.size(); ++i) {
        if (m_codes[i] == code)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> LoadAreaLightNames(const std::string& path, int defaultsIndex) {
    std::vector<std::string> names;
    const Json::Value root = LoadJsonFile(path);
    const Json::Value& areas = ClassArray(root, "AreaLightName", defaultsIndex);
    // Only the area names are read, in file order, with no visibility or code.
    for (unsigned i = 0; i < Size(areas); ++i)
        names.push_back(AsString(Member(Element(areas, i), "LightName")));
    return names;
}

} // namespace zorvek::profiles
