/*
 * Turns the reply listing the manifests not closed into fields and a list of key and protocol
 * pairs. Two tables tie tags to members, one for the header and one for each infMDFe, and LerXml
 * applies them in that order after finding the root group. Failures end as a false result, not as
 * an exception.
 */
#include "fiscal/mdfe/pmdfeRetConsMDFeNaoEnc.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/mdfe/pmdfeMensagensCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace mdfe {

namespace {

using namespace leitura;
namespace LConsNaoEnc = layout::consNaoEnc;
namespace R = layout::retorno;

const Campo<TRetConsMDFeNaoEnc> CamposCabecalho[] = {
    Enu<&TRetConsMDFeNaoEnc::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Txt(R::verAplic, &TRetConsMDFeNaoEnc::verAplic),
    Int(R::cStat, &TRetConsMDFeNaoEnc::cStat),
    Txt(R::xMotivo, &TRetConsMDFeNaoEnc::xMotivo),
    Int(R::cUF, &TRetConsMDFeNaoEnc::cUF),
};

const Campo<TRetInfMDFeCollectionItem> CamposItem[] = {
    Txt(R::chMDFe, &TRetInfMDFeCollectionItem::chMDFe),
    Txt(R::nProt, &TRetInfMDFeCollectionItem::nProt),
};

}  // namespace

bool TRetConsMDFeNaoEnc::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        // This test comes before the list is cleared, so a text without the reply group leaves the
        // earlier result whole and ErroLeitura empty.
        if (Leitor.rExtrai(1, LConsNaoEnc::retConsMDFeNaoEnc).empty()) return false;
        InfMDFe.Clear();
        versao = Leitor.rAtributo("versao", LConsNaoEnc::retConsMDFeNaoEnc.TAG).ToString();
        LerCampos(Leitor, *this, CamposCabecalho);
        LerLista(Leitor, 2, LConsNaoEnc::infMDFe, InfMDFe,
                 [this](TRetInfMDFeCollectionItem& Item) { LerCampos(Leitor, Item, CamposItem); });
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

}  // namespace mdfe
