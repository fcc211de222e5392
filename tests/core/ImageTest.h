// A test that loads fixtures into the image state; the state is emptied after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "image/ImageState.h"
#include "image/PeLoader.h"
#include "tests/fixtures/PeBuilder.h"

class ImageTest : public ::testing::Test {
protected:
    void TearDown() override { EmptyImageState(); }

    PeLoadResult Load(const kv::fixtures::PeBuilder& pe, const std::string& name = "image.dll")
    {
        return LoadPeImage(pe.Write(dir.File(name)).c_str());
    }
    // Loads and fails the test unless the load succeeds.
    void MustLoad(const kv::fixtures::PeBuilder& pe, const std::string& name = "image.dll")
    {
        const PeLoadResult r = Load(pe, name);
        ASSERT_TRUE(r.ok) << r.failure.str();
    }
    // The file offset an image-state pointer stands for.
    static long long OffsetOf(const void* member)
    {
        return static_cast<const char*>(member) - reinterpret_cast<const char*>(g_pDosHeader);
    }

    kv::fixtures::TempDir dir;
};
