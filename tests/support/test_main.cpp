// The main of every test program: GoogleTest's, with the modules of this
// build tree found (support/built_modules.h).
#include <gtest/gtest.h>

#include "support/built_modules.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    saldovyn::test::useBuiltModules();
    return RUN_ALL_TESTS();
}
