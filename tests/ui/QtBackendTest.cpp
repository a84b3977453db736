#include "QtTestApp.h"
#include "ui/CAboutWnd.h"
#include "ui/CColorPaletteUI.h"
#include "ui/CComboUI.h"
#include "ui/CDeviceKeyButtonUI.h"
#include "ui/CMsgWnd.h"
#include "ui/COptionUI.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/CSliderUI.h"
#include "ui/CUiBackend.h"
#include "ui/CustomControls.h"
#include "ui/qt/CGalleryWnd.h"
#include "ui/qt/CQtBackend.h"
#include "ui/qt/CQtControlPeer.h"
#include "ui/qt/CQtImageCache.h"
#include "ui/qt/CQtPictureWidget.h"
#include "ui/qt/CQtRenderContext.h"
#include "ui/qt/CQtWindowPeer.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace DuiLib;

namespace {

struct Recorder : INotifyUI {
    std::vector<std::string> seen;
    void Notify(TNotifyUI& msg) override {
        if (msg.sType != "timer" && msg.sType != "windowinit")
            seen.push_back(msg.sType + ":" + (msg.pSender ? msg.pSender->GetName() : ""));
    }
};

struct QtBackend : ::testing::Test {
    Recorder rec;
    static inline std::unique_ptr<QApplication> app;
    static inline CQtBackend* backend = nullptr;
    static void SetUpTestSuite() {
        app = uitest::MakeTestApp();
        CQtBackend::ApplyTheme(*app);
        backend = new CQtBackend;
        CUiBackend::Set(backend);
        zorvek::RegisterCustomControls();
        CPaintManagerUI::LoadDefaultFontSet("Noto Sans");
        ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
        CResourceManager::GetInstance().LoadLanguage("lang/en.json");
    }
    static void TearDownTestSuite() {
        CUiBackend::Set(nullptr);
        delete backend;
        app.reset();
    }
    static QWidget* WidgetOf(CControlUI* control) {
        auto* peer = control ? dynamic_cast<CQtControlPeer*>(control->GetPeer()) : nullptr;
        return peer ? peer->Widget() : nullptr;
    }
    // A shown gallery window whose notifications rec collects (it deletes
    // itself when closed); null on failure.
    WindowImplBase* OpenGallery() {
        auto* gallery = new zorvek::CGalleryWnd;
        if (!gallery->Create(nullptr, "Gallery", UI_WNDSTYLE_VISIBLE, 0)) {
            delete gallery;
            return nullptr;
        }
        Settle();
        gallery->GetPaintManager().AddNotifier(&rec);
        return gallery;
    }
    // A shown gallery and its device picture (control and widget); null on
    // failure.
    CControlUI* panel = nullptr;
    QWidget* picture = nullptr;
    WindowImplBase* OpenPicture() {
        WindowImplBase* gallery = OpenGallery();
        if (!gallery)
            return nullptr;
        panel = gallery->GetPaintManager().FindControl("g_select_panel");
        picture = WidgetOf(panel);
        return picture ? gallery : nullptr;
    }
    // Lets Qt run posted work (layout passes, paints) for a moment.
    static void Settle() {
        CUiBackend::Loop().RunUntil([] { return false; }, 100);
    }
};

// The paints a widget gets, and the region they covered together.
struct PaintProbe : QObject {
    int paints = 0;
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            region += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

// Decodes of a skin picture, in either of its sizes ("name.png", "name@2x.png").
int Decodes(const std::string& name) {
    return CQtImageCache::DecodeCount(name + ".png") + CQtImageCache::DecodeCount(name + "@2x.png");
}

// A point in the middle of a control, in the coordinates of the widget of
// the control that holds it.
QPoint Middle(const CControlUI& control, const CControlUI& holder) {
    const DuiRect& r = control.GetPos();
    return QPoint((r.left + r.right) / 2 - holder.GetPos().left,
                  (r.top + r.bottom) / 2 - holder.GetPos().top);
}

zorvek::CDeviceKeyButtonUI* Key(CPaintManagerUI& pm, const std::string& name) {
    return dynamic_cast<zorvek::CDeviceKeyButtonUI*>(pm.FindControl(name));
}

} // namespace

TEST_F(QtBackend, GalleryRendersEveryControlAsAWidgetAndIsNotBlank) {
    auto* gallery = OpenGallery();
    ASSERT_NE(gallery, nullptr);
    auto* peer = dynamic_cast<CQtWindowPeer*>(gallery->GetPeer());
    ASSERT_NE(peer, nullptr);
    QWidget* top = peer->Widget();
    EXPECT_EQ(top->size(), QSize(1120, 720));
    // Native widgets stand behind the standard controls.
    CPaintManagerUI& pm = gallery->GetPaintManager();
    EXPECT_NE(qobject_cast<QLineEdit*>(WidgetOf(pm.FindControl("g_edit"))), nullptr);
    EXPECT_NE(WidgetOf(pm.FindControl("g_ring")), nullptr);
    EXPECT_EQ(WidgetOf(pm.FindControl("g_ring"))->geometry().size(), QSize(100, 100));
    QImage shot = top->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 200) << "the gallery looks blank";
    gallery->Close(0);
    Settle();
    CUiBackend::Loop().Post([] {}); // the gallery asked the loop to quit; nothing runs it here
}

