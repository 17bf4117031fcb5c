/*
 * Builds the installer's fixed path, tests the file's type, owner and mode, and starts it detached
 * only if that test passes.
 */
#include "app/manutencao/Atualizador.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>

#include "platform/rtl/Pastas.h"

std::string CaminhoInstaladorAtualizador() { return PastaInstalacao() + "/serviceNFE_install"; }

bool InstaladorConfiavel(const std::string& Caminho) {
    struct stat info {};
    // lstat looks at a link itself, so a symbolic link fails S_ISREG whatever it points to.
    if (lstat(Caminho.c_str(), &info) != 0) return false;
    return S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IniciarInstaladorAtualizador() {
    const std::string caminho = CaminhoInstaladorAtualizador();
    if (!InstaladorConfiavel(caminho)) return false;
    return QProcess::startDetached(QString::fromStdString(caminho), {}, QString::fromStdString(PastaInstalacao()));
}
