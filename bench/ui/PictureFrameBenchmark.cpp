// What one frame of a device picture's lights costs the interface thread:
// the mouse's and the keyboard's pictures (their layouts' own pictures,
// keys and lights) over the window's background, every light given a new
// colour as a colour wave does, then the paint Qt runs for it. Offscreen Qt
// platform; the scale is the window's (96, 144 or 192 dpi).
#include "ui/CContainerUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"
#include "ui/qt/CGalleryWnd.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtControlPeer.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace DuiLib;

// Counts the paints a widget gets.
struct PaintCount : QObject {
    // Paint events seen since the filter was installed; read once after the timed loop.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        // Only counts: returning false lets every event, paints included, reach the widget.
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A layout file with a device page's picture on the main window's
// background, in the temporary folder.
struct PictureLayout {
    std::filesystem::path file;

    // Copies the text from the first "<SelectPanel" through the first "</SelectPanel>" of the
    // page's device layout into a 1000x640 window with the background colour and image, inside a
    // horizontal layout. Returns false when either tag is missing; file then stays empty and the
    // destructor removes nothing.
    bool Write(const char* page) {
        std::ifstream in(
            CResourceManager::ResolvePath(std::string("XML/DeviceXml/") + page + "device.xml"));
        std::stringstream text;
        text << in.rdbuf();
        const std::string xml = text.str();
        const size_t from = xml.find("<SelectPanel");
        const std::string end = "</SelectPanel>";
        const size_t to = xml.find(end);
        if (from == std::string::npos || to == std::string::npos)
            return false;
        // The process id in the name keeps concurrent runs from sharing one file.
        file = std::filesystem::temp_directory_path() /
               ("zorvek-picture-bench-" + std::to_string(::getpid()) + ".xml");
        std::ofstream out(file);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"1000,640\">\n"
               "<VerticalLayout name=\"root\" bkcolor=\"#FF15171C\" "
               "bkimage=\"common/background.png\" inset=\"40,120,40,40\">\n<HorizontalLayout>\n"
            << xml.substr(from, to + end.size() - from) << "\n</HorizontalLayout>\n"
            << "</VerticalLayout>\n</Window>\n";
        // False when any write to the stream failed.
        return static_cast<bool>(out);
    }
    ~PictureLayout() {
        if (!file.empty())
            std::filesystem::remove(file);
    }
};

// Null when the control is null or its peer is not a CQtControlPeer.
QWidget* WidgetOf(CControlUI* control) {
    auto* peer = control ? dynamic_cast<CQtControlPeer*>(control->GetPeer()) : nullptr;
    return peer ? peer->Widget() : nullptr;
}

// Builds one window per benchmark run, then times frames in which every light is recoloured and
// the pending repaints are flushed. Any setup failure skips the run with a message instead of
// timing.
void Frame(benchmark::State& state, const char* page) {
    PictureLayout layout;
    if (!layout.Write(page)) {
        state.SkipWithError("no picture in the page's layout");
        return;
    }
    auto* window = new zorvek::CGalleryWnd(layout.file.string());
    if (!window->Create(nullptr, "Picture", UI_WNDSTYLE_VISIBLE, 0)) {
        delete window;
        state.SkipWithError("window not built");
        return;
    }
    CPaintManagerUI& pm = window->GetPaintManager();
    // state.range(0) is the dpi argument: 96, 144 or 192.
    pm.SetDPI(static_cast<int>(state.range(0)));
    // The predicate never holds, so the loop runs until its 200 limit runs out; layout and the
    // first paints happen before timing starts.
    CUiBackend::Loop().RunUntil([] { return false; }, 200);
    CControlUI* panel = pm.FindControl("SelectPanel");
    QWidget* picture = WidgetOf(panel);
    std::vector<zorvek::CDeviceKeyButtonUI*> lights;
    // A light is a direct child of the panel that is a CDeviceKeyButtonUI whose name starts with
    // "light_"; rfind at position 0 is a prefix test.
    if (auto* buttons = dynamic_cast<CContainerUI*>(panel))
        for (int i = 0; i < buttons->GetCount(); ++i)
            if (auto* light = dynamic_cast<zorvek::CDeviceKeyButtonUI*>(buttons->GetItemAt(i));
                light && light->GetName().rfind("light_", 0) == 0)
                lights.push_back(light);
    if (!picture || lights.empty()) {
        window->Close(0);
        state.SkipWithError("no picture or no lights");
        return;
    }
    // Installed after the warm-up, so only the paints of timed frames are counted.
    PaintCount count;
    picture->installEventFilter(&count);
    int step = 0;
    for (auto _ : state) {
        // A wave: the colour follows the light's column and the frame.
        ++step;
        for (auto* light : lights) {
            // A light at left 400 in frame 3: 400 / 8 + 21 = 71, giving red 71 and blue 184.
            int phase = (light->GetPos().left / 8 + step * 7) % 256;
            auto red = static_cast<uint8_t>(phase);
            auto blue = static_cast<uint8_t>(255 - phase);
            // Only a light whose paint changed is invalidated.
            if (light->SetLightPaint(zorvek::CDeviceKeyButtonUI::MakeLightWord(red, 96, blue), 255,
                                     true))
                light->Invalidate();
        }
        // Delivers the queued UpdateRequest events, so each frame's repaint happens inside its own
        // iteration.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    picture->removeEventFilter(&count);
    // kAvgIterations divides by the iteration count, which reports paints per frame.
    state.counters["paints"] = benchmark::Counter(count.paints, benchmark::Counter::kAvgIterations);
    state.counters["lights"] = static_cast<double>(lights.size());
    window->Close(0);
    // Runs the loop briefly so the closed window is dealt with before the next run builds its own.
    CUiBackend::Loop().RunUntil([] { return false; }, 50);
}

void BM_MouseFrame(benchmark::State& state) {
    Frame(state, "mouse");
}
void BM_KeyboardFrame(benchmark::State& state) {
    Frame(state, "keyboard");
}
BENCHMARK(BM_MouseFrame)->Arg(96)->Arg(144)->Arg(192)->ArgName("dpi");
BENCHMARK(BM_KeyboardFrame)->Arg(96)->Arg(144)->Arg(192)->ArgName("dpi");

} // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform only when the user has not chosen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps the argc and argv it is given for as long as it lives.
    static int qtArgc = 1;
    static char name[] = "picture_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    DuiLib::CQtBackend::ApplyTheme(app);
    DuiLib::CQtBackend backend;
    // Installed before any window is built; cleared before the backend leaves scope.
    DuiLib::CUiBackend::Set(&backend);
    zorvek::RegisterCustomControls();
    DuiLib::CPaintManagerUI::LoadDefaultFontSet("Noto Sans");
    // Returns 1 before any benchmark runs when the skin's resources cannot be loaded.
    if (!DuiLib::CResourceManager::GetInstance().LoadResource("res.xml")) {
        std::fprintf(stderr, "picture_bench: skin folder incomplete (res.xml)\n");
        return 1;
    }
    DuiLib::CResourceManager::GetInstance().LoadLanguage("lang/en.json");
    // Qt received its own argument list, so the benchmark's flags reach only
    // benchmark::Initialize.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DuiLib::CUiBackend::Set(nullptr);
    return 0;
}
