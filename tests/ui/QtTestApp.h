#pragma once

#include <QApplication>
#include <memory>

namespace uitest {

// The application of ui_qt_tests, for one suite at a time: its
// SetUpTestSuite makes it, its TearDownTestSuite lets it go.
inline std::unique_ptr<QApplication> MakeTestApp() {
    static int argc = 1;
    static char name[] = "ui_qt_tests";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace uitest
