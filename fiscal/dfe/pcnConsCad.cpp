/*
 * Writes the ConsCad query into Gerador, top to bottom, from the public fields, and takes the
 * alerts left by those writes as the result.
 */
#include "fiscal/dfe/pcnConsCad.h"

#include "fiscal/dfe/MensagensDFe.h"

namespace {

constexpr TCampoLayout CampoXServ{"GP04", "xServ", tcStr, 8, 8, 1, "Descrição do serviço"};
constexpr TCampoLayout CampoUF{"GP05", "UF", tcStr, 2, 2, 1, "Sigla da UF"};
constexpr TCampoLayout CampoIE{"GP06", "IE", tcStr, 2, 14, 1, "Inscrição Estadual"};

}  // namespace

bool TConsCad::GerarXML() {
    ReiniciarGerador(Gerador);
    // wGrupo takes the tag name and its attributes as one text, so the closing call repeats only
    // the name, after a slash.
    Gerador.wGrupo(std::string("ConsCad xmlns=\"") + NamespaceConsCad + "\" versao=\"" + Versao + "\"");
    Gerador.wGrupo("infCons");
    Gerador.wCampo(CampoXServ, "CONS-CAD");
    Gerador.wCampo(CampoUF, UF);
    if (!IE.empty())
        Gerador.wCampo(CampoIE, IE);
    else if (!CNPJ.empty())
        Gerador.wCampoCNPJCPF("GP07", "GP07", CNPJ);
    else if (!CPF.empty())
        Gerador.wCampoCNPJCPF("GP08", "GP08", CPF);
    Gerador.wGrupo("/infCons");
    Gerador.wGrupo("/ConsCad");
    return Gerador.ListaDeAlertas.Empty();
}
