// main() of the GoogleTest programs that drive the engine.
#include <gtest/gtest.h>

#include <QApplication>

#include "view/page_harness.h"

int main(int argc, char** argv) {
  vordex::testing::PrepareWebEngineApplication();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
