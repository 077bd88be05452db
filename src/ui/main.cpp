// lawcrate: the desktop program.

#include <QApplication>
#include <QCommandLineParser>

#include "platform/ini_file.h"
#include "platform/user_folders.h"
#include "template/template_folders.h"
#include "ui/main_window.h"

namespace {

lawcrate::Document::Settings desktopSettings() {
    lawcrate::Document::Settings s;
    if (std::string bundled = lawcrate::BundledTemplatesFolder(); !bundled.empty())
        s.templateFolders.push_back(bundled);
    s.backupFolder = lawcrate::userFolder();
    s.composition =
        lawcrate::CompositionSettings::From(lawcrate::IniFile::load(lawcrate::settingsFilePath()));
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lawcrate"));
    QApplication::setDesktopFileName(QStringLiteral("lawcrate"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/artwork/lawcrate.svg")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prepare your own legal documents."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("document"),
                                 QStringLiteral("A saved document or a template to open."));
    parser.process(app);

    lawcrate::MainWindow window(desktopSettings());
    window.show();
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty()) {
        const QString& file = files.first();
        if (file.endsWith(QStringLiteral(".CSI"), Qt::CaseInsensitive))
            window.newDocument(file);
        else
            window.openDocument(file);
    }
    return app.exec();
}