// The themed look's rules sit on the native widgets on screen, never on the
// application: an application style sheet makes Qt polish every canvas
// widget of every page through the style-sheet style (about 15 MB with four
// devices), and a widget inside a styled container inherits its rules.
TEST_F(QtBackend, ThemedRulesSitOnlyOnTheNativeWidgetsOnScreen) {
    auto* gallery = OpenGallery();
    ASSERT_NE(gallery, nullptr);
    CPaintManagerUI& pm = gallery->GetPaintManager();
    EXPECT_TRUE(app->styleSheet().isEmpty());
    for (const char* name : {"g_slider", "g_edit", "g_combo"}) {
        QWidget* widget = WidgetOf(pm.FindControl(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->styleSheet().isEmpty()) << name;
    }
    QWidget* canvas = WidgetOf(pm.FindControl("g_ring"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->styleSheet().isEmpty());
    for (QWidget* parent = canvas->parentWidget(); parent; parent = parent->parentWidget())
        EXPECT_TRUE(parent->styleSheet().isEmpty()) << parent->metaObject()->className();
    gallery->Close(0);
    Settle();
    CUiBackend::Loop().Post([] {});
}

TEST_F(QtBackend, UserInputBecomesNotifications) {
    auto* gallery = OpenGallery();
    ASSERT_NE(gallery, nullptr);
    CPaintManagerUI& pm = gallery->GetPaintManager();
    QWidget* option = WidgetOf(pm.FindControl("g_rate_0"));
    ASSERT_NE(option, nullptr);
    QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(pm.FindControl("g_edit")));
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, "4x2");
    EXPECT_EQ(pm.FindControl("g_edit")->GetText(), "42");
    auto* combo = dynamic_cast<CComboUI*>(pm.FindControl("g_combo"));
    combo->SelectItem(2, false, false); // from code: the widget follows quietly
    Settle();
    EXPECT_EQ(rec.seen.front(), "click:g_rate_0");
    EXPECT_EQ(rec.seen[1], "selectchanged:g_rate_0");
    EXPECT_EQ(rec.seen.back(), "textchanged:g_edit");
    EXPECT_TRUE(dynamic_cast<COptionUI*>(pm.FindControl("g_rate_0"))->IsSelected());
    EXPECT_FALSE(dynamic_cast<COptionUI*>(pm.FindControl("g_rate_2"))->IsSelected());
    // Removing a control at run time takes its widget along.
    auto* list = dynamic_cast<CContainerUI*>(pm.FindControl("g_list"));
    list->RemoveAt(0);
    Settle();
    gallery->Close(0);
    Settle();
}

TEST_F(QtBackend, MessageWindowRunsModallyAndTheConfirmButtonAnswers) {
    CResourceManager::GetInstance().SetTexts({{"message_text_30", "Delete this profile?"}});
    std::string shown;
    QTimer::singleShot(50, [&] {
        for (CPaintManagerUI* pm : CPaintManagerUI::GetAllManagers()) {
            WindowImplBase* wnd = pm->GetWindow();
            if (!wnd || wnd->GetWindowClassName() != "MsgWnd" || !wnd->IsWindow())
                continue;
            shown = pm->FindControl("MessageText")->GetText();
            QWidget* confirm = WidgetOf(pm->FindControl("confirm_btn"));
            ASSERT_NE(confirm, nullptr);
            EXPECT_TRUE(confirm->isVisible());
            QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
        }
    });
    EXPECT_EQ(zorvek::CMsgWnd::ShowMessage(nullptr, "", "message_text_30", 96, true, 1), 1);
    EXPECT_EQ(shown, "Delete this profile?");
    CResourceManager::GetInstance().LoadLanguage("lang/en.json");
}

