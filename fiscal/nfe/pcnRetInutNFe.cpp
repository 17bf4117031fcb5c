/*
 * Reads the reply to an inutilization, a stored request with its reply, or a bare request into
 * TRetInutNFe. LerXml visits the text up to three times, for the request's Id, the main fields and
 * the justification, each time cutting out the group it needs.
 */
#include "fiscal/nfe/pcnRetInutNFe.h"

#include <exception>

#include "fiscal/dfe/MensagensDFe.h"
#include "fiscal/nfe/pcnMensagensNFeCampos.h"
#include "fiscal/xml/LeitorLayout.h"

namespace nfe {

namespace {

using namespace leitura;
namespace LInut = layout::inut;
namespace R = layout::retorno;

// The reply's fields before the issuer's document, and after it.
const Campo<TRetInutNFe> CamposAntes[] = {
    Enu<&TRetInutNFe::tpAmb, StrToTipoAmbiente>(R::tpAmb),
    Txt(R::verAplic, &TRetInutNFe::verAplic),
    Int(R::cStat, &TRetInutNFe::cStat),
    Txt(R::xMotivo, &TRetInutNFe::xMotivo),
    Int(LInut::cUF, &TRetInutNFe::cUF),
    Int(LInut::ano, &TRetInutNFe::ano),
};
const Campo<TRetInutNFe> CamposDepois[] = {
    Int(LInut::mod, &TRetInutNFe::Modelo),    Int(LInut::serie, &TRetInutNFe::Serie),
    Int(LInut::nNFIni, &TRetInutNFe::nNFIni), Int(LInut::nNFFin, &TRetInutNFe::nNFFin),
    DtH(R::dhRecbto, &TRetInutNFe::dhRecbto), Txt(R::nProt, &TRetInutNFe::nProt),
};

}  // namespace

// cUF decides which document is accepted, so the caller must have read it already; LerXml does so
// through CamposAntes, and that is why the fields are split into two tables.
std::string LerDocumentoInutilizacao(TLeitor& Leitor, int32_t cUF) {
    return cUF == LInut::UFComCPF ? Leitor.rCampoCNPJCPF() : Texto(Leitor, LInut::CNPJ);
}

bool TRetInutNFe::LerXml() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        if (!Leitor.rExtrai(1, LInut::Grupo).empty()) Id = Leitor.rAtributo("Id", LInut::infInut.TAG).ToString();
        // The second search runs only when there is no retInutNFe, so a reply takes precedence
        // over a request in the same text.
        if (Leitor.rExtrai(1, LInut::retInutNFe).empty() && Leitor.rExtrai(1, LInut::infInut).empty()) return false;

        versao = Leitor.rAtributo("versao").ToString();
        LerCampos(Leitor, *this, CamposAntes);
        CNPJ = LerDocumentoInutilizacao(Leitor, cUF);
        LerCampos(Leitor, *this, CamposDepois);

        // In a processed inutilization the first infInut is the request's: its justification is the one kept.
        if (!Leitor.rExtrai(1, LInut::infInut).empty()) xJust = Texto(Leitor, LInut::xJust);
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

}  // namespace nfe
