// The transport and billing groups of the NF-e writer: freight mode, carrier, ICMS withheld on the freight,
// vehicle, trailers, wagon, barge and the volumes with their seals; the invoice and its instalments.
#include "fiscal/nfe/pcnNFeW.h"

#include "fiscal/nfe/pcnNFeCampos_finais.h"
#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

bool FaturaPresente(const TFat& Fat) { return Preenchido(Fat.nFat) || Fat.vOrig > 0 || Fat.vDesc > 0 || Fat.vLiq > 0; }

}  // namespace

void TNFeW::GerarTransp() {
    namespace L = layout::transp;
    const TTransp& transp = NFe.Transp;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::modFrete, ModalidadeFreteToStr(transp.modFrete));
    GerarTransporta();
    GerarRetTransp();
    GerarVeicTransp();
    GerarReboque();
    Gerador.wCampo(L::vagao, transp.vagao);
    Gerador.wCampo(L::balsa, transp.balsa);
    GerarVol();
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarTransporta() {
    namespace L = layout::transporta;
    const TTransporta& t = NFe.Transp.Transporta;
    if (!Preenchido(t.CNPJCPF) && !Preenchido(t.xNome) && !Preenchido(t.IE) && !Preenchido(t.xEnder) &&
        !Preenchido(t.xMun) && !Preenchido(t.UF))
        return;
    Abrir(Gerador, L::Grupo);
    if (Preenchido(t.CNPJCPF)) Gerador.wCampoCNPJCPF(L::CNPJ.ID, L::CPF.ID, t.CNPJCPF, true, true);
    Gerador.wCampo(L::xNome, t.xNome);
    const std::string IE = InscricaoEstadual(Trim(t.IE));
    Gerador.wCampo(L::IE, IE);
    // The exemption word is never checked against the state's rules.
    if (IE != Isento && Opcoes.ValidarInscricoes && !t.IE.empty() && !InscricaoEstadualValida(t.IE, t.UF))
        wInvalido(L::IE);
    Gerador.wCampo(L::xEnder, t.xEnder);
    Gerador.wCampo(L::xMun, t.xMun);
    if (Preenchido(t.UF)) {
        Gerador.wCampo(L::UF, t.UF);
        VerificarUF(L::UF, t.UF);
    }
    Fechar(Gerador, L::Grupo);
}

// Once any value calls the group, every field is required: the empty ones go out as zeros or empty elements,
// each with its alert.
void TNFeW::GerarRetTransp() {
    namespace L = layout::retTransp;
    const TretTransp& r = NFe.Transp.retTransp;
    if (!(r.vServ > 0 || r.vBCRet > 0 || r.pICMSRet > 0 || r.vICMSRet > 0 || Preenchido(r.CFOP) || r.cMunFG > 0))
        return;
    Abrir(Gerador, L::Grupo);
    Gerador.wCampo(L::vServ, r.vServ);
    Gerador.wCampo(L::vBCRet, r.vBCRet);
    Gerador.wCampo(L::pICMSRet, r.pICMSRet);
    Gerador.wCampo(L::vICMSRet, r.vICMSRet);
    Gerador.wCampo(L::CFOP, SomenteDigitos(r.CFOP));
    Gerador.wCampo(L::cMunFG, std::to_string(r.cMunFG));
    VerificarMunicipio(L::cMunFG, r.cMunFG);
    Fechar(Gerador, L::Grupo);
}

void TNFeW::GerarVeicTransp() {
    const TveicTransp& v = NFe.Transp.veicTransp;
    if (!Preenchido(v.placa) && !Preenchido(v.UF) && !Preenchido(v.RNTC)) return;
    Abrir(Gerador, layout::veicTransp.Grupo);
    GerarVeiculo(layout::veicTransp, v);
    Fechar(Gerador, layout::veicTransp.Grupo);
}

void TNFeW::GerarReboque() {
    wListaAlertaAntes(Gerador, layout::reboques, NFe.Transp.Reboque,
                      [&](const TreboqueCollectionItem& Reboque) { GerarVeiculo(layout::reboque, Reboque); });
}

void TNFeW::GerarVeiculo(const layout::TCamposVeiculo& Campos, const TveicTransp& Veiculo) {
    Gerador.wCampo(Campos.placa, Veiculo.placa);
    Gerador.wCampo(Campos.UF, Veiculo.UF);
    if (!Veiculo.UF.empty()) VerificarUF(Campos.UF, Veiculo.UF);
    Gerador.wCampo(Campos.RNTC, Veiculo.RNTC);
}

// Every volume line is written, an empty one too (as an empty group).
void TNFeW::GerarVol() {
    namespace L = layout::vol;
    const TVolCollection& volumes = NFe.Transp.Vol;
    for (int i = 0; i < volumes.Count(); ++i) {
        const TVolCollectionItem& v = volumes[i];
        Abrir(Gerador, L::Grupo);
        Gerador.wCampo(L::qVol, v.qVol);
        Gerador.wCampo(L::esp, v.esp);
        Gerador.wCampo(L::marca, v.marca);
        Gerador.wCampo(L::nVol, v.nVol);
        Gerador.wCampo(L::pesoL, v.pesoL);
        Gerador.wCampo(L::pesoB, v.pesoB);
        GerarLacres(i);
        Fechar(Gerador, L::Grupo);
    }
}

void TNFeW::GerarLacres(int i) {
    namespace L = layout::vol;
    wGrupos(Gerador, L::lacres, NFe.Transp.Vol[i].Lacres,
            [&](const TLacresCollectionItem& Lacre) { Gerador.wCampo(L::nLacre, Lacre.nLacre); });
}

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
    Abrir(Gerador, L::fat);
    Gerador.wCampo(L::nFat, fat.nFat);
    Gerador.wCampo(L::vOrig, fat.vOrig);
    Gerador.wCampo(L::vDesc, fat.vDesc);
    Gerador.wCampo(L::vLiq, fat.vLiq);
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
