#include <gtest/gtest.h>

TEST(MouseDevice, Builds) {}