// A click on the groove puts the handle there (on the step grid); one wheel
// notch is one step; each ends in one "valuechanged" with the value shown.
TEST_F(QtBackend, SliderClicksMoveToThePlaceAndWheelNotchesOneStep) {
    auto* gallery = OpenGallery();
    ASSERT_NE(gallery, nullptr);
    auto* slider = dynamic_cast<CSliderUI*>(gallery->GetPaintManager().FindControl("g_slider"));
    ASSERT_NE(slider, nullptr);
    auto* widget = qobject_cast<QSlider*>(WidgetOf(slider));
    ASSERT_NE(widget, nullptr);
    // A point of the groove at a fraction of the way from its start.
    auto at = [&](double fraction) {
        return QPoint(static_cast<int>(fraction * (widget->width() - 1)), widget->height() / 2);
    };
    struct Case {
        int min, max, step, start;
        double click;  // where the groove is clicked (< 0: not clicked)
        int notches;   // wheel notches (up is positive)
        int low, high; // the value after, within these
    };
    const Case cases[] = {
        {0, 4, 1, 4, 0.0, 0, 0, 0},                   // the left end of a four-step slider
        {0, 4, 1, 0, 0.5, 0, 2, 2},                   // its middle
        {0, 4, 1, 0, 1.0, 0, 4, 4},                   // its right end, not one step before
        {0, 4, 1, 2, -1, 1, 3, 3},                    // one notch up is one step
        {0, 4, 1, 2, -1, -1, 1, 1},                   // and down
        {0, 4, 1, 4, -1, 1, 4, 4},                    // at the end a notch changes nothing
        {100, 26000, 100, 3200, 0.25, 0, 5000, 7500}, // near a quarter
        {100, 26000, 100, 3200, -1, 1, 3300, 3300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.min << ".." << c.max << " click " << c.click << " notches " << c.notches);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetChangeStep(c.step);
        slider->SetValue(c.start);
        Settle();
        rec.seen.clear();
        if (c.click >= 0)
            QTest::mouseClick(widget, Qt::LeftButton, {}, at(c.click));
        const QPointF centre(widget->rect().center());
        for (int i = 0; i < std::abs(c.notches); ++i) {
            QWheelEvent wheel(centre, widget->mapToGlobal(centre), {},
                              {0, c.notches > 0 ? 120 : -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(widget, &wheel);
        }
        Settle();
        const int value = slider->GetValue();
        EXPECT_GE(value, c.low);
        EXPECT_LE(value, c.high);
        EXPECT_EQ((value - c.min) % c.step, 0) << value;
        EXPECT_EQ(widget->value(), value);
        const auto changes = std::count(rec.seen.begin(), rec.seen.end(), "valuechanged:g_slider");
        EXPECT_EQ(changes, value == c.start ? 0 : 1);
    }
    gallery->Close(0);
    Settle();
}

// Runs act once a shown window of the class is there (from within the
// modal run that shows it). The poll timer belongs to the application, so
// it goes with it even when the window never shows.
void WhenShown(const std::string& className, std::function<void(WindowImplBase&)> act) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, className, act] {
        for (CPaintManagerUI* pm : CPaintManagerUI::GetAllManagers()) {
            WindowImplBase* wnd = pm->GetWindow();
            if (wnd && wnd->GetWindowClassName() == className && wnd->IsWindowVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*wnd);
                return;
            }
        }
    });
    timer->start();
}

QString TitleOf(WindowImplBase& wnd) {
    auto* peer = dynamic_cast<CQtWindowPeer*>(wnd.GetPeer());
    return peer && peer->Widget() ? peer->Widget()->windowTitle() : QString();
}

