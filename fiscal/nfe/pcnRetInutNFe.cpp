#include "fiscal/nfe/pcnRetInutNFe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

namespace {

using namespace leitura;
namespace L = layout::inut;
namespace R = layout::retorno;

// The reply's fields before the issuer's document, and after it.
const Campo<TRetInutNFe> CamposAntes[] = {
    Enu<&TRetInutNFe::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Txt(R::verAplic, &TRetInutNFe::verAplic),
    Int(R::cStat, &TRetInutNFe::cStat),
    Txt(R::xMotivo, &TRetInutNFe::xMotivo),
    Int(L::cUF, &TRetInutNFe::cUF),
    Int(L::ano, &TRetInutNFe::ano),
};
const Campo<TRetInutNFe> CamposDepois[] = {
    Int(L::mod, &TRetInutNFe::Modelo),        Int(L::serie, &TRetInutNFe::Serie),
    Int(L::nNFIni, &TRetInutNFe::nNFIni),     Int(L::nNFFin, &TRetInutNFe::nNFFin),
    DtH(R::dhRecbto, &TRetInutNFe::dhRecbto), Txt(R::nProt, &TRetInutNFe::nProt),
};

}  // namespace

std::string LerDocumentoInutilizacao(TLeitor& Leitor, int32_t cUF) {
    return cUF == L::UFComCPF ? Leitor.rCampoCNPJCPF() : Texto(Leitor, L::CNPJ);
}

bool TRetInutNFe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        if (!Leitor.rExtrai(1, L::Grupo).empty()) Id = Leitor.rAtributo("Id", L::infInut.TAG).ToString();
        if (Leitor.rExtrai(1, L::retInutNFe).empty() && Leitor.rExtrai(1, L::infInut).empty()) return false;

        versao = Leitor.rAtributo("versao").ToString();
        LerCampos(Leitor, *this, CamposAntes);
        CNPJ = LerDocumentoInutilizacao(Leitor, cUF);
        LerCampos(Leitor, *this, CamposDepois);

        // In a processed inutilization the first infInut is the request's: its justification is the one kept.
        if (!Leitor.rExtrai(1, L::infInut).empty()) xJust = Texto(Leitor, L::xJust);
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

}  // namespace nfe
