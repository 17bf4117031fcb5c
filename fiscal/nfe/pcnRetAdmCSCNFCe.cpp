#include "fiscal/nfe/pcnRetAdmCSCNFCe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

namespace {

using namespace leitura;
namespace L = layout::admCsc;
namespace R = layout::retorno;

const Campo<TRetAdmCSCNFCe> CamposRetorno[] = {
    Enu<&TRetAdmCSCNFCe::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Enu<&TRetAdmCSCNFCe::indOP, StrToIndOperacao>(L::indOp),
    Int(R::cStat, &TRetAdmCSCNFCe::cStat),
    Txt(R::xMotivo, &TRetAdmCSCNFCe::xMotivo),
};

const Campo<TRetdadosCscCollectionItem> CamposCodigo[] = {
    Int(L::idCscRetorno, &TRetdadosCscCollectionItem::idCsc),
    Txt(L::codigoCsc, &TRetdadosCscCollectionItem::codigoCsc),
};

}  // namespace

bool TRetAdmCSCNFCe::LerXml() {
    try {
        PrepararRetorno(Leitor);
        if (Leitor.rExtrai(1, L::retAdmCscNFCe).empty()) return false;
        versao = Leitor.rAtributo("versao", L::retAdmCscNFCe.TAG).ToString();
        LerCampos(Leitor, *this, CamposRetorno);

        // The list holds this reply's codes only, so codes of an earlier reply never pass for current ones.
        LerLista(Leitor, 2, L::dadosCsc, dadosCsc,
                 [this](TRetdadosCscCollectionItem& Codigo) { LerCampos(Leitor, Codigo, CamposCodigo); });
        if (dadosCsc.Count() == 0) dadosCsc.New();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace nfe
