#pragma once
// Precompiled header of the test binaries: the standard library headers and GoogleTest with
// its mocks, which every test source includes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmake/pch/StdPch.h"
