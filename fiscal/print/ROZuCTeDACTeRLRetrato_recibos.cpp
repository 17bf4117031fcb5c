#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Largura = 742;
constexpr double Identificacao = 600;  // left edge of the box with the document's number

constexpr const char* Declaracao =
    "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
    "CONTRATO DE TRANSPORTE";
constexpr const char* DataHoraEmBranco = "__/__/__    __:__";
constexpr const char* ResponsabilidadeAerea =
    "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
    "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, "
    "244, 262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / "
    "Remetente aceita como corretas todas as especificações impressas, manuscritas, datilografadas ou carimbadas "
    "neste conhecimento, certificando que os artigos perigosos descritos pela regulamentação da I.C.A.O. foram "
    "devidamente informados e acondicionados para transporte Aéreo.";

// A box with its caption at the top (or at the bottom).
void CaixaComLegenda(TBanda& b, const char* Legenda, double x, double y, double w, double h, bool EmBaixo = false) {
    b.Adicionar(Caixa("", x, y, w, h));
    b.Adicionar(Texto("", Legenda, x + 3, EmBaixo ? y + h - 10 : y + 2, w - 6, dacte::Legenda, false,
                      EmBaixo ? TAlinhamento::Centro : TAlinhamento::Esquerda));
}

// The receipt of a CT-e from Topo: the declaration (and the summary line), name, ID, signature and the arrival
// and departure blanks, and the box with the document's number and series.
void Canhoto(TBanda& b, double Topo, bool ComResumo) {
    const double linhas = Topo + (ComResumo ? 22 : 12);
    const double fim = linhas + 64;
    b.Adicionar(Caixa("", 0, Topo, Largura, fim - Topo));
    b.Adicionar(Texto("", Declaracao, 4, Topo + 2, Identificacao - 8));
    if (ComResumo) b.Adicionar(Texto("rllResumoCanhotoCTe", "", 4, Topo + 11, Identificacao - 8));
    b.Adicionar(LinhaHorizontal("", 0, linhas, Identificacao));
    CaixaComLegenda(b, "NOME", 0, linhas, 250, 32);
    CaixaComLegenda(b, "RG", 0, linhas + 32, 250, 32);
    CaixaComLegenda(b, "ASSINATURA / CARIMBO", 250, linhas, 170, 64, true);
    const struct {
        const char* Legenda;
        double x;
    } datas[] = {{"CHEGADA DATA/HORA", 420}, {"SAÍDA DATA/HORA", 510}};
    for (const auto& d : datas) {
        CaixaComLegenda(b, d.Legenda, d.x, linhas, 90, 64);
        b.Adicionar(Texto("", DataHoraEmBranco, d.x + 2, linhas + 30, 86, Valor, false, TAlinhamento::Centro));
    }
    b.Adicionar(LinhaVertical("", Identificacao, Topo, fim - Topo));
    const double meio = Identificacao + 4, largura = Largura - Identificacao - 8;
    b.Adicionar(Texto("rllTipoDocumentoCanhoto", "CT-E", meio, Topo + 8, largura, Titulo + 3, true,
                      TAlinhamento::Centro));
    b.Adicionar(Texto("rllNumeroCanhoto", "", meio, Topo + 32, largura, Valor, true, TAlinhamento::Centro));
    b.Adicionar(Texto("rllSerieCanhoto", "", meio, Topo + 50, largura, Valor, true, TAlinhamento::Centro));
}

// One signature block of the air receipt.
void BlocoAssinatura(TBanda& b, const char* Titulo, double x, double y, double w) {
    b.Adicionar(Caixa("", x, y, w, 64));
    b.Adicionar(Texto("", Titulo, x + 3, y + 2, w - 6, Legenda, true, TAlinhamento::Centro));
    CaixaComLegenda(b, "NOME", x, y + 12, w, 24);
    const double terco = w / 3;
    CaixaComLegenda(b, "RG", x, y + 36, terco, 28);
    CaixaComLegenda(b, "DATA / HORA", x + terco, y + 36, terco, 28);
    CaixaComLegenda(b, "ASSINATURA", x + 2 * terco, y + 36, w - 2 * terco, 28);
}

void PreencherCanhoto(TBanda& b, const TCTe& CTe, const std::string& TipoDocumento) {
    b.Controle("rllTipoDocumentoCanhoto").Texto = TipoDocumento;
    b.Controle("rllNumeroCanhoto").Texto = "N. " + NumeroCTeFormatado(CTe.ide.nCT);
    b.Controle("rllSerieCanhoto").Texto = "SÉRIE: " + std::to_string(CTe.ide.serie);
}

}  // namespace

namespace dacte {

void MontarRecibo(TBanda& b) {
    Canhoto(b, 0, false);
    LinhaDeCorte(b, 80, Largura);
}

void MontarReciboRodape(TBanda& b) {
    LinhaDeCorte(b, 4, Largura);
    Canhoto(b, 10, true);
}

void MontarReciboAereo(TBanda& b) {
    b.Adicionar(Caixa("", 0, 0, Largura, 118));
    b.Adicionar(Texto("", Declaracao, 4, 2, Largura - 8));
    b.Adicionar(Memo("", ResponsabilidadeAerea, 4, 12, Largura - 8, 40, Legenda));
    BlocoAssinatura(b, "EXPEDIDOR / REMETENTE", 0, 54, Largura / 2);
    BlocoAssinatura(b, "DESTINATÁRIO / RECEBEDOR", Largura / 2, 54, Largura / 2);
    LinhaDeCorte(b, 121, Largura);
}

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_01_ReciboBeforePrint(TBanda& b) {
    PreencherCanhoto(b, *fpCTe, fpCTe->ide.modelo == 67 ? "CT-E OS" : "CT-E");
}

void TfrmDACTeRLRetrato::rlb_18_ReciboBeforePrint(TBanda& b) {
    PreencherCanhoto(b, *fpCTe, "CT-E");
    b.Controle("rllResumoCanhotoCTe").Texto = fpDACTe->ExibeResumoCanhoto ? TextoResumoCanhoto() : "";
}

}  // namespace cte
