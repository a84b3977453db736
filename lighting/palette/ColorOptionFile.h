#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <json/json.h>
#include <optional>
#include <string>

namespace zorvek::lighting {

// One element of the colour file: a colour and, for favourites, the user
// data that marks a filled slot ("1").
struct ColorOptionSlot {
    bool hasColour = false; // the element carries a "color" string
    uint32_t colour = 0;    // always opaque (alpha 0xFF)
    std::string userData;
};

// The palette window's file "color_option_info.config" in the user's data
// folder: 20 preset colours, 20 favourite slots and the selected indexes.
// The default copy in the resources' "DefaultData" folder stands in for a
// missing or unusable user file. Every operation reads or writes the whole
// file; none throws, and a hostile file (wrong types, short arrays, huge
// indexes) reads as far as it is usable. Not thread-safe: the palette
// window uses it on the user-interface thread.
class ColorOptionFile {
public:
    static constexpr int kSlots = 20;
    static constexpr int kDefaultPreset = 4;
    static constexpr const char* kFileName = "color_option_info.config";
    static constexpr const char* kRootKey = "coloroptioninfo";
    static constexpr const char* kPresetsKey = "palletDialogcoloroption";
    static constexpr const char* kPresetSelectKey = "palletDialogcoloroption_selectitem";
    static constexpr const char* kFavouritesKey = "palletDialogcollectcoloroption";
    static constexpr const char* kFavouriteSelectKey = "palletDialogcollectcoloroption_selectitem";

    struct Contents {
        // False when neither the user's file nor the default copy was usable.
        bool loaded = false;
        // The stored preset index when it is 0..19, else kDefaultPreset.
        int selectedPreset = kDefaultPreset;
        std::array<ColorOptionSlot, kSlots> presets;
        std::array<ColorOptionSlot, kSlots> favourites;
    };

    // The user's file in paths::UserDataDir(), the default copy in
    // paths::ResourceDir()/DefaultData.
    ColorOptionFile();
    ColorOptionFile(std::string folder, std::string defaultPath);

    const std::string& Path() const { return m_path; }
    const std::string& DefaultPath() const { return m_defaultPath; }

    // Reads the user's file. When it is missing or unusable, the default copy
    // is read and saved as the user's file; an unusable user file is first
    // kept as Path() + ".broken".
    Contents Load() const;

    // Writes the preset colours (an empty entry leaves that element as it
    // is) and the selected preset into the user's file. 0, or -1 when the
    // file cannot be written.
    int SavePresets(const std::array<std::optional<uint32_t>, kSlots>& colours, int selected) const;
    // Writes the favourite slots (colour and user data; an empty entry leaves
    // that element as it is) and the selected favourite. 0 or -1.
    int SaveFavourites(const std::array<std::optional<ColorOptionSlot>, kSlots>& slots,
                       int selected) const;

    // True for a document the palette can use: an object with a
    // "coloroptioninfo" object.
    static bool IsUsable(const Json::Value& doc);
    // The contents of a usable document (loaded = true); defaults otherwise.
    static Contents Parse(const Json::Value& doc);

private:
    // Loads the user's file as an object with a "coloroptioninfo" object,
    // lets edit change that object and saves the file. 0 or -1.
    int Update(const std::function<void(Json::Value& info)>& edit) const;

    std::string m_folder;
    std::string m_path;
    std::string m_defaultPath;
};

} // namespace zorvek::lighting
