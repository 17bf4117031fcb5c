/*
 * Keeps one factory and the single lookup instance made from it, and points that instance at a
 * cache file on every request. Both live in a function-local static, built on first use, so
 * registration can run during start-up in any order.
 */
#include "fiscal/xml/ConsultaIBGE.h"

#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

struct Registro {
    TFabricaConsultaIBGE fabrica;
    std::unique_ptr<IConsultaIBGE> instancia;
};

Registro& RegistroAtual() {
    static Registro registro;
    return registro;
}

}  // namespace

void RegistrarConsultaIBGE(TFabricaConsultaIBGE Fabrica) {
    // Destroys the shared instance, so references obtained from ObterConsultaIBGE before this call
    // must not be used again.
    RegistroAtual().instancia.reset();
    RegistroAtual().fabrica = std::move(Fabrica);
}

IConsultaIBGE& ObterConsultaIBGE(const std::string& PastaCache) {
    Registro& r = RegistroAtual();
    if (!r.instancia) {
        if (!r.fabrica)
            throw VIVOvOVaRuruvizir("Consulta de municípios do IBGE não disponível: nenhum componente registrado");
        r.instancia = r.fabrica();
        if (!r.instancia) throw VIVOvOVaRuruvizir("Consulta de municípios do IBGE não disponível");
    }
    // Runs on each call, not just the first: only the file name is kept and the folder is
    // replaced. "/a/x.txt" with PastaCache "/b" becomes "/b/x.txt", for all users of the shared
    // instance.
    std::string pasta, nome, extensao;
    SepararNomeArquivo(r.instancia->CacheArquivo(), pasta, nome, extensao);
    std::string arquivo = nome + extensao;
    if (arquivo.empty()) arquivo = "ROZuIBGE.txt";
    std::string destino = Trim(PastaCache).empty() ? PastaDoPrograma() : CaminhoComBarra(PastaCache);
    r.instancia->SetCacheArquivo(destino + arquivo);
    return *r.instancia;
}
