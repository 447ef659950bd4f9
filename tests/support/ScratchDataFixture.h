#pragma once
// A test whose data directory and preferences store live in a fresh temporary directory,
// with the log captured (and kept off stderr); everything is put back afterwards.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Preferences.h"
#include "support/TempAssets.h"

namespace ct::test {

class ScratchDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousData_ = DataDirectory::Instance();
        DataDirectory::Instance() = DataDirectory(data.str());
        Preferences::Instance().SetDirectory(data.str());
        Preferences::Instance().DeleteAll();
        Log::SetEchoToStderr(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEchoToStderr(true);
        Preferences::Instance().DeleteAll();
        Preferences::Instance().SetDirectory({});
        DataDirectory::Instance() = previousData_;
    }

    TempDir data;

private:
    DataDirectory previousData_;
};

}  // namespace ct::test
