// The billing group of the NF-e writer: the invoice and its instalments.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnNFeCampos_finais.h"
#include "fiscal/xml/GeradorLayout.h"

namespace nfe {

namespace {

bool FaturaPresente(const TFat& Fat) { return Preenchido(Fat.nFat) || Fat.vOrig > 0 || Fat.vDesc > 0 || Fat.vLiq > 0; }

}  // namespace

// Instalments alone give a cobr without fat.
void TNFeW::GerarCobr() {
    const TCobr& cobr = NFe.Cobr;
    if (!FaturaPresente(cobr.Fat) && cobr.Dup.Count() == 0) return;
    Abrir(Gerador, layout::cobr::Grupo);
    GerarFat();
    GerarDup();
    Fechar(Gerador, layout::cobr::Grupo);
}

void TNFeW::GerarFat() {
    namespace L = layout::cobr;
    const TFat& fat = NFe.Cobr.Fat;
    if (!FaturaPresente(fat)) return;
    const int16_t ocorrencias = Opcoes.CamposFatObrigatorios && VersaoLayout() >= 4.0 ? 1 : 0;
    Abrir(Gerador, L::fat);
    Gerador.wCampo(layout::Ajustado(L::nFat, ocorrencias), fat.nFat);
    Gerador.wCampo(layout::Ajustado(L::vOrig, ocorrencias), fat.vOrig);
    Gerador.wCampo(layout::Ajustado(L::vDesc, ocorrencias), fat.vDesc);
    Gerador.wCampo(layout::Ajustado(L::vLiq, ocorrencias), fat.vLiq);
    Fechar(Gerador, L::fat);
}

// The number and due date are required from layout 4.00; every instalment is written, the cap only alerts.
void TNFeW::GerarDup() {
    namespace L = layout::cobr;
    const int16_t ocorrencias = VersaoLayout() >= 4.0 ? 1 : 0;
    const TCampoLayout nDup = layout::Ajustado(L::nDup, ocorrencias);
    const TCampoLayout dVenc = layout::Ajustado(L::dVenc, ocorrencias);
    wLista(Gerador, L::dup, NFe.Cobr.Dup, [&](const TDupCollectionItem& Dup) {
        Gerador.wCampo(nDup, Dup.nDup);
        Gerador.wCampo(dVenc, Dup.dVenc);
        Gerador.wCampo(L::vDup, Dup.vDup);
    });
}

}  // namespace nfe
