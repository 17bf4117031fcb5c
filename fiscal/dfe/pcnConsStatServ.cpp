/*
 * Writes the consStatServ request, whose content is the environment, optionally the state code,
 * and a fixed service word, and names its file after the clock.
 */
#include "fiscal/dfe/pcnConsStatServ.h"

#include <utility>

#include "fiscal/dfe/MensagensDFe.h"
#include "platform/rtl/DateTime.h"

namespace {

constexpr TCampoLayout CampoTpAmbStatus{"FP03", "tpAmb", tcStr, 1, 1, 1, "Identificação do Ambiente"};
constexpr TCampoLayout CampoCUF{"FP04", "cUF", tcInt, 2, 2, 1, "Código do UF (Unidade da Federação)"};
constexpr TCampoLayout CampoXServStatus{"FP05", "xServ", tcStr, 6, 6, 1, "Descrição do serviço"};

}  // namespace

TConsStatServ::TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, bool AGerarcUF)
    : FVersao(std::move(AVersao)),
      FNameSpace(std::move(ANameSpace)),
      FtagGrupoMsg(std::move(AtagGrupoMsg)),
      FGerarcUF(AGerarcUF) {}

bool TConsStatServ::GerarXML() {
    ReiniciarGerador(Gerador);
    Gerador.wGrupo("consStatServ" + FtagGrupoMsg + " " + FNameSpace + " versao=\"" + FVersao + "\"");
    Gerador.wCampo(CampoTpAmbStatus, TipoAmbienteToStr(tpAmb));
    // With the flag off, cUF is ignored whatever its value, so no alert can come from it.
    if (FGerarcUF) Gerador.wCampo(CampoCUF, cUF);
    Gerador.wCampo(CampoXServStatus, "STATUS");
    Gerador.wGrupo("/consStatServ" + FtagGrupoMsg);
    return Gerador.ListaDeAlertas.Empty();
}

// In this format mm is the month and nn the minutes. Two calls within one second give the same
// name.
std::string TConsStatServ::ObterNomeArquivo() const { return FormatDateTime("yyyymmddhhnnss", Now()) + "-ped-sta.xml"; }
