// zorvek: the windowed application. "--gallery" shows every control
// ("--layout FILE" any layout of the skin instead); "--screenshot FILE" saves
// a picture of the window and exits.
#include "common/Log.h"
#include "common/Paths.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"
#include "ui/qt/CGalleryWnd.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    bool gallery = false;
    bool verbose = false;
    std::string screenshot;
    std::string language = "lang/en.json";
    std::string layout = "gallery.xml";
    int scale = 96;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--gallery"))
            o.gallery = true;
        else if (!std::strcmp(argv[i], "--verbose"))
            o.verbose = true;
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            o.screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--layout") && i + 1 < argc)
            o.layout = argv[++i];
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            o.scale = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--language") && i + 1 < argc)
            o.language = std::string("lang/") + argv[++i] + ".json";
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options) || !options.gallery) {
        std::fprintf(stderr, "usage: zorvek --gallery [--layout FILE.xml] [--scale DPI] "
                             "[--language en|ru|zh_TW|zh_CN] [--screenshot FILE] [--verbose]\n");
        return 2;
    }
    if (options.verbose)
        zorvek::log::SetLevel(zorvek::log::Level::Trace);
    QApplication app(argc, argv);
    DuiLib::CQtBackend::ApplyTheme(app);
    DuiLib::CQtBackend backend;
    DuiLib::CUiBackend::Set(&backend);
    DuiLib::CPaintManagerUI::SetInstance(zorvek::paths::ResourceDir());
    DuiLib::CPaintManagerUI::SetResourcePath(
        zorvek::paths::Join(zorvek::paths::ResourceDir(), "skin"));
    DuiLib::CPaintManagerUI::LoadDefaultFontSet("Noto Sans");
    zorvek::RegisterCustomControls();
    auto& resources = DuiLib::CResourceManager::GetInstance();
    if (!resources.LoadResource("res.xml"))
        std::fprintf(stderr, "zorvek: skin folder incomplete (res.xml)\n");
    resources.LoadLanguage(options.language);

    auto* gallery = new zorvek::CGalleryWnd(options.layout);
    if (!gallery->Create(nullptr, "ZORVEK Z8 PRO", DuiLib::UI_WNDSTYLE_VISIBLE, 0)) {
        std::fprintf(stderr, "zorvek: the gallery layout could not be built\n");
        delete gallery;
        return 1;
    }
    if (DuiLib::CPaintManagerUI::IsValidDPI(options.scale))
        DuiLib::CPaintManagerUI::SetAllDPI(options.scale);
    gallery->CenterWindow();
    int status = 0;
    if (!options.screenshot.empty()) {
        QTimer::singleShot(500, [&] {
            auto* peer = dynamic_cast<DuiLib::CQtWindowPeer*>(gallery->GetPeer());
            if (!peer || !peer->Widget()->grab().save(QString::fromStdString(options.screenshot))) {
                std::fprintf(stderr, "zorvek: cannot write %s\n", options.screenshot.c_str());
                status = 1;
            }
            gallery->Close(0);
        });
    }
    int code = DuiLib::CPaintManagerUI::MessageLoop();
    DuiLib::CUiBackend::Set(nullptr);
    resources.Release();
    return status ? status : code;
}
