#include <gtest/gtest.h>

TEST(ProfilePanel, Builds) {}
