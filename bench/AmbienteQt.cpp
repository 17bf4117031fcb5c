/*
 * Sets up environment variables and a message filter for Qt programs run without a screen. It has
 * to run before the application object exists, since Qt picks its platform then.
 */
#include "bench/AmbienteQt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler anterior = nullptr;

void FiltrarAvisos(QtMsgType Tipo, const QMessageLogContext& Contexto, const QString& Mensagem) {
    if (Tipo == QtWarningMsg &&
        (Mensagem.startsWith(QStringLiteral("This plugin does not support propagateSizeHints")) ||
         Mensagem.startsWith(QStringLiteral("This plugin does not support raise()"))))
        return;
    anterior(Tipo, Contexto, Mensagem);
}

}  // namespace

void PrepararAmbienteQt() {
    // The final 0 keeps a value the user has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path pasta =
            std::filesystem::temp_directory_path() / ("talvi-bench-runtime-" + std::to_string(getuid()));
        std::filesystem::create_directories(pasta);
        // Qt warns about a runtime folder with wider permissions than 0700.
        chmod(pasta.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", pasta.c_str(), 1);
    }
    // Installed once: a second install would return FiltrarAvisos itself as the previous handler,
    // and it would then call itself endlessly.
    if (!anterior) anterior = qInstallMessageHandler(FiltrarAvisos);
}
