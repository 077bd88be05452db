// The windows' tests drive the real main window on Qt's offscreen platform.

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/runtime_folder.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    lawcrate::prepareRuntimeFolder();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
