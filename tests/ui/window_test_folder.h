#pragma once
// What every window test needs: a scratch folder of its own holding the
// templates it uses and the user's settings, and a shown main window that
// fails the test on a message box nobody answered.

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "authoring/template_compiler.h"
#include "document/document.h"
#include "support/bundled_templates.h"
#include "ui/main_window.h"

namespace lawcrate::testing {

namespace fs = std::filesystem;

// A folder of this test and process holding the templates it uses.
struct Folder {
    fs::path dir;
    Folder() {
        dir =
            fs::path(::testing::TempDir()) /
            ("ui_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        // The user's settings of this test alone (the Enter key's choice is kept there).
        home = qgetenv("LAWCRATE_HOME");
        qputenv("LAWCRATE_HOME", QByteArray::fromStdString((dir / "home").string()));
    }
    ~Folder() {
        qputenv("LAWCRATE_HOME", home);
        fs::remove_all(dir);
    }
    QByteArray home;
    QString bundled(const char* name) const {
        writeFile(dir / (std::string(name) + ".CSI"), bundledTemplateBytes(name));
        return QString::fromStdString((dir / (std::string(name) + ".CSI")).string());
    }
    QString compiled(const char* name, const char* source) const {
        const authoring::CompileResult r = authoring::CompileTemplate(source, {});
        EXPECT_TRUE(r.ok()) << r.message;
        const fs::path path = dir / (std::string(name) + ".CSI");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
        return QString::fromStdString(path.string());
    }
    Document::Settings settings() const {
        Document::Settings s;
        s.templateFolders.push_back(dir.string());
        return s;
    }
};

// A message box nobody expected fails the test instead of holding it.
inline void failOnForgottenMessageBoxes(QWidget& owner) {
    auto* watch = new QTimer(&owner);
    watch->setInterval(250);
    QObject::connect(watch, &QTimer::timeout, [watch, seen = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        seen = box ? seen + 1 : 0;
        if (seen < 8) return;
        ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
        seen = 0;
        box->reject();
        (void)watch;
    });
    watch->start();
}

inline void startIn(MainWindow& window) {
    failOnForgottenMessageBoxes(window);
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

} // namespace lawcrate::testing