// The title the desktop shows (taskbar, window list) is the window's own,
// in the interface language.
TEST_F(QtBackend, EveryWindowHasItsTitleInTheLanguage) {
    auto& resources = CResourceManager::GetInstance();
    for (const char* language : {"en", "ru", "zh_TW", "zh_CN"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(resources.LoadLanguage(std::string("lang/") + language + ".json"));
        QString message, about;
        WhenShown("MsgWnd", [&](WindowImplBase& wnd) {
            message = TitleOf(wnd);
            wnd.Close(0);
        });
        zorvek::CMsgWnd::ShowMessage(nullptr, "", "confirm_text", 96, true, 0);
        EXPECT_EQ(message.toStdString(), resources.GetText("message_title_text"));
        WhenShown("AboutWnd", [&](WindowImplBase& wnd) {
            about = TitleOf(wnd);
            wnd.Close(0);
        });
        zorvek::CAboutWnd::ShowAbout(nullptr, "V0105");
        EXPECT_EQ(about.toStdString(), resources.GetText("about_title_text"));
        EXPECT_NE(about.trimmed(), QString());
    }
    // A window that is open follows a change of language.
    QString before, after;
    WhenShown("MsgWnd", [&](WindowImplBase& wnd) {
        before = TitleOf(wnd);
        resources.LoadLanguage("lang/en.json");
        after = TitleOf(wnd);
        wnd.Close(0);
    });
    zorvek::CMsgWnd::ShowMessage(nullptr, "", "confirm_text", 96, true, 0);
    EXPECT_EQ(before, QString::fromUtf8("提示"));
    EXPECT_EQ(after, QString("Notice"));
}

// The file dialogs speak the interface language: Qt's own texts and the
// program's filter names.
TEST_F(QtBackend, FileDialogsAreInTheInterfaceLanguage) {
    auto& resources = CResourceManager::GetInstance();
    const std::string english = QFileDialog::tr("&Open").toStdString();
    for (const char* language : {"en", "ru", "zh_TW", "zh_CN"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(resources.LoadLanguage(std::string("lang/") + language + ".json"));
        QString accept, filter;
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* box = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(box, nullptr);
            accept = box->buttons().front()->text();
            filter = dialog->selectedNameFilter();
            dialog->reject();
        });
        EXPECT_EQ(backend->OpenFileDialog(nullptr, "", "Profile Files(*.json)|*.json|"), "");
        EXPECT_EQ(filter.toStdString(), resources.GetText("Profile Files") + " (*.json)");
        if (std::string(language) == "en")
            EXPECT_EQ(accept.toStdString(), english);
        else
            EXPECT_NE(accept.toStdString(), english);
        EXPECT_FALSE(accept.isEmpty());
    }
    resources.LoadLanguage("lang/en.json");
}

QWidget* WindowWidgetOf(WindowImplBase& wnd) {
    auto* peer = dynamic_cast<CQtWindowPeer*>(wnd.GetPeer());
    return peer ? peer->Widget() : nullptr;
}

// A dialog opens with the focus on its accept button; Escape cancels and
// Enter accepts wherever the focus is, but Enter on a focused button
// presses that button.
TEST_F(QtBackend, EscapeCancelsAndEnterAcceptsADialog) {
    struct Case {
        int buttons;       // of the message window
        const char* focus; // the control given the focus ("": as opened)
        Qt::Key key;
        int result;
    };
    const Case cases[] = {
        {1, "", Qt::Key_Escape, 0},
        {1, "", Qt::Key_Return, 1},
        {1, "", Qt::Key_Enter, 1},
        {0, "", Qt::Key_Return, 1},
        {0, "", Qt::Key_Escape, 0},
        {1, "cancel_btn", Qt::Key_Return, 0},
        {1, "confirm_btn", Qt::Key_Escape, 0},
        {1, "closebtn", Qt::Key_Return, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons << " " << c.focus << " " << c.key);
        WhenShown("MsgWnd", [&](WindowImplBase& wnd) {
            // Shown, the window becomes the active one (at once on a desktop).
            WindowWidgetOf(wnd)->activateWindow();
            EXPECT_TRUE(
                QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000));
            QWidget* target = QApplication::focusWidget();
            EXPECT_EQ(target, WidgetOf(wnd.GetPaintManager().FindControl("confirm_btn")));
            if (*c.focus) {
                target = WidgetOf(wnd.GetPaintManager().FindControl(c.focus));
                ASSERT_NE(target, nullptr);
                target->setFocus(Qt::TabFocusReason);
            }
            QTest::keyClick(target, c.key);
        });
        EXPECT_EQ(zorvek::CMsgWnd::ShowMessage(nullptr, "", "confirm_text", 96, true, c.buttons),
                  c.result);
    }
    // The about window has nothing to accept: Enter leaves it open, Escape
    // closes it.
    bool openAfterEnter = false;
    WhenShown("AboutWnd", [&](WindowImplBase& wnd) {
        QTest::keyClick(WindowWidgetOf(wnd), Qt::Key_Return);
        openAfterEnter = wnd.IsWindowVisible();
        QTest::keyClick(WindowWidgetOf(wnd), Qt::Key_Escape);
    });
    EXPECT_TRUE(zorvek::CAboutWnd::ShowAbout(nullptr, "V0105"));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(zorvek::CAboutWnd::GetOpen(), nullptr);
}

