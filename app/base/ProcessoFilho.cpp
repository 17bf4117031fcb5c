/*
 * Runs outside tools and finds them in PATH. ExecutarProcesso hands the call to the replaceable
 * runner, or to ExecutarProcessoReal when none is set. The runner is shared by all threads and is
 * read and written under one mutex.
 */
#include "app/base/ProcessoFilho.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <QDir>
#include <QProcess>

#include "platform/rtl/Excecoes.h"

namespace {

// A local static is built on first use, so the lock is ready even for a call made while other
// statics are being initialised.
std::mutex& TravaExecutor() {
    static std::mutex trava;
    return trava;
}

TExecutorProcesso& Executor() {
    static TExecutorProcesso executor;
    return executor;
}

[[noreturn]] void Falhar(const std::string& Programa, const QString& Motivo) {
    throw EROZuException("Não foi possível executar " + Programa + ": " + Motivo.toStdString());
}

}  // namespace

TResultadoProcesso ExecutarProcesso(const std::string& Programa, const std::vector<std::string>& Argumentos) {
    TExecutorProcesso executor;
    {
        // The runner is copied under the lock and called outside it. Tools can then run side by
        // side, and a replacement may call ExecutarProcesso again without deadlocking on this
        // non-recursive mutex.
        std::lock_guard trava(TravaExecutor());
        executor = Executor();
    }
    return executor ? executor(Programa, Argumentos) : ExecutarProcessoReal(Programa, Argumentos);
}

void DefinirExecutorProcesso(TExecutorProcesso Novo) {
    std::lock_guard trava(TravaExecutor());
    Executor() = std::move(Novo);
}

// QProcess waits without an event loop, so it serves a worker thread as well as the main one. The tool starts
// in the temporary folder: nothing it does depends on the program's working folder.
TResultadoProcesso ExecutarProcessoReal(const std::string& Programa, const std::vector<std::string>& Argumentos) {
    QStringList argumentos;
    for (const std::string& a : Argumentos) argumentos << QString::fromStdString(a);
    QProcess processo;
    processo.setProgram(QString::fromStdString(Programa));
    processo.setArguments(argumentos);
    processo.setWorkingDirectory(QDir::tempPath());
    processo.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that reads its input meets the end of file at once instead of waiting for someone to
    // type.
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.start();
    if (!processo.waitForStarted(-1)) Falhar(Programa, processo.errorString());
    // -1 means no time limit, so a tool that hangs holds the calling thread. QProcess collects the
    // output while it waits, so a long output does not block the tool on a full pipe.
    processo.waitForFinished(-1);
    TResultadoProcesso r;
    r.Saida = processo.readAll().toStdString();
    // The exit code has a meaning only after a normal exit, so a crash raises before it is read.
    if (processo.exitStatus() != QProcess::NormalExit) Falhar(Programa, processo.errorString());
    r.Codigo = processo.exitCode();
    return r;
}

std::string LocalizarFerramenta(const std::string& Nome) {
    const char* path = std::getenv("PATH");
    const std::string pastas = path ? path : "";
    size_t inicio = 0;
    // With "/usr/bin::/bin" the entries are "/usr/bin", "" and "/bin". After the last one inicio
    // becomes size + 1, which ends the loop.
    while (inicio <= pastas.size()) {
        size_t fim = pastas.find(':', inicio);
        if (fim == std::string::npos) fim = pastas.size();
        const std::string pasta = pastas.substr(inicio, fim - inicio);
        if (!pasta.empty() && pasta.front() == '/') {
            const std::string caminho = pasta + "/" + Nome;
            std::error_code erro;
            // The error_code form makes a folder that cannot be read count as no match instead of
            // throwing. Folders can carry the execute bit too, hence the regular file test.
            if (std::filesystem::is_regular_file(caminho, erro) && ::access(caminho.c_str(), X_OK) == 0) return caminho;
        }
        inicio = fim + 1;
    }
    throw EROZuException("Programa " + Nome + " não encontrado");
}
