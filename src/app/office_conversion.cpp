/*
 * Converts RTF text into a word processor or PDF file by running the office suite's converter as a
 * child process. ConvertRtf writes the RTF into a QTemporaryDir, then starts the program with its
 * profile, output folder and TMPDIR all inside that directory. It polls the process every 100 ms,
 * so the caller's keepWaiting callback can cancel it and the time limit can apply, and then reads
 * the converted file back from the output folder. Each failure returns an OfficeConversion with
 * bytes left empty and error naming the failed step. The directory is removed with everything in
 * it when the QTemporaryDir goes out of scope.
 */
#include "app/office_conversion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace lawcrate {

// Returns an empty string when soffice is not on the search path, which ConvertRtf then reports as
// no word processor.
std::string FindOfficeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice")).toStdString();
}

OfficeConversion ConvertRtf(const std::string& rtf, OfficeFormat format,
                            const OfficeConverter& converter) {
    OfficeConversion out;
    if (converter.program.empty()) {
        out.error = "no word processor was found";
        return out;
    }
    // Made with mode 0700: nobody else reads the document or the profile.
    QTemporaryDir work;
    if (!work.isValid()) {
        out.error =
            "no private temporary folder could be made: " + work.errorString().toStdString();
        return out;
    }
    // The fixed base name matters: the converter names its output after the input, so the result
    // is read back as out/document.<extension>.
    const QString source = work.filePath(QStringLiteral("document.rtf"));
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(rtf.data(), static_cast<qint64>(rtf.size())) !=
                static_cast<qint64>(rtf.size())) {
            out.error = "the document could not be written for the word processor";
            return out;
        }
    }
    const QString extension = format == OfficeFormat::Docx  ? QStringLiteral("docx")
                              : format == OfficeFormat::Doc ? QStringLiteral("doc")
                                                            : QStringLiteral("pdf");
    // Each filter is "extension:export filter" as --convert-to takes it, and its extension must
    // match the one above for the result file to be found.
    const QString filter = format == OfficeFormat::Docx  ? QStringLiteral("docx:MS Word 2007 XML")
                           : format == OfficeFormat::Doc ? QStringLiteral("doc:MS Word 97")
                                                         : QStringLiteral("pdf:writer_pdf_Export");
    const QString outFolder = work.filePath(QStringLiteral("out"));
    const QString temporary = work.filePath(QStringLiteral("tmp"));
    QDir().mkpath(outFolder);
    QDir().mkpath(temporary);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The converter's scratch files go into the private folder and are deleted along with it.
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    process.setProcessEnvironment(environment);
    process.setProgram(QString::fromStdString(converter.program));
    // -env:UserInstallation takes a file URL, hence QUrl::fromLocalFile, and points the converter
    // at a fresh profile inside the private folder for this run only.
    process.setArguments(
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
         QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), filter,
         QStringLiteral("--outdir"), outFolder, source});
    // Merged channels let readAll below return the converter's messages from both stdout and
    // stderr for the error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(10000)) {
        out.error =
            "the word processor could not be started: " + process.errorString().toStdString();
        return out;
    }
    QElapsedTimer clock;
    clock.start();
    // Short waits keep keepWaiting called about ten times a second. With the default timeoutMs of
    // 120000, that is roughly 1200 polls before the limit stops the converter.
    while (!process.waitForFinished(100)) {
        const bool cancelled = converter.keepWaiting && !converter.keepWaiting();
        if (cancelled || clock.elapsed() > converter.timeoutMs) {
            process.kill();
            // Waiting after kill lets the process end before the QProcess and the private folder
            // are destroyed.
            process.waitForFinished(5000);
            out.error = cancelled ? "the conversion was cancelled"
                                  : "the word processor took too long and was stopped";
            return out;
        }
    }
    QFile result(QDir(outFolder).filePath(QStringLiteral("document.") + extension));
    // A normal exit that produced no output file is still a failure, and it is reported with the
    // converter's own messages.
    if (process.exitStatus() != QProcess::NormalExit || !result.open(QIODevice::ReadOnly)) {
        out.error = "the word processor did not convert the document: " +
                    QString::fromLocal8Bit(process.readAll()).trimmed().toStdString();
        return out;
    }
    const QByteArray bytes = result.readAll();
    out.bytes = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return out;
}

} // namespace lawcrate
