/*
 * Checks that Gamma(5) equals 4! = 24, within a few rounding units.
 */
#include <gtest/gtest.h>

#include "formula/Distributions.h"

TEST(DistributionElementary, Placeholder) { EXPECT_DOUBLE_EQ(Gamma(5.0), 24.0); }
