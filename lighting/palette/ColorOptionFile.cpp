/*
 * Reads and writes the palette window's colour file as JSON. Load parses the user's file; when
 * that is unusable it keeps a .broken copy of non-empty text, falls back to the default copy and
 * saves it in the user's place. Parse turns a usable document into Contents slot by slot. Both
 * save methods go through Update, which reloads the whole file, lets a lambda change the root
 * object and writes it back, so keys the lambda does not touch survive.
 */
#include "lighting/palette/ColorOptionFile.h"

#include "common/JsonFile.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "lighting/LightColours.h"

#include <functional>
#include <string_view>
#include <utility>

namespace zorvek::lighting {

namespace {

constexpr const char* kLog = "palette";

// A member of an object; null for a missing member or a value that is not
// an object.
const Json::Value* Member(const Json::Value& object, std::string_view key) {
    // find is only called on objects, so any other value, including null, gives null.
    if (!object.isObject())
        return nullptr;
    return object.find(key.data(), key.data() + key.size());
}

// The element of an array member of info, made an object first (a missing
// member becomes an array; a shorter array grows with empty objects).
Json::Value& Element(Json::Value& info, const char* key, int index) {
    // Asking for element 5 of a two-element array appends four empty objects at indexes 2 to 5; a
    // non-object element is replaced, while an existing object keeps its other keys.
    Json::Value& array = info[key];
    if (!array.isArray())
        array = Json::Value(Json::arrayValue);
    auto wanted = static_cast<Json::ArrayIndex>(index);
    while (array.size() <= wanted)
        array.append(Json::Value(Json::objectValue));
    Json::Value& element = array[wanted];
    if (!element.isObject())
        element = Json::Value(Json::objectValue);
    return element;
}

// Element i of an array member, or null when there is none.
const Json::Value* Find(const Json::Value& info, const char* key, int index) {
    const Json::Value* array = Member(info, key);
    // A missing or non-array member, a short array or a non-object element gives null, which
    // ParseSlot reads as an empty slot.
    if (!array || !array->isArray() || static_cast<Json::ArrayIndex>(index) >= array->size())
        return nullptr;
    const Json::Value& element = (*array)[static_cast<Json::ArrayIndex>(index)];
    return element.isObject() ? &element : nullptr;
}

ColorOptionSlot ParseSlot(const Json::Value* element) {
    ColorOptionSlot slot;
    if (!element)
        return slot;
    const Json::Value* colour = Member(*element, "color");
    if (colour && colour->isString()) {
        slot.hasColour = true;
        // The window always works with opaque colours.
        slot.colour = ParseColourHex(colour->asString()) | 0xFF000000u;
    }
    const Json::Value* user = Member(*element, "UserData");
    if (user && user->isString())
        slot.userData = user->asString();
    return slot;
}

} // namespace

ColorOptionFile::ColorOptionFile()
    : ColorOptionFile(paths::UserDataDir(),
                      paths::Join(paths::Join(paths::ResourceDir(), "DefaultData"), kFileName)) {}

// m_path is built from m_folder in the initialiser list, which works because m_folder is declared
// first.
ColorOptionFile::ColorOptionFile(std::string folder, std::string defaultPath)
    : m_folder(std::move(folder)), m_path(paths::Join(m_folder, kFileName)),
      m_defaultPath(std::move(defaultPath)) {}

bool ColorOptionFile::IsUsable(const Json::Value& doc) {
    const Json::Value* info = Member(doc, kRootKey);
    return info && info->isObject();
}

ColorOptionFile::Contents ColorOptionFile::Parse(const Json::Value& doc) {
    Contents contents;
    if (!IsUsable(doc))
        return contents;
    contents.loaded = true;
    const Json::Value& info = *Member(doc, kRootKey);
    const Json::Value* selected = Member(info, kPresetSelectKey);
    // Only an integer 0..19 replaces kDefaultPreset; a string, a negative number or 20 keeps 4.
    if (selected && selected->isInt() && selected->asInt() >= 0 && selected->asInt() < kSlots)
        contents.selectedPreset = selected->asInt();
    for (int i = 0; i < kSlots; ++i) {
        // Each index is looked up on its own, so a short or broken array still yields every usable
        // slot.
        contents.presets[i] = ParseSlot(Find(info, kPresetsKey, i));
        contents.favourites[i] = ParseSlot(Find(info, kFavouritesKey, i));
    }
    return contents;
}

ColorOptionFile::Contents ColorOptionFile::Load() const {
    std::string text;
    json::FileState state = json::ReadFileText(m_path, text);
    Json::Value user = json::ParseJsonText(text);
    if (IsUsable(user))
        return Parse(user);
    // A file that could not be read is left as it is.
    bool replace = json::MayReplace(state);
    // The copy is written first; if writing the .broken file fails, replace turns false so that
    // text is not overwritten.
    if (replace && !text.empty()) {
        ZLOG_WARN(kLog, "%s is not a colour file; keeping a copy as .broken", m_path.c_str());
        replace = json::WriteFileAtomically(m_path + ".broken", text) == 0;
    }
    Json::Value fallback = json::LoadJsonFile(m_defaultPath);
    // With no usable default either, the result has loaded false and nothing is written.
    if (!IsUsable(fallback)) {
        ZLOG_ERROR(kLog, "no usable colour file: %s nor %s", m_path.c_str(), m_defaultPath.c_str());
        return Contents{};
    }
    // A failed write is only logged; the default contents are still returned.
    if (replace && (!json::MakeFolders(m_folder) || json::SaveJsonFile(m_path, fallback) != 0))
        ZLOG_ERROR(kLog, "cannot write %s", m_path.c_str());
    return Parse(fallback);
}

int ColorOptionFile::Update(const std::function<void(Json::Value& info)>& edit) const {
    // Folders are made before loading so a first save can create the file.
    if (!json::MakeFolders(m_folder))
        return -1;
    Json::Value doc;
    if (!json::LoadJsonObjectForUpdate(m_path, doc))
        return -1; // a file that could not be read is not written over
    // A missing or non-object root becomes an empty object, so edit always gets an object.
    Json::Value& info = doc[kRootKey];
    if (!info.isObject())
        info = Json::Value(Json::objectValue);
    edit(info);
    return json::SaveJsonFile(m_path, doc);
}

int ColorOptionFile::SavePresets(const std::array<std::optional<uint32_t>, kSlots>& colours,
                                 int selected) const {
    return Update([&](Json::Value& info) {
        for (int i = 0; i < kSlots; ++i)
            if (colours[i])
                Element(info, kPresetsKey, i)["color"] = ColourHex(*colours[i]);
        // The selection is written as given, without the 0..19 check Parse applies when reading.
        info[kPresetSelectKey] = selected;
    });
}

int ColorOptionFile::SaveFavourites(const std::array<std::optional<ColorOptionSlot>, kSlots>& slots,
                                    int selected) const {
    return Update([&](Json::Value& info) {
        for (int i = 0; i < kSlots; ++i) {
            if (!slots[i])
                continue;
            Json::Value& element = Element(info, kFavouritesKey, i);
            element["color"] = ColourHex(slots[i]->colour);
            element["UserData"] = slots[i]->userData;
        }
        // Stored under its own key, which Parse does not read back.
        info[kFavouriteSelectKey] = selected;
    });
}

} // namespace zorvek::lighting
