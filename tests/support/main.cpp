// The test runners' main: every test starts from a fresh program state, whatever ran before it and in
// whatever order (--gtest_shuffle). The fixtures reset in their SetUp as well; this covers the tests
// without one.
#include <gtest/gtest.h>

#include "config/programstate.h"

namespace {

class FreshProgramState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { config::ResetProgramState(); }
  // Nothing is left open for the static destructors, which run in no useful order.
  void OnTestProgramEnd(const ::testing::UnitTest&) override { config::ResetProgramState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);  // the runner owns it
  return RUN_ALL_TESTS();
}
