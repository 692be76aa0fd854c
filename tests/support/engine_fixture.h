#pragma once
// Every engine test starts from the same process-wide state: the default update
// rate and lookup steps, a recording renderer and the generator seeded with 0,
// so that no test's result depends on the tests run before it.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "platform/random.h"
#include "platform/recording_renderer.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        SetCurrentRenderer(&gfx_);
        SeedRnd(0);
    }
    void TearDown() override {
        SetCurrentRenderer(nullptr);
        ResetEngineState();
    }
    RecordingRenderer gfx_;
};
