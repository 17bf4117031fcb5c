#include "fiscal/cte/ROZuCTeConhecimentos.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeDACTEClass.h"

namespace cte {

Conhecimento::Conhecimento(TConhecimentos& AColecao) : FColecao(AColecao) {
    TROZuCTe& componente = FColecao.Owner();
    const TConfiguracoesCTe& config = componente.Configuracoes();
    CTe.ide.modelo = config.Geral().ModeloDFCodigo();
    CTe.infCTe.versao = VersaoCTeToDbl(config.Geral().VersaoDF);
    CTe.ide.tpCTe = tcNormal;
    CTe.ide.verProc = "ROZuCTe";
    CTe.ide.tpAmb = config.WebServices().Ambiente;
    CTe.ide.tpEmis = config.Geral().FormaEmissao;
    CTe.ide.indGlobalizado = tiNao;
    CTe.infCTeNorm.infCteSub.indAlteraToma = tiNao;
    if (componente.DACTE()) CTe.ide.tpImp = componente.DACTE()->TipoDACTE;
}

}  // namespace cte
