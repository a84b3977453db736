#pragma once

#include "tests/update/CUpdateServer.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorvek::testing {

// A test suite whose tests share one update server, started before its
// first test and stopped after its last.
template <typename Suite>
class ServerSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<CUpdateServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    static inline std::unique_ptr<CUpdateServer> s_server;
};

} // namespace zorvek::testing
