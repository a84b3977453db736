#pragma once

#include "ui/IDialogBuilderCallback.h"
#include "ui/UiTypes.h"

#include <map>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace DuiLib {

class CControlUI;
class CContainerUI;
class CPaintManagerUI;

// Builds a control tree from a layout file of the skin folder. Tags the
// toolkit does not know go to the callback, then to the registered classes;
// a tag nobody knows is skipped with its subtree (and listed in the
// warnings). Malformed files give null and an error text, never a crash.
class CDialogBuilder {
public:
    using Factory = CControlUI* (*)();
    // Layouts one build includes at most, however they nest and repeat
    // (Include count="64" in a layout that includes itself would otherwise
    // build 64^8 copies); further Include elements are skipped with a warning.
    static constexpr int kMaxIncludes = 256;

    // file: a path relative to the skin folder ('\' or '/' separators), an
    // absolute path, or a resource name of "res.xml". The new tree is added
    // to parent when one is given. Returns the root control or null.
    CControlUI* Create(const CDuiString& file, IDialogBuilderCallback* callback,
                       CPaintManagerUI* manager, CControlUI* parent = nullptr);
    // The same from XML text (tests, built-in layouts).
    CControlUI* CreateFromText(const CDuiString& xml, IDialogBuilderCallback* callback,
                               CPaintManagerUI* manager, CControlUI* parent = nullptr);

    const CDuiString& GetLastError() const { return m_error; }
    const std::vector<CDuiString>& GetWarnings() const { return m_warnings; }

    // Process-wide registry of the program's control classes by tag.
    static void RegisterControl(const CDuiString& tag, Factory factory);
    // A built-in control for a tag, or null.
    static CControlUI* CreateBuiltin(const CDuiString& tag);

private:
    CControlUI* Build(const tinyxml2::XMLElement* root, const CDuiString& where,
                      CControlUI* parent);
    void ReadWindow(const tinyxml2::XMLElement* window);
    CControlUI* ParseChildren(const tinyxml2::XMLElement* first, CContainerUI* parent, int depth);
    CControlUI* MakeControl(const CDuiString& tag);
    void Include(const tinyxml2::XMLElement* element, CContainerUI* parent, int depth);

    IDialogBuilderCallback* m_callback = nullptr;
    CPaintManagerUI* m_manager = nullptr;
    CDuiString m_error;
    std::vector<CDuiString> m_warnings;
    CDuiString m_where;
};

} // namespace DuiLib