// The colour picker works with keys too: each key moves one of hue,
// saturation and brightness, and says so.
TEST_F(QtBackend, ColourPickerTakesKeys) {
    auto* gallery = OpenGallery();
    ASSERT_NE(gallery, nullptr);
    auto* palette =
        dynamic_cast<CColorPaletteUI*>(gallery->GetPaintManager().FindControl("g_palette"));
    ASSERT_NE(palette, nullptr);
    QWidget* widget = WidgetOf(palette);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus);
    widget->window()->activateWindow();
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(CUiBackend::Loop().RunUntil([&] { return widget->hasFocus(); }, 2000));
    auto hsv = [&] { return QColor::fromRgb(palette->GetSelectColor()).toHsv(); };
    struct Case {
        Qt::Key key;
        int hue, saturation, value; // the sign of the change of each
    };
    const Case cases[] = {
        {Qt::Key_Right, 1, 0, 0}, {Qt::Key_Left, -1, 0, 0},     {Qt::Key_Down, 0, -1, 0},
        {Qt::Key_Up, 0, 1, 0},    {Qt::Key_PageDown, 0, 0, -1}, {Qt::Key_PageUp, 0, 0, 1},
    };
    // A component moves by a visible amount the way the key says; the
    // others keep theirs but for rounding.
    auto moved = [](int before, int after, int way) {
        const int d = after - before;
        return way == 0 ? std::abs(d) <= 3 : d * way >= 5;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        palette->SetSelectColor(0xFF4080C0); // a colour every key can move
        const QColor before = hsv();
        rec.seen.clear();
        QTest::keyClick(widget, c.key);
        const QColor after = hsv();
        EXPECT_TRUE(moved(before.hue(), after.hue(), c.hue)) << after.hue();
        EXPECT_TRUE(moved(before.saturation(), after.saturation(), c.saturation))
            << after.saturation();
        EXPECT_TRUE(moved(before.value(), after.value(), c.value)) << after.value();
        EXPECT_EQ(rec.seen, std::vector<std::string>{"colorchanged:g_palette"});
    }
    gallery->Close(0);
    Settle();
}

TEST(QtFileFilter, WindowsStyleFiltersBecomeQtFilters) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"Profile Files(*.json)|*.json|", "Profile Files (*.json)"},
                          Case{"(*.png) | *.png |(*.*)|*.*||", " ( *.png );; (*.*)"}, Case{"", ""},
                          Case{"Macro Files(*.mac)", ""}}) {
        EXPECT_EQ(CQtBackend::QtFilter(c.in), c.out) << c.in;
    }
}

TEST_F(QtBackend, DragOnTheSelectPanelAndLanguageSwitchReachTheWidgets) {
    auto* gallery = OpenPicture();
    ASSERT_NE(gallery, nullptr);
    CPaintManagerUI& pm = gallery->GetPaintManager();
    QWidget* panelWidget = picture;
    // From an empty corner of the panel across the first two keys.
    const DuiRect& key1 = pm.FindControl("key_1")->GetPos();
    QPoint from(panelWidget->width() - 5, panelWidget->height() - 5);
    QPoint to(key1.left + 2 - panel->GetPos().left, key1.top + 2 - panel->GetPos().top);
    QTest::mousePress(panelWidget, Qt::LeftButton, {}, from);
    QTest::mouseMove(panelWidget, to);
    QTest::mouseRelease(panelWidget, Qt::LeftButton, {}, to);
    ASSERT_FALSE(rec.seen.empty());
    EXPECT_EQ(rec.seen.back(), "click_select_end:g_select_panel");
    auto selected = [&pm](const char* name) {
        return dynamic_cast<zorvek::CDeviceKeyButtonUI*>(pm.FindControl(name))->GetKeySelected();
    };
    EXPECT_EQ(selected("key_1"), 1);
    EXPECT_EQ(selected("key_5"), 1);
    EXPECT_EQ(selected("key_0"), 0);

    auto* cancel = qobject_cast<QPushButton*>(WidgetOf(pm.FindControl("g_plain_btn")));
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lang/ru.json"));
    EXPECT_EQ(cancel->text().toStdString(), CResourceManager::GetInstance().GetText("cancel_text"));
    EXPECT_NE(cancel->text(), QString("Cancel"));
    CResourceManager::GetInstance().LoadLanguage("lang/en.json");
    EXPECT_EQ(cancel->text(), QString("Cancel"));
    gallery->Close(0);
    Settle();
}

