// Tests of the text control need a GUI application for fonts; the offscreen
// platform gives one without a display.

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "platform/runtime_folder.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    lawcrate::prepareRuntimeFolder();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
