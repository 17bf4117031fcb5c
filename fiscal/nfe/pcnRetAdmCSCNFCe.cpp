/*
 * Reads the authority's reply on NFC-e security codes into TRetAdmCSCNFCe. Two tables pair layout
 * fields with members: LerXml cuts out the root group, fills the header from the first table and
 * each listed code from the second, and turns a standard exception on the way into false.
 */
#include "fiscal/nfe/pcnRetAdmCSCNFCe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

namespace {

using namespace leitura;
namespace LAdmCsc = layout::admCsc;
namespace R = layout::retorno;

const Campo<TRetAdmCSCNFCe> CamposRetorno[] = {
    Enu<&TRetAdmCSCNFCe::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Enu<&TRetAdmCSCNFCe::indOP, StrToIndOperacao>(LAdmCsc::indOp),
    Int(R::cStat, &TRetAdmCSCNFCe::cStat),
    Txt(R::xMotivo, &TRetAdmCSCNFCe::xMotivo),
};

const Campo<TRetdadosCscCollectionItem> CamposCodigo[] = {
    Int(LAdmCsc::idCscRetorno, &TRetdadosCscCollectionItem::idCsc),
    Txt(LAdmCsc::codigoCsc, &TRetdadosCscCollectionItem::codigoCsc),
};

}  // namespace

bool TRetAdmCSCNFCe::LerXml() {
    try {
        PrepararRetorno(Leitor);
        // No member but Leitor has been assigned at this point, so after a text without the root,
        // dadosCsc still holds the codes of the previous reading.
        if (Leitor.rExtrai(1, LAdmCsc::retAdmCscNFCe).empty()) return false;
        versao = Leitor.rAtributo("versao", LAdmCsc::retAdmCscNFCe.TAG).ToString();
        LerCampos(Leitor, *this, CamposRetorno);

        // The list holds this reply's codes only, so codes of an earlier reply never pass for current ones.
        LerLista(Leitor, 2, LAdmCsc::dadosCsc, dadosCsc,
                 [this](TRetdadosCscCollectionItem& Codigo) { LerCampos(Leitor, Codigo, CamposCodigo); });
        if (dadosCsc.Count() == 0) dadosCsc.New();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace nfe