// A tinted picture has the picture's own size and alpha, whatever was
// tinted before it (a stretched picture reads its edges from the image's
// size, so a larger scratch image drew pixels beyond it).
TEST(QtImageCache, TintedPicturesKeepTheirSizeAndAlpha) {
    CQtPicture large{QImage(40, 30, QImage::Format_ARGB32_Premultiplied), {}};
    large.image.fill(Qt::white);
    CQtPicture small{QImage(6, 4, QImage::Format_ARGB32_Premultiplied), {2, 2, 2, 2}};
    small.image.fill(qRgba(0, 0, 0, 0));
    small.image.setPixel(1, 1, qPremultiply(qRgba(255, 255, 255, 128)));
    CQtPicture opaque{QImage(5, 5, QImage::Format_RGB888), {}};
    opaque.image.fill(Qt::black);

    EXPECT_EQ(CQtImageCache::Tinted(large, 0xFF102030).pixel(39, 29), qRgba(0x10, 0x20, 0x30, 255));
    const QImage& tinted = CQtImageCache::Tinted(small, 0xFFFF0000);
    EXPECT_EQ(tinted.size(), small.image.size());
    EXPECT_EQ(qAlpha(tinted.pixel(0, 0)), 0);
    EXPECT_EQ(tinted.pixel(1, 1), qPremultiply(qRgba(255, 0, 0, 128)));
    const QImage& solid = CQtImageCache::Tinted(opaque, 0xFF00FF00);
    EXPECT_EQ(solid.size(), opaque.image.size());
    EXPECT_EQ(solid.pixel(4, 4), qRgba(0, 255, 0, 255));
}

// Every alpha of a picture gives the colour premultiplied by it and rounded,
// in the pixels tinted four at a time and in the row's last ones.
TEST(QtImageCache, TintingRoundsEveryAlphaOfEveryChannel) {
    CQtPicture picture{QImage(259, 2, QImage::Format_ARGB32_Premultiplied), {}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 259; ++x)
            picture.image.setPixel(x, y, qPremultiply(qRgba(255, 255, 255, (x + y * 3) % 256)));
    auto rounded = [](int value, int a) { return (value * a + 127) / 255; };
    for (QRgb colour : {0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFF8001u}) {
        const QImage& tinted = CQtImageCache::Tinted(picture, colour);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 259; ++x) {
                int a = (x + y * 3) % 256;
                ASSERT_EQ(tinted.pixel(x, y),
                          qRgba(rounded(qRed(colour), a), rounded(qGreen(colour), a),
                                rounded(qBlue(colour), a), a))
                    << std::hex << colour << std::dec << " at " << x << "," << y;
            }
    }
}

TEST_F(QtBackend, LitKeyPictureTakesTheLedColour) {
    struct Case {
        uint32_t word; // red bits 0-7, blue 8-15, green 16-23
        int channel;   // 0 red, 1 green, 2 blue
    };
    for (const Case& c : {Case{0x0000FF, 0}, Case{0xFF0000, 1}, Case{0x00FF00, 2}}) {
        zorvek::CDeviceKeyButtonUI key;
        key.SetAttribute("lightimage", "common/key/key_light.png");
        key.SetPos({0, 0, 40, 40});
        key.SetLightPaint(c.word, 255, true);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            CQtRenderContext ctx(painter, QPoint(0, 0), 96);
            key.DoPaint(ctx);
        }
        long sum[3] = {0, 0, 0};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                QColor px = image.pixelColor(x, y);
                sum[0] += px.red();
                sum[1] += px.green();
                sum[2] += px.blue();
            }
        for (int other = 0; other < 3; ++other) {
            if (other != c.channel) {
                EXPECT_GT(sum[c.channel], 4 * sum[other] + 1000) << std::hex << c.word;
            }
        }
    }
}

