/*
 * Fills the process-wide tables of resource names and language texts from files. LoadResource
 * parses an XML list into the name-to-path map. LoadLanguage parses a flat JSON object into the
 * text map, informs the backend and makes every window reload its texts; each loader replaces its
 * map only after a successful read. Relative paths are resolved against the resource path. The
 * static helpers read the language list and a PNG's size without touching the instance.
 */
#include "ui/CResourceManager.h"

#include "common/JsonAccess.h"
#include "common/JsonFile.h"
#include "common/Log.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CUiBackend.h"
#include "ui/UiParse.h"

#include <cstring>
#include <fstream>
#include <tinyxml2.h>

namespace DuiLib {

namespace {

namespace json = zorvek::json;

// Walks the whole element tree depth-first, so grouping elements without attributes are allowed.
// Any element with "name" and "value" (or "path" when "value" is absent) adds an entry, and a
// later duplicate name overwrites an earlier one.
void CollectResources(const tinyxml2::XMLElement* element, std::map<CDuiString, CDuiString>& out) {
    for (auto* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        const char* value = e->Attribute("value");
        if (!value)
            value = e->Attribute("path");
        if (name && value)
            out[name] = parse::SlashPath(value);
        CollectResources(e, out);
    }
}

// Assembles four bytes most significant first, as PNG stores its integers; for example, bytes 00
// 00 01 00 give 256.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace

CResourceManager& CResourceManager::GetInstance() {
    static CResourceManager instance;
    return instance;
}

CDuiString CResourceManager::ResolvePath(const CDuiString& file) {
    CDuiString path = parse::SlashPath(file);
    // Only a leading '/' marks a path as absolute. Anything else, including an empty name, is
    // appended to the resource path, which ends in '/'.
    if (!path.empty() && path.front() == '/')
        return path;
    return CPaintManagerUI::GetResourcePath() + path;
}

bool CResourceManager::LoadResource(const CDuiString& resXml) {
    tinyxml2::XMLDocument doc;
    CDuiString path = ResolvePath(resXml);
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        ZLOG_ERROR("ui", "resource list %s unreadable: %s", path.c_str(), doc.ErrorStr());
        return false;
    }
    std::map<CDuiString, CDuiString> resources;
    CollectResources(doc.RootElement(), resources);
    // The whole map is replaced, so names missing from the new file are dropped.
    m_resources = std::move(resources);
    return true;
}

CDuiString CResourceManager::GetXmlFile(const CDuiString& name) const {
    auto it = m_resources.find(name);
    return it == m_resources.end() ? name : it->second;
}

bool CResourceManager::LoadLanguage(const CDuiString& file) {
    CDuiString path = ResolvePath(file);
    Json::Value root = json::LoadJsonFile(path);
    if (!root.isObject()) {
        ZLOG_ERROR("ui", "language file %s unreadable or not a JSON object", path.c_str());
        return false;
    }
    std::map<CDuiString, CDuiString> texts;
    for (const auto& key : root.getMemberNames()) {
        const Json::Value& v = root[key];
        // Non-string members such as numbers or nested objects are skipped without error.
        if (v.isString())
            texts[key] = v.asString();
    }
    // The file name is recorded and the backend told before SetTexts. That way, when the windows
    // reload, the file name and the new texts are both in place.
    m_languageFile = file;
    CUiBackend::Get().LanguageChanged(file);
    SetTexts(std::move(texts));
    return true;
}

void CResourceManager::SetTexts(std::map<CDuiString, CDuiString> texts) {
    m_texts = std::move(texts);
    CPaintManagerUI::ReloadAllTexts();
}

const CDuiString* CResourceManager::FindText(const CDuiString& key) const {
    // An empty key never matches, so GetText returns it unchanged.
    if (key.empty())
        return nullptr;
    auto it = m_texts.find(key);
    return it == m_texts.end() ? nullptr : &it->second;
}

CDuiString CResourceManager::GetText(const CDuiString& key) const {
    const CDuiString* text = FindText(key);
    return text ? *text : key;
}

void CResourceManager::Release() {
    m_resources.clear();
    m_texts.clear();
    m_languageFile.clear();
}

std::vector<LanguageEntry> CResourceManager::LoadLanguageList(const CDuiString& path) {
    std::vector<LanguageEntry> list;
    const Json::Value root = json::LoadJsonFile(path);
    const Json::Value& items = json::Member(root, "Language");
    for (unsigned i = 0; i < json::Size(items); ++i) {
        const Json::Value& item = json::Element(items, i);
        if (!item.isObject())
            continue;
        const Json::Value& id = json::Member(item, "Language_ID");
        LanguageEntry entry;
        entry.name = json::AsString(json::Member(item, "Language_name"));
        entry.file = json::AsString(json::Member(item, "Language_file"));
        // The id falls back to 0 when "Language_ID" is absent or not an integer.
        entry.id = id.isInt() ? id.asInt() : 0;
        entry.text = json::AsString(json::Member(item, "Language_text"));
        list.push_back(entry);
    }
    return list;
}

DuiSize CResourceManager::GetImageSize(const CDuiString& file) {
    std::ifstream in(ResolvePath(file), std::ios::binary);
    // 24 bytes cover the 8-byte signature, the 4-byte chunk length, the 4-byte "IHDR" type, then
    // width and height at 4 bytes each. A shorter file yields {0, 0}.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return {};
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return {};
    uint32_t w = BigEndian32(header + 16);
    uint32_t h = BigEndian32(header + 20);
    // Zero and values above 65535 are rejected, which also keeps the cast to int exact.
    if (w == 0 || h == 0 || w > 65535 || h > 65535)
        return {};
    return {static_cast<int>(w), static_cast<int>(h)};
}

} // namespace DuiLib
