/*
 * Builds pages for the lookup peer and waits on the embedded browser by running the Qt event loop
 * on the calling thread, so that loading and painting can go on meanwhile.
 */
#include "NavegadorFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "app/registries/NavegadorEmbutido.h"

nlohmann::json PaginaHtml(const std::string& Caminho, const std::string& Corpo) {
    return {{"match", {{"path", Caminho}}},
            {"content_type", "text/html; charset=utf-8"},
            {"body", "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + Corpo + "</body></html>"}};
}

bool EsperarAte(const std::function<bool()>& Condicao) {
    QElapsedTimer relogio;
    relogio.start();
    while (!Condicao()) {
        if (relogio.elapsed() > 15000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

std::vector<TPeerConsulta::Requisicao> RequisicoesEm(const TPeerConsulta& Peer, const std::string& Caminho) {
    std::vector<TPeerConsulta::Requisicao> achadas;
    // Matches by prefix, so "/portal" also finds a longer path with its query.
    for (const TPeerConsulta::Requisicao& r : Peer.Requisicoes())
        if (r.Caminho.rfind(Caminho, 0) == 0) achadas.push_back(r);
    return achadas;
}

bool Abrir(TNavegadorEmbutido& Navegador, const std::string& Endereco) {
    Navegador.Navegar(Endereco);
    return Navegador.EsperarCarregamento(15000);
}

void DeixarDesenhar() {
    int voltas = 0;
    // The condition first holds on its 41st call, so events run for 40 rounds, at least 400 ms
    // with the sleeps.
    EsperarAte([&voltas] { return ++voltas > 40; });
}