// At 150 % the window once cost most of a core: each repaint of a light
// decoded the window's background from its file again (it was too large for
// Qt's pixmap cache). A picture on screen is decoded once and kept while it
// is shown, however often the lights over it change.
TEST_F(QtBackend, PicturesOnScreenAreDecodedOnceWhileTheLightsAnimate) {
    const char* const shown[] = {"common/background",     "common/panel_bk",
                                 "common/key/key_normal", "common/key/key_light",
                                 "common/key/led_normal", "common/key/led_light"};
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        std::map<std::string, int> atStart;
        for (const char* name : shown)
            atStart[name] = Decodes(name);
        auto* gallery = OpenPicture();
        ASSERT_NE(gallery, nullptr);
        CPaintManagerUI& pm = gallery->GetPaintManager();
        pm.SetDPI(dpi);
        Settle();
        std::map<std::string, int> before;
        for (const char* name : shown) {
            before[name] = Decodes(name);
            EXPECT_GE(before[name], atStart[name] + 1) << name << " was not shown";
        }

        int hoverBefore = Decodes("common/key/key_hover");
        PaintProbe probe;
        picture->installEventFilter(&probe);
        for (int frame = 0; frame < 24; ++frame) {
            for (int i = 0; i < 7; ++i) {
                auto* led = Key(pm, "light_" + std::to_string(i));
                auto level = static_cast<uint8_t>(frame * 10 + i * 30);
                if (led->SetLightPaint(
                        zorvek::CDeviceKeyButtonUI::MakeLightWord(level, 80, 255 - level), 255,
                        true))
                    led->Invalidate();
            }
            CUiBackend::Loop().RunUntil([] { return false; }, 10);
        }
        // Hovering a key shows its hover picture, for the first time.
        QTest::mouseMove(picture, Middle(*pm.FindControl("key_1"), *panel));
        Settle();
        picture->removeEventFilter(&probe);

        EXPECT_GE(probe.paints, 12) << "the lights were not repainted";
        for (const char* name : shown)
            EXPECT_EQ(Decodes(name), before[name]) << name;
        EXPECT_LE(Decodes("common/key/key_hover") - hoverBefore, 1);
        gallery->Close(0);
        Settle();
    }
}

// The picture keeps what lies beneath its buttons: a changed light repaints
// the picture alone (the widgets under it are left unpainted), and a change
// of the widgets beneath, or of the picture's own background, shows in its
// next paint. Checked on the pixels on screen, at 100 % and 150 %.
TEST_F(QtBackend, DevicePictureRepaintsOverWhatLiesBeneathIt) {
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        auto* gallery = OpenPicture();
        ASSERT_NE(gallery, nullptr);
        CPaintManagerUI& pm = gallery->GetPaintManager();
        pm.SetDPI(dpi);
        Settle();
        // A point of the picture that no button covers, on screen.
        const QPoint bare(picture->width() - 4, picture->height() - 4);
        auto* pictureWidget = dynamic_cast<CQtPictureWidget*>(picture);
        ASSERT_NE(pictureWidget, nullptr);
        ASSERT_EQ(pictureWidget->PartAt(bare), nullptr);
        auto shown = [this, bare] {
            QPoint at = picture->mapTo(picture->window(), bare);
            QImage screen = picture->screen()
                                ->grabWindow(picture->window()->winId(), at.x(), at.y(), 1, 1)
                                .toImage();
            return screen.pixel(0, 0) & 0xFFFFFFu;
        };
        CControlUI* holder = panel->GetParent();
        ASSERT_NE(holder, nullptr);
        panel->SetBkColor(0);
        holder->SetBkImage("");
        holder->SetBkColor(0xFF112233);
        Settle();
        EXPECT_EQ(shown(), 0x112233u);

        std::vector<std::unique_ptr<PaintProbe>> beneath;
        for (QWidget* w = picture->parentWidget(); w; w = w->parentWidget()) {
            beneath.push_back(std::make_unique<PaintProbe>());
            w->installEventFilter(beneath.back().get());
        }
        PaintProbe probe;
        picture->installEventFilter(&probe);
        for (int i = 0; i < 7; ++i) {
            auto* led = Key(pm, "light_" + std::to_string(i));
            if (led->SetLightPaint(zorvek::CDeviceKeyButtonUI::MakeLightWord(200, 10, 30), 255,
                                   true))
                led->Invalidate();
        }
        Settle();
        EXPECT_GE(probe.paints, 1);
        for (const auto& under : beneath)
            EXPECT_EQ(under->paints, 0);
        picture->removeEventFilter(&probe);
        beneath.clear();

        holder->SetBkColor(0xFF445566);
        Settle();
        EXPECT_EQ(shown(), 0x445566u);
        panel->SetBkColor(0xFF778899);
        Settle();
        EXPECT_EQ(shown(), 0x778899u);
        gallery->Close(0);
        Settle();
    }
}

