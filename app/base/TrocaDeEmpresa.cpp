/*
 * Holds one process-wide list of callback pairs, each tied to an owner object, and runs one half
 * of the pairs as a change begins and the other as it ends.
 */
#include "app/base/TrocaDeEmpresa.h"

#include <vector>

#include <QObject>
#include <QPointer>

namespace {

struct TAviso {
    QPointer<QObject> Dono;
    std::function<void()> Antes;
    std::function<void()> Depois;
};

std::vector<TAviso>& Avisos() {
    static std::vector<TAviso> avisos;
    // Dead owners are purged on each access, so owners need not unregister.
    std::erase_if(avisos, [](const TAviso& a) { return a.Dono.isNull(); });
    return avisos;
}

// Copies: a window told may register or go meanwhile.
void Avisar(std::function<void()> TAviso::*Momento) {
    const std::vector<TAviso> avisos = Avisos();
    // Dono is tested again because an earlier callback may have destroyed a later owner.
    for (const TAviso& a : avisos)
        if (a.Dono && a.*Momento) (a.*Momento)();
}

}  // namespace

void AoTrocarDeEmpresa(QObject& Dono, std::function<void()> Antes, std::function<void()> Depois) {
    Avisos().push_back({&Dono, std::move(Antes), std::move(Depois)});
}

void AvisarInicioDaTroca() { Avisar(&TAviso::Antes); }

void AvisarFimDaTroca() { Avisar(&TAviso::Depois); }
