/*
 * Keeps the "Device" object between Load, which prefers the user's file and may copy the default
 * in, and Save, which merges it back.
 */
#include "lighting/music/CAudioFile.h"

#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"

namespace zorvek::lighting {

namespace {

constexpr const char* kDevice = "Device";

} // namespace

CAudioFile::CAudioFile(std::string userFolder, std::string defaultFolder)
    : m_userFolder(std::move(userFolder)), m_defaultFolder(std::move(defaultFolder)) {}

std::string CAudioFile::UserPath() const {
    return paths::Join(m_userFolder, kFileName);
}

std::string CAudioFile::DefaultPath() const {
    return paths::Join(m_defaultFolder, kFileName);
}

void CAudioFile::Load() {
    json::JsonDocument user = json::ReadJsonDocument(UserPath());
    // The user's copy counts only when it parsed and both its root and its "Device" are objects.
    if (user.parsed && user.root.isObject() && user.root[kDevice].isObject()) {
        m_device = user.root[kDevice];
        return;
    }
    Json::Value defaults = json::LoadJsonFile(DefaultPath());
    // Without a usable default "Device", m_device becomes an empty object, so Styles and Save
    // still work on an object.
    m_device = defaults.isObject() && defaults[kDevice].isObject() ? defaults[kDevice]
                                                                   : Json::Value(Json::objectValue);
    if (!json::MayReplace(user.state) || !defaults.isObject())
        return;
    // A damaged file is kept beside before the default takes its place.
    if (user.Malformed() && json::KeepBrokenCopy(UserPath()).empty())
        return;
    json::MakeFolders(m_userFolder);
    if (json::SaveJsonFile(UserPath(), defaults) != 0)
        ZLOG_WARN("music", "%s could not be written", UserPath().c_str());
}

int CAudioFile::Save(const MusicStyles& styles) {
    styles.IntoDevice(m_device);
    Json::Value document;
    // m_device already holds the new styles here, so a failed read still leaves them in memory.
    if (!json::LoadJsonObjectForUpdate(UserPath(), document)) {
        ZLOG_WARN("music", "%s cannot be read: the music styles are not saved", UserPath().c_str());
        return -1;
    }
    document[kDevice] = m_device;
    json::MakeFolders(m_userFolder);
    return json::SaveJsonFile(UserPath(), document) == 0 ? 0 : -1;
}

} // namespace zorvek::lighting