// A window's background drawn at one scale is let go once the window shows
// at another: its widget repaints whole, though Qt leaves the opaque device
// picture out of that paint (the background was held for good).
TEST_F(QtBackend, BackgroundOfAnEarlierScaleIsLetGo) {
    auto* gallery = OpenPicture();
    ASSERT_NE(gallery, nullptr);
    CPaintManagerUI& pm = gallery->GetPaintManager();
    CControlUI* root = pm.GetRoot();
    ASSERT_NE(root, nullptr);
    const CQtImageCache::Image* background = CQtImageCache::Find(root->GetBkImage());
    ASSERT_NE(background, nullptr);
    const DuiRect& rc = root->GetPos();
    std::weak_ptr<const CQtPicture> earlier =
        CQtImageCache::Picture(*background, QSize(rc.Width(), rc.Height()), 1.0, 96);
    ASSERT_FALSE(earlier.expired()) << "the background is not shown";
    pm.SetDPI(144);
    Settle();
    EXPECT_TRUE(earlier.expired());
    gallery->Close(0);
    Settle();
}

// The device picture is one widget; its buttons stay controls of their own:
// clicked, double-clicked and hovered by real input, with their tooltips,
// shown to assistive technology by name, and repainted alone when their
// light changes.
TEST_F(QtBackend, DevicePictureIsOneWidgetWhoseButtonsStayControls) {
    auto* gallery = OpenPicture();
    ASSERT_NE(gallery, nullptr);
    CPaintManagerUI& pm = gallery->GetPaintManager();
    auto* key1 = Key(pm, "key_1");
    ASSERT_NE(key1, nullptr);
    EXPECT_EQ(WidgetOf(key1), nullptr);
    EXPECT_TRUE(picture->findChildren<QWidget*>().isEmpty());

    QTest::mouseClick(picture, Qt::LeftButton, {}, Middle(*key1, *panel));
    ASSERT_FALSE(rec.seen.empty());
    EXPECT_EQ(rec.seen.back(), "click:key_1");
    // A double click is press, release, double click, release.
    QTest::mouseDClick(picture, Qt::LeftButton, {}, Middle(*key1, *panel));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, Middle(*key1, *panel));
    EXPECT_NE(std::find(rec.seen.begin(), rec.seen.end(), "dbclick:key_1"), rec.seen.end());
    QTest::mouseMove(picture, Middle(*key1, *panel));
    EXPECT_TRUE(key1->IsHot());
    QTest::mouseMove(picture, QPoint(picture->width() - 3, picture->height() - 3));
    EXPECT_FALSE(key1->IsHot());

    key1->SetToolTip("Left button");
    QPoint tipAt = Middle(*key1, *panel);
    QHelpEvent help(QEvent::ToolTip, tipAt, picture->mapToGlobal(tipAt));
    QApplication::sendEvent(picture, &help);
    EXPECT_EQ(QToolTip::text(), QString("Left button"));
    QToolTip::hideText();

    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(picture);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->childCount(), 14); // 6 keys, 7 lights, 1 label
    QAccessibleInterface* key = pane->child(1);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->text(QAccessible::Name), QString("Left button"));
    EXPECT_EQ(key->text(QAccessible::Description), QString("key_1"));
    EXPECT_EQ(key->role(), QAccessible::Button);
    EXPECT_EQ(pane->indexOfChild(key), 1);
    const DuiRect& k = key1->GetPos();
    EXPECT_EQ(key->rect(), QRect(picture->mapToGlobal(QPoint(k.left - panel->GetPos().left,
                                                             k.top - panel->GetPos().top)),
                                 QSize(k.Width(), k.Height())));
    EXPECT_EQ(pane->child(13)->role(), QAccessible::StaticText);
    ASSERT_NE(key->actionInterface(), nullptr);
    key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(rec.seen.back(), "click:key_1");

    auto* light3 = Key(pm, "light_3");
    Settle();
    PaintProbe probe;
    picture->installEventFilter(&probe);
    if (light3->SetLightPaint(zorvek::CDeviceKeyButtonUI::MakeLightWord(1, 2, 3), 255, true))
        light3->Invalidate();
    Settle();
    picture->removeEventFilter(&probe);
    const DuiRect& r = light3->GetPos();
    EXPECT_EQ(
        probe.region.boundingRect(),
        QRect(r.left - panel->GetPos().left, r.top - panel->GetPos().top, r.Width(), r.Height()));
    gallery->Close(0);
    Settle();
}
