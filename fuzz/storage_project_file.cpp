// Reads arbitrary bytes as a project file. The first byte picks the road: odd values encrypt the
// rest first, so the JSON and record readers behind a valid cipher text are reached as well as
// the header, Base64 and cipher checks in front of them.
#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "storage_project_file";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    qInstallMessageHandler(&quiet);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    if (size == 0)
        return 0;
    const bool encrypt = (data[0] & 1) != 0;
    QByteArray content(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (encrypt) {
        const auto sealed = storage::EncryptUtil::encryptBytes(content);
        if (!sealed)
            return 0;
        content = *sealed;
    }
    if (const auto project = storage::FileConfig::projectFromFileContent(content)) {
        // What was read must save again and read back as the same document.
        const auto again = storage::FileConfig::encodeProjectFile(*project);
        const auto reread = again ? storage::FileConfig::projectFromFileContent(*again) : std::nullopt;
        if (!reread || reread->toJson() != project->toJson())
            __builtin_trap();
    }
    (void)storage::EncryptUtil::decryptString(QString::fromUtf8(content));
    return 0;
}
