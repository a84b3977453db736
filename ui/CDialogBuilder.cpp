/*
 * Builds a tree of controls from tinyxml2 layouts, from a file or from text. Create and
 * CreateFromText parse the document and hand its root to Build, which reads an optional Window
 * element's settings and then has ParseChildren turn the first control element and its siblings
 * into controls. MakeControl looks a tag up in the built-in table first, then in the callback,
 * then in the process-wide registry. Include elements run a fresh builder for each copy.
 * Thread-local counters limit both the include nesting depth and the total number of includes
 * shared by one outermost build.
 */
#include "ui/CDialogBuilder.h"

#include "common/Log.h"
#include "ui/CButtonUI.h"
#include "ui/CCheckBoxUI.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/CEditUI.h"
#include "ui/CHorizontalLayoutUI.h"
#include "ui/CListContainerElementUI.h"
#include "ui/CListTextElementUI.h"
#include "ui/CListUI.h"
#include "ui/CMenuElementUI.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CSliderUI.h"
#include "ui/CTabLayoutUI.h"
#include "ui/CTextUI.h"
#include "ui/CVerticalLayoutUI.h"
#include "ui/UiParse.h"

#include <algorithm>
#include <tinyxml2.h>

namespace DuiLib {

namespace {

// Nesting limits against hostile or looping layouts (a layout including itself).
constexpr int kMaxDepth = 64;
constexpr int kMaxIncludeDepth = 8;
// Number of Create calls active on this thread; each Include adds one level through a nested
// builder.
thread_local int t_includeDepth = 0;
// Includes the outermost build on this thread may still make.
thread_local int t_includesLeft = CDialogBuilder::kMaxIncludes;

// A function-local static, so it is constructed on first use, even when a registration comes from
// another static initializer.
std::map<CDuiString, CDialogBuilder::Factory>& Registry() {
    static std::map<CDuiString, CDialogBuilder::Factory> registry;
    return registry;
}

template <typename T>
CControlUI* Make() {
    return new T;
}

// Decrements the depth on every return path of Create, including the early error returns.
struct IncludeGuard {
    IncludeGuard() { ++t_includeDepth; }
    ~IncludeGuard() { --t_includeDepth; }
};

} // namespace

void CDialogBuilder::RegisterControl(const CDuiString& tag, Factory factory) {
    // A second registration of the same tag replaces the first. A tag already in the built-in
    // table never reaches the registry.
    Registry()[tag] = factory;
}

CControlUI* CDialogBuilder::CreateBuiltin(const CDuiString& tag) {
    // "Menu" builds a plain vertical layout. Only MenuElement has a class of its own.
    static const std::map<CDuiString, Factory> kBuiltin = {
        {"Control", &Make<CControlUI>},
        {"Container", &Make<CContainerUI>},
        {"HorizontalLayout", &Make<CHorizontalLayoutUI>},
        {"VerticalLayout", &Make<CVerticalLayoutUI>},
        {"TabLayout", &Make<CTabLayoutUI>},
        {"Label", &Make<CLabelUI>},
        {"Text", &Make<CTextUI>},
        {"Button", &Make<CButtonUI>},
        {"Option", &Make<COptionUI>},
        {"CheckBox", &Make<CCheckBoxUI>},
        {"Edit", &Make<CEditUI>},
        {"Combo", &Make<CComboUI>},
        {"Slider", &Make<CSliderUI>},
        {"Progress", &Make<CProgressUI>},
        {"List", &Make<CListUI>},
        {"ListLabelElement", &Make<CListLabelElementUI>},
        {"ListTextElement", &Make<CListTextElementUI>},
        {"ListContainerElement", &Make<CListContainerElementUI>},
        {"ColorPalette", &Make<CColorPaletteUI>},
        {"Menu", &Make<CVerticalLayoutUI>},
        {"MenuElement", &Make<CMenuElementUI>},
    };
    auto it = kBuiltin.find(tag);
    return it == kBuiltin.end() ? nullptr : it->second();
}

CControlUI* CDialogBuilder::Create(const CDuiString& file, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
    m_error.clear();
    // The include budget is refilled only by the outermost build, so every nested Create on this
    // thread draws from the same 256.
    if (t_includeDepth == 0)
        t_includesLeft = kMaxIncludes;
    // With kMaxIncludeDepth 8, the ninth nested Create stops here and its Include becomes a
    // warning in the parent build.
    if (t_includeDepth >= kMaxIncludeDepth) {
        m_error = "layouts nested too deep at " + file;
        return nullptr;
    }
    IncludeGuard guard;
    CDuiString path =
        CResourceManager::ResolvePath(CResourceManager::GetInstance().GetXmlFile(file));
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        m_error = path + ": " + (doc.ErrorStr() ? doc.ErrorStr() : "unreadable");
        return nullptr;
    }
    // Set only after the parse succeeds. Build and the Include calls made under it read these
    // fields.
    m_callback = callback;
    m_manager = manager;
    return Build(doc.RootElement(), path, parent);
}

