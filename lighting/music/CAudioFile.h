#pragma once

#include "lighting/music/MusicStyles.h"

#include <json/json.h>
#include <string>

namespace zorvek::lighting {

// "AudioFile.json": the music styles, one copy in the user's data folder and
// one in the installation's "DefaultData". The "Device" object is kept in
// memory from Load on; Save writes the styles into it and replaces the
// user's file's "Device" with it (the rest of the file stays), crash-safe.
// A user's file that cannot be read is never written over. Resetting a
// device's profile leaves the file alone: the styles are no device's.
// User-interface thread.
class CAudioFile {
public:
    static constexpr const char* kFileName = "AudioFile.json";

    // userFolder: the user's data folder; defaultFolder: "DefaultData".
    CAudioFile(std::string userFolder, std::string defaultFolder);

    // The user's file's "Device"; when it has none, the default file is
    // saved as the user's file and its "Device" taken.
    void Load();
    MusicStyles Styles() const { return MusicStyles::FromDevice(m_device); }
    // 0 when written; non-zero when the user's file could not be read or
    // written (the styles are then kept in memory only).
    int Save(const MusicStyles& styles);

    std::string UserPath() const;
    std::string DefaultPath() const;

private:
    std::string m_userFolder;
    std::string m_defaultFolder;
    Json::Value m_device{Json::objectValue};
};

} // namespace zorvek::lighting
