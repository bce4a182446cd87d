#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Image.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "render_test_util.h"

// A render pass on a headless device of its own (the software renderer when
// the parameter is true), stepped a frame at a time; tests skip on a machine
// with no headless renderer. A test's SetUp calls this one first and returns
// when it skipped.
class PassTest : public ::testing::TestWithParam<bool> {
  protected:
    PassTest(int width, int height) : width_(width), height_(height) {}
    void SetUp() override {
        device_ = OpenHeadless(width_, height_, GetParam());
        if (!device_) GTEST_SKIP() << "no headless renderer on this machine";
        pass_ = std::make_unique<engine::RenderPass>(app_, *device_);
    }
    void TearDown() override {
        pass_.reset();
        device_.reset();
    }
    // One frame, and the pixels the pass drew.
    engine::Image Step() {
        app_.Step(1.0f / 60.0f);
        return device_->ReadPixels();
    }
    engine::Image DrawnDirectly() { return ::DrawnDirectly(*pass_, *device_); }

    engine::Application app_;
    std::unique_ptr<engine::RenderDevice> device_;
    std::unique_ptr<engine::RenderPass> pass_;

  private:
    int width_, height_;
};