CControlUI* CDialogBuilder::CreateFromText(const CDuiString& xml, IDialogBuilderCallback* callback,
                                           CPaintManagerUI* manager, CControlUI* parent) {
    m_error.clear();
    // No IncludeGuard is taken here, so a layout included from this text is the first nesting
    // level.
    if (t_includeDepth == 0)
        t_includesLeft = kMaxIncludes;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        m_error = CDuiString("layout text: ") + (doc.ErrorStr() ? doc.ErrorStr() : "malformed");
        return nullptr;
    }
    m_callback = callback;
    m_manager = manager;
    return Build(doc.RootElement(), "layout text", parent);
}

CControlUI* CDialogBuilder::Build(const tinyxml2::XMLElement* root, const CDuiString& where,
                                  CControlUI* parent) {
    // Kept as the prefix of every warning this build adds.
    m_where = where;
    if (!root) {
        m_error = where + ": no root element";
        return nullptr;
    }
    const tinyxml2::XMLElement* first = root;
    // A Window root holds settings rather than a control; its first child element is where the
    // search for controls begins.
    if (CDuiString(root->Name()) == "Window") {
        ReadWindow(root);
        first = root->FirstChildElement();
    }
    // Skip the window's settings elements to the first control.
    while (first &&
           (CDuiString(first->Name()) == "Font" || CDuiString(first->Name()) == "Default" ||
            CDuiString(first->Name()) == "Image"))
        first = first->NextSiblingElement();
    if (!first) {
        m_error = where + ": no control in the layout";
        return nullptr;
    }
    // A parent that is not a container is refused before anything is built, so no control is left
    // without an owner.
    auto* container = dynamic_cast<CContainerUI*>(parent);
    if (parent && !container) {
        m_error = where + ": parent is not a container";
        return nullptr;
    }
    CControlUI* result = ParseChildren(first, container, 0);
    // A build whose elements were all skipped ends with a generic error, while the specific causes
    // stay in the warnings.
    if (!result && m_error.empty())
        m_error = where + ": no control could be built";
    return result;
}

void CDialogBuilder::ReadWindow(const tinyxml2::XMLElement* window) {
    // Without a paint manager all settings are skipped, fonts included.
    if (!m_manager)
        return;
    if (const char* size = window->Attribute("size"))
        m_manager->SetInitSize(parse::Size(size));
    if (const char* caption = window->Attribute("caption"))
        m_manager->SetCaptionRect(parse::Rect(caption));
    for (auto* e = window->FirstChildElement(); e; e = e->NextSiblingElement()) {
        CDuiString tag = e->Name();
        if (tag == "Font") {
            TFontInfo font;
            font.family = e->Attribute("name") ? e->Attribute("name") : "";
            // Missing or unparsable values fall back to size 14 and id -1; a font without a valid
            // id is never added.
            font.size = parse::Int(e->Attribute("size") ? e->Attribute("size") : "", 14);
            font.bold = parse::Bool(e->Attribute("bold") ? e->Attribute("bold") : "");
            font.underline =
                parse::Bool(e->Attribute("underline") ? e->Attribute("underline") : "");
            font.italic = parse::Bool(e->Attribute("italic") ? e->Attribute("italic") : "");
            int id = parse::Int(e->Attribute("id") ? e->Attribute("id") : "", -1);
            // An unnamed family takes the family of the font returned for id -1.
            if (font.family.empty())
                font.family = CPaintManagerUI::GetFont(-1).family;
            // Fonts of the program's set are shared; a layout only adds missing ids.
            if (id >= 0 && !CPaintManagerUI::HasFont(id))
                CPaintManagerUI::AddFont(id, font);
        } else if (tag == "Default") {
            const char* name = e->Attribute("name");
            const char* value = e->Attribute("value");
            if (name && value)
                m_manager->AddDefaultAttributeList(name, value);
        }
    }
}

