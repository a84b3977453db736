// libFuzzer target: skin layouts and the resource map, as a damaged or
// hostile skin folder could hold them. The layout is built from text and from
// a file of the in-memory scratch folder (the resource folder here), with
// every control class of the program registered, its Include elements taking
// the second layout; the tree is laid out at two sizes and every control
// paints itself onto a surface that draws nothing. "res.xml" is read into
// the resource map and looked up.
//
// Input: the layout, the layout named "include.xml", and "res.xml", joined
// with 0 bytes.
#include "common/fuzz/FuzzInput.h"
#include "ui/CContainerUI.h"
#include "ui/CControlUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CustomControls.h"
#include "ui/IRenderContext.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace DuiLib;

class NullContext : public IRenderContext {
public:
    void FillRect(const DuiRect&, uint32_t) override {}
    void FillGradient(const DuiRect&, uint32_t, uint32_t, bool) override {}
    void DrawFrame(const DuiRect&, int, uint32_t, int) override {}
    void FillEllipse(const DuiRect&, uint32_t) override {}
    void FillPie(const DuiRect&, int, int, uint32_t) override {}
    void DrawLine(DuiPoint, DuiPoint, int, uint32_t) override {}
    bool DrawImage(const DuiRect&, const CDuiString&, uint32_t, int) override { return true; }
    void DrawText(const DuiRect&, const CDuiString&, uint32_t, int, unsigned) override {}
};

void PaintAll(CControlUI* control, IRenderContext& context) {
    control->DoPaint(context);
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i)
            PaintAll(container->GetItemAt(i), context);
    }
}

void Build(const std::string& file, const std::string& text) {
    for (bool fromFile : {true, false}) {
        CPaintManagerUI manager;
        CDialogBuilder builder;
        CControlUI* root = fromFile ? builder.Create(file, nullptr, &manager)
                                    : builder.CreateFromText(text, nullptr, &manager);
        if (root == nullptr)
            continue;
        manager.AttachDialog(root);
        NullContext context;
        for (DuiSize size : {DuiSize{1000, 640}, DuiSize{7, 3}}) {
            manager.SetClientSize(size);
            manager.DoLayout();
            PaintAll(root, context);
        }
        delete root;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        zorvek::RegisterCustomControls();
        CPaintManagerUI::SetResourcePath(zorvek::fuzz::ScratchFolder::InMemory().Path());
        return true;
    }();
    (void)registered;
    const zorvek::fuzz::ScratchFolder& scratch = zorvek::fuzz::ScratchFolder::InMemory();
    scratch.Clear();
    auto parts = zorvek::fuzz::SplitParts(data, size, 3);
    scratch.Write("layout.xml", parts[0]);
    scratch.Write("include.xml", parts[1]);
    scratch.Write("res.xml", parts[2]);
    Build("layout.xml", std::string(parts[0]));

    CResourceManager& resources = CResourceManager::GetInstance();
    if (resources.LoadResource("res.xml")) {
        resources.GetXmlFile("XML_MAIN");
        Build(resources.GetXmlFile("layout"), std::string());
    }
    return 0;
}
