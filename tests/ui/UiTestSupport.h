/*
 * Provides fixtures for UI control tests: a notifier that records each notification, a render
 * context that logs drawing calls instead of painting, a Tree that builds a control hierarchy from
 * layout text and attaches it to a paint manager, a temporary folder, and a helper that builds
 * input events. A test usually constructs a Tree, looks controls up with Find, feeds them events
 * made by Ev, then inspects rec.seen or a RecordingContext's calls. The Tree deletes whatever root
 * its manager holds when it is destroyed.
 */
#pragma once

#include "ui/CControlUI.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/IRenderContext.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace uitest {

// Collects notifications as "type:sender" strings.
struct NotifyRecorder : DuiLib::INotifyUI {
    // One text per notification, for example "click:okbtn"; the part after the colon is empty when
    // the notification has no sender.
    std::vector<std::string> seen;
    // Holds full copies in the same order as seen, so seen[i] and messages[i] describe the same
    // notification.
    std::vector<DuiLib::TNotifyUI> messages;
    void Notify(DuiLib::TNotifyUI& msg) override {
        seen.push_back(msg.sType + ":" + (msg.pSender ? msg.pSender->GetName() : ""));
        messages.push_back(msg);
    }
    // Clears both lists together so that their indexes stay aligned.
    void Clear() {
        seen.clear();
        messages.clear();
    }
};

// Records the drawing calls a control makes.
struct DrawCall {
    // Holds the kind of call ("rect", "gradient", "frame", "ellipse", "pie", "line", "image" or
    // "text"), which Of filters on.
    std::string op;
    DuiLib::DuiRect rc;
    uint32_t color = 0;
    // a holds the frame width, the pie start or the image alpha, and b holds only the pie sweep;
    // the other calls leave both at 0.
    int a = 0;
    int b = 0;
    std::string image;
};

struct RecordingContext : DuiLib::IRenderContext {
    std::vector<DrawCall> calls;
    // The value that DrawImage reports back, so a test can make an image count as missing.
    bool imagesExist = true;
    void FillRect(const DuiLib::DuiRect& rc, uint32_t argb) override {
        calls.push_back({"rect", rc, argb, 0, 0, {}});
    }
    // Only the start colour is kept; the end colour and the direction flag are dropped.
    void FillGradient(const DuiLib::DuiRect& rc, uint32_t from, uint32_t, bool) override {
        calls.push_back({"gradient", rc, from, 0, 0, {}});
    }
    void DrawFrame(const DuiLib::DuiRect& rc, int width, uint32_t argb, int) override {
        calls.push_back({"frame", rc, argb, width, 0, {}});
    }
    void FillEllipse(const DuiLib::DuiRect& rc, uint32_t argb) override {
        calls.push_back({"ellipse", rc, argb, 0, 0, {}});
    }
    void FillPie(const DuiLib::DuiRect& rc, int start, int sweep, uint32_t argb) override {
        calls.push_back({"pie", rc, argb, start, sweep, {}});
    }
    void DrawLine(DuiLib::DuiPoint from, DuiLib::DuiPoint to, int, uint32_t argb) override {
        // The line's endpoints are stored in the rect's four fields as from.x, from.y, to.x, to.y.
        calls.push_back({"line", {from.x, from.y, to.x, to.y}, argb, 0, 0, {}});
    }
    bool DrawImage(const DuiLib::DuiRect& rc, const DuiLib::CDuiString& image, uint32_t tint,
                   int alpha) override {
        // The tint goes into color and the alpha into a.
        calls.push_back({"image", rc, tint, alpha, 0, image});
        return imagesExist;
    }
    void DrawText(const DuiLib::DuiRect& rc, const DuiLib::CDuiString& text, uint32_t argb, int,
                  unsigned) override {
        calls.push_back({"text", rc, argb, 0, 0, text});
    }
    // Returns copies of the calls of one kind in recorded order; for example, Of("text") returns
    // every text draw.
    std::vector<DrawCall> Of(const std::string& op) const {
        std::vector<DrawCall> out;
        for (const auto& c : calls)
            if (c.op == op)
                out.push_back(c);
        return out;
    }
};

// A control tree attached to a manager, built from layout text.
struct Tree {
    DuiLib::CPaintManagerUI pm;
    NotifyRecorder rec;
    DuiLib::CControlUI* root = nullptr;
    DuiLib::CDialogBuilder builder;

    // The client area defaults to 400 by 300.
    explicit Tree(const std::string& xml, DuiLib::IDialogBuilderCallback* cb = nullptr, int w = 400,
                  int h = 300) {
        root = builder.CreateFromText(xml, cb, &pm);
        // A layout that fails to parse leaves root null and nothing attached or laid out, but the
        // recorder is still added below.
        if (root) {
            pm.AttachDialog(root);
            pm.SetClientSize({w, h});
            pm.DoLayout();
        }
        pm.AddNotifier(&rec);
    }
    // Deletes the root the manager holds at the end, not necessarily the one first built.
    ~Tree() { delete pm.GetRoot(); }
    template <typename T>
    T* Find(const std::string& name) {
        // Returns null both when no control has the name and when that control is not a T.
        return dynamic_cast<T*>(pm.FindControl(name));
    }
};

// A temporary folder removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The process id plus a counter that grows on each construction gives a distinct folder to
        // every TempDir in a run and to parallel test processes.
        path = std::filesystem::temp_directory_path() /
               ("zorvek-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // Uses the error_code overload, so a failed removal does not throw from the destructor.
        std::filesystem::remove_all(path, ec);
    }
    // Creates any subfolders named in name, writes text byte for byte, and returns the full path.
    std::string Write(const std::string& name, const std::string& text) const {
        auto file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    static int& counter() {
        static int c = 0;
        return c;
    }
};

// Builds an event of the given type at (x, y) with the given key-state flags; the other fields
// keep their TEventUI defaults.
inline DuiLib::TEventUI Ev(int type, int x = 0, int y = 0, uint16_t keys = 0) {
    DuiLib::TEventUI e;
    e.Type = type;
    e.ptMouse = {x, y};
    e.wKeyState = keys;
    return e;
}

} // namespace uitest
