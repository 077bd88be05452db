// The windows' tests drive the real main window on Qt's offscreen platform.

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/runtime_folder.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    lawcrate::prepareRuntimeFolder();
    // The windows write the user's settings: into a scratch folder, never the real one.
    const std::string home = std::filesystem::temp_directory_path() /
                             ("lawcrate-ui-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    qputenv("LAWCRATE_HOME", QByteArray::fromStdString(home));
    // Qt's own dialogs keep their history (the file dialog's last folder) in
    // the user's configuration: in the scratch folder too, so that no run
    // starts from what an earlier one left.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home + "/config"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
