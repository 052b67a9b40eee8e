#pragma once
// A designer window shown on a fresh headless backend, for tests that drive its windows.

#include <gtest/gtest.h>

#include <memory>

#include "platform/testing/headless.h"
#include "tools/qeldesigner/designer_window.h"

namespace qeldesigner {

class ShownDesignerWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        qel::Headless::Reset();
        window = std::make_unique<DesignerWindow>(nullptr);
        window->Show();
    }
    void TearDown() override {
        window.reset();
        qel::Headless::Reset();
    }
    std::unique_ptr<DesignerWindow> window;
};

}  // namespace qeldesigner
