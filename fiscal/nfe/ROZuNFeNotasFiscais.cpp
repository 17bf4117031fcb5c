#include "fiscal/nfe/ROZuNFeNotasFiscais.h"

#include "fiscal/nfe/ROZuDFeDANFeReport.h"
#include "fiscal/nfe/ROZuNFe.h"

namespace nfe {

NotaFiscal::NotaFiscal(TNotasFiscais& AColecao) : FColecao(AColecao) {
    TROZuNFe& componente = FColecao.Owner();
    const TConfiguracoesNFe& config = componente.Configuracoes();
    NFe.Ide.modelo = config.Geral().ModeloDFCodigo();
    NFe.infNFe.Versao = VersaoDFToDbl(config.Geral().VersaoDF);
    NFe.Ide.tpNF = tnSaida;
    NFe.Ide.indPag = ipVista;
    NFe.Ide.verProc = "ROZuNFe";
    NFe.Ide.tpAmb = config.WebServices().Ambiente;
    NFe.Ide.tpEmis = config.Geral().FormaEmissao;
    if (componente.DANFE()) NFe.Ide.tpImp = componente.DANFE()->TipoDANFE();
    NFe.Emit.EnderEmit.nro = "SEM NUMERO";
}

}  // namespace nfe
