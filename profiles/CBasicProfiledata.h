#pragma once

#include "profiles/ProfileRecords.h"
#include "profiles/ProfileResult.h"

#include <json/json.h>
#include <string>
#include <vector>

namespace zorvek::profiles {

// The profile data object of a device: reads one section of the device's
// part ("Device"[device index]) of a profile document at a time into fixed
// records, falls back to the device's default profile when the profile lacks
// its section, writes records back into the document in memory, and saves
// the document. The mouse-pad uses this class as it is; the keyboard, mouse
// and headset add their own sections in subclasses.
//
// Not thread-safe: one device object uses its data object from one thread.
// Getters return the record by value and refresh the cached copy; setters
// change the section in memory only, nothing reaches the disk before one of
// the save operations runs.
class CBasicProfiledata {
public:
    CBasicProfiledata() = default;
    virtual ~CBasicProfiledata() = default;
    CBasicProfiledata(const CBasicProfiledata&) = default;
    CBasicProfiledata& operator=(const CBasicProfiledata&) = default;

    // Paths. An empty argument leaves the stored path unchanged.
    void SetProfilePath(const std::string& path);
    void SetDefaultProfilePath(const std::string& path);
    const std::string& GetProfilePath() const { return m_profilePath; }
    const std::string& GetDefaultProfilePath() const { return m_defaultProfilePath; }
    void SetLightConfigPath(const std::string& path) { m_lightConfigPath = path; }
    const std::string& GetLightConfigPath() const { return m_lightConfigPath; }
    void SetDeviceIndex(int index) { m_deviceIndex = index < 0 ? 0 : index; }
    int GetDeviceIndex() const { return m_deviceIndex; }

    // Loads "Device"[device index] of the document at path. When it is null
    // the default profile's element is copied into the document, which is
    // saved back (a profile is repaired the first time it is loaded; its
    // other members stay). Members the section lacks (a profile written by
    // an older version) are taken from the default profile's section, in
    // memory; the next save writes them. Returns a copy of the section (null
    // when the default profile lacks it too). LastLoadResult() says whether
    // the file could be read.
    Json::Value LoadDeviceSection(const std::string& path);
    // What the last LoadDeviceSection found: kDone when the file was read
    // (or is missing and was made), else the file's read refusal
    // (kUnreadable, kNotRegular, kTooLarge): the section then comes from the
    // default profile and the file is left as it is.
    ListResult LastLoadResult() const { return m_lastLoad; }
    // The same into the scratch section, used to edit a profile other than
    // the loaded one.
    Json::Value LoadScratchSection(const std::string& path);
    // Loads the light configuration document and returns a copy.
    Json::Value LoadLightConfig(const std::string& path);

    // The names ("LightName") of the user's lighting effects for this
    // device from the loaded light configuration, in order. False, with
    // names left as they were, when the configuration or its element for
    // this device is missing.
    bool GetUserLightNames(std::vector<std::string>& names) const;

    const Json::Value& GetDeviceSection() const { return m_section; }
    const Json::Value& GetScratchSection() const { return m_scratch; }

    // "LightInfo", all kinds; "AudioLightInfo", keyboard.
    LightRecord GetLightInfo();
    void SetLightInfo(const LightRecord& record);
    AudioLightRecord GetAudioLightInfo();
    void SetAudioLightInfo(const AudioLightRecord& record);
    // "LightList": one element per entry, null for an entry not present.
    std::vector<LightListEntry> GetLightList();
    void SetLightList(const std::vector<LightListEntry>& list);
    // The steps of the custom effect that the light configuration names for
    // the current mode (SelectItem); the effect file is looked up next to the
    // light configuration. Empty when anything is missing.
    std::vector<LightEffectStep> GetCustomEffectSteps();

    // "KeyList" of the device section and of the scratch section.
    std::vector<KeyAssignment> GetKeyList();
    void SetKeyList(const std::vector<KeyAssignment>& list);
    std::vector<KeyAssignment> GetScratchKeyList();
    void SetScratchKeyList(const std::vector<KeyAssignment>& list);

    // Saving; each returns true when the change was taken, and
    // LastSaveResult() says why not.
    // Save(): the members of the device section changed since the last save
    // or load (every member when none was) go into the process's shared
    // document of the profile file (ProfileStore), which writes it at once
    // or, while its writer runs, within ProfileStore::kWriteDelay.
    virtual bool Save();
    // Sets "Device"[device index] of the document at path to value and
    // writes it now; every other member survives. False, with nothing
    // written, when the file could not be read (a profile the program could
    // not read is never written over) or the document would be too large to
    // read back.
    virtual bool SaveDeviceSection(const Json::Value& value, const std::string& path);
    // The document SaveDeviceSection would write, without writing it (the
    // unwritten changes of path are written first); false when the file must
    // not be written over (state: what reading it found).
    bool ComposeSection(const Json::Value& value, const std::string& path, Json::Value& document,
                        json::FileState* state = nullptr) const;
    virtual bool SaveScratchSection(const std::string& path);
    // What the last save came to: kDone when the change was taken (written,
    // or to be written by the store's writer); the file's read refusal
    // (kUnreadable, kNotRegular, kTooLarge) when it was left as it is;
    // kTooLarge when the document would be too large to read back;
    // kWriteFailed when writing failed (also a failure of the store's
    // writer since the previous save).
    ListResult LastSaveResult() const { return m_lastSave; }

protected:
    // The section for reading with repairs in memory.
    Json::Value& Section() { return m_section; }
    // The member key of the section for a change (created when absent): the
    // next Save writes it.
    Json::Value& ChangeMember(const char* key);
    void MarkChanged(const char* key);
    // A key list of the device section in the form of "KeyList" under
    // another member.
    std::vector<KeyAssignment> ReadSectionKeys(const char* member) const;
    void WriteSectionKeys(const char* member, const std::vector<KeyAssignment>& list);
    // The member key of the device section; null when absent.
    const Json::Value& SectionMember(const char* key) const;

private:
    Json::Value LoadSection(const std::string& path, ListResult* refusal = nullptr);
    static void FillMissingMembers(Json::Value& section, const Json::Value& defaults);

    std::string m_profilePath;
    std::string m_defaultProfilePath;
    std::string m_lightConfigPath;
    int m_deviceIndex = 0;
    Json::Value m_section;
    Json::Value m_scratch;
    Json::Value m_lightConfig;
    LightRecord m_lightRecord;
    AudioLightRecord m_audioLight;
    std::vector<LightListEntry> m_lightList;
    std::vector<LightEffectStep> m_effectSteps;
    std::vector<KeyAssignment> m_keyList;
    std::vector<KeyAssignment> m_scratchKeyList;
    ListResult m_lastSave = ListResult::kDone;
    ListResult m_lastLoad = ListResult::kDone;
    std::vector<std::string> m_changed; // members of m_section not saved yet
};

} // namespace zorvek::profiles