CControlUI* CDialogBuilder::MakeControl(const CDuiString& tag) {
    // Lookup order is built-in, then callback, then registry, so neither the callback nor the
    // registry can replace a built-in tag.
    if (CControlUI* builtin = CreateBuiltin(tag))
        return builtin;
    if (m_callback)
        if (CControlUI* own = m_callback->CreateControl(tag))
            return own;
    auto it = Registry().find(tag);
    return it == Registry().end() ? nullptr : it->second();
}

void CDialogBuilder::Include(const tinyxml2::XMLElement* element, CContainerUI* parent, int depth) {
    const char* source = element->Attribute("source");
    if (!source || !parent) {
        m_warnings.push_back(m_where + ": Include without source or parent");
        return;
    }
    // The count is clamped to 1..64: "200" builds 64 copies, while "0" or an unreadable value
    // builds one.
    int count = std::clamp(
        parse::Int(element->Attribute("count") ? element->Attribute("count") : "1", 1), 1, 64);
    for (int i = 0; i < count; ++i) {
        // Each copy spends one unit of the shared budget. A layout that includes itself with count
        // 64 stops once 256 copies have been made.
        if (t_includesLeft <= 0) {
            m_warnings.push_back(m_where + ": Include " + source + ": too many included layouts");
            return;
        }
        --t_includesLeft;
        // Each copy is built by a new builder into the same parent, with the same callback and
        // manager, so the copies are added one after another to that container.
        CDialogBuilder sub;
        // The first copy that fails stops the remaining copies.
        if (!sub.Create(source, m_callback, m_manager, parent)) {
            m_warnings.push_back(m_where + ": Include " + source + ": " + sub.GetLastError());
            return;
        }
        // The nested builder's warnings are copied up, so the outermost GetWarnings lists the
        // warnings of all included layouts.
        m_warnings.insert(m_warnings.end(), sub.m_warnings.begin(), sub.m_warnings.end());
    }
    (void)depth;
}

CControlUI* CDialogBuilder::ParseChildren(const tinyxml2::XMLElement* first, CContainerUI* parent,
                                          int depth) {
    if (depth > kMaxDepth) {
        m_warnings.push_back(m_where + ": controls nested too deep");
        return nullptr;
    }
    CControlUI* last = nullptr;
    for (auto* e = first; e; e = e->NextSiblingElement()) {
        CDuiString tag = e->Name();
        if (tag == "Include") {
            Include(e, parent, depth);
            continue;
        }
        // Settings elements found among the controls are skipped quietly.
        if (tag == "Font" || tag == "Default" || tag == "Image")
            continue;
        CControlUI* control = MakeControl(tag);
        // An unknown tag is skipped together with its subtree, because its child elements are
        // never visited.
        if (!control) {
            m_warnings.push_back(m_where + ": unknown tag <" + tag + "> line " +
                                 std::to_string(e->GetLineNum()));
            continue;
        }
        control->SetManager(m_manager, parent, false);
        if (m_manager) {
            // Class defaults are applied before the element's own attributes, so an attribute
            // written on the element overrides its default.
            CDuiString defaults = m_manager->GetDefaultAttributeList(control->GetClass());
            if (!defaults.empty())
                control->SetAttributeList(defaults);
        }
        for (auto* a = e->FirstAttribute(); a; a = a->Next())
            control->SetAttribute(a->Name(), a->Value());
        if (auto* container = dynamic_cast<CContainerUI*>(control)) {
            // Children are built and added to the new container before the container itself is
            // added to the parent.
            if (auto* child = e->FirstChildElement())
                ParseChildren(child, container, depth + 1);
        } else if (e->FirstChildElement()) {
            m_warnings.push_back(m_where + ": <" + tag + "> cannot hold children");
        }
        // A control the parent refuses is deleted and does not count as the result.
        if (parent && !parent->Add(control)) {
            delete control;
            continue;
        }
        // Without a parent only the first control is the result; the rest go.
        if (!parent) {
            if (e->NextSiblingElement())
                m_warnings.push_back(m_where + ": controls after the root are ignored");
            return control;
        }
        last = control;
    }
    // With a parent this is the last control added, or null when none was added.
    return last;
}

} // namespace DuiLib
