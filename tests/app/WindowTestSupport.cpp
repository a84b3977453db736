/*
 * Keeps one QApplication for the whole test program inside a gtest global environment: App creates
 * it on first call with a fixed one-word argument list, and the environment's TearDown destroys it
 * once all tests have run.
 */
#include "tests/app/WindowTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorvek::window::test {
namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { app.reset(); }
    std::unique_ptr<QApplication> app;
};

AppEnvironment* const g_environment =
    static_cast<AppEnvironment*>(::testing::AddGlobalTestEnvironment(new AppEnvironment));

} // namespace

QApplication& App() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    if (!g_environment->app)
        g_environment->app = std::make_unique<QApplication>(argc, argv);
    return *g_environment->app;
}

} // namespace zorvek::window::test
