#include "fiscal/mdfe/ROZuMDFeManifestos.h"

#include "fiscal/mdfe/ROZuMDFe.h"

namespace mdfe {

namespace {

TROZuMDFe& ComponenteMDFe(TROZuComponent& AOwner) {
    auto* componente = dynamic_cast<TROZuMDFe*>(&AOwner);
    if (!componente) throw EROZuMDFeException("AOwner deve ser do tipo TROZuMDFe");
    return *componente;
}

}  // namespace

Manifesto::Manifesto(TManifestos& AColecao) : FColecao(AColecao), FMDFeW(MDFe), FMDFeR(MDFe) {
    const TConfiguracoesMDFe& config = FColecao.Configuracoes();
    MDFe.Ide.modelo = "58";
    MDFe.infMDFe.versao = VersaoMDFeToDbl(config.Geral().VersaoDF);
    MDFe.Ide.verProc = "ROZuMDFe";
    MDFe.Ide.tpAmb = config.WebServices().Ambiente;
    MDFe.Ide.tpEmis = config.Geral().FormaEmissao;
}

TManifestos::TManifestos(TROZuComponent& AOwner) : TDocumentosComponente(ComponenteMDFe(AOwner)) {}

TConfiguracoesMDFe& TManifestos::Configuracoes() const { return Owner().Configuracoes(); }

}  // namespace mdfe
