/*
 * Draws and fills the bands that identify the parties, one for the CT-e and one for the CT-e OS.
 * Each party is a block known by a short suffix such as Rem or Toma; the building routine and the
 * handler must pass the same suffix and the same field table, because the controls are found again
 * through them. Data goes from the CT-e to a party, from there to its printable texts, and then
 * into the block. Both bands draw the payer with CamposTomador but take it from different places
 * in the document.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <optional>
#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTePartes.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "platform/rtl/Decimal.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Largura = 742;
constexpr double Metade = Largura / 2;
constexpr double ValorParte = 8;  // party values, a little smaller than the header's

// Identification band: CFOP, origin and destination, two rows of two parties, the payer.
constexpr double TopoPrestacao = 20;
// Everything below hangs on this top: the party rows start at 40 and 100, and the payer at 40 + 2
// * 60 = 160, ending at 202.
constexpr double TopoPartes = 40;
constexpr double AlturaParte = 60;
constexpr double TopoTomador = TopoPartes + 2 * AlturaParte;
constexpr double AlturaTomador = 42;
// CT-e OS band: start, end and route of the service, then the payer.
constexpr double TopoTomadorOS = 24;
// Starting at 24, the payer ends at 69 in the CT-e OS band.
constexpr double AlturaTomadorOS = 45;

// The payer across the whole width: name, address on one row, then the place and the documents.
constexpr TCampoParte CamposTomador[] = {
    {"Nome", nullptr, &TTextosParte::Nome, 0, 0, 90, 640},
    {"Endereco1", "ENDEREÇO", &TTextosParte::Endereco1, 1, 0, 90, 640},
    {"Municipio", "MUNICÍPIO", &TTextosParte::Municipio, 2, 0, 90, 300},
    {"CEP", "CEP", &TTextosParte::CEP, 2, 420, 445, 100},
    {"CNPJ", "CNPJ/CPF", &TTextosParte::CNPJCPF, 3, 0, 90, 120},
    {"IE", "INSCRIÇÃO ESTADUAL", &TTextosParte::IE, 3, 215, 300, 110},
    {"Pais", "PAÍS", &TTextosParte::Pais, 3, 420, 445, 100},
    {"Fone", "FONE", &TTextosParte::Fone, 3, 560, 585, 150},
};

// The payer of the identification band: the shipper and the receiver stand for it only when they are named.
std::optional<TParteCTe> Tomador(const TCTe& c) {
    // A name in toma4 overrules the toma03 code: with it filled, neither the shipper nor the
    // receiver is tried and TomadorCTe decides. The same happens for the other values of Toma.
    if (c.ide.toma4.xNome.empty() && c.ide.toma03.Toma == tmExpedidor) return Expedidor(c);
    if (c.ide.toma4.xNome.empty() && c.ide.toma03.Toma == tmRecebedor) return Recebedor(c);
    return TomadorCTe(c);
}

}  // namespace

namespace dacte {

void MontarDadosDACTe(TBanda& b) {
    Campo(FonteBandas, b, "rllCFOP", "CFOP - NATUREZA DA OPERAÇÃO", 0, 0, Largura, TopoPrestacao,
          TAlinhamento::Esquerda);
    Campo(FonteBandas, b, "rllOrigem", "ORIGEM DA PRESTAÇÃO", 0, TopoPrestacao, Metade, TopoPartes - TopoPrestacao,
          TAlinhamento::Esquerda);
    Campo(FonteBandas, b, "rllDestino", "DESTINO DA PRESTAÇÃO", Metade, TopoPrestacao, Metade,
          TopoPartes - TopoPrestacao, TAlinhamento::Esquerda);
    // These three boxes are low, so their values are raised by 2 and set in the smaller font to
    // fit under the caption. The loop must follow the Campo calls, which create the controls.
    for (const char* nome : {"rllCFOP", "rllOrigem", "rllDestino"}) {
        b.Controle(nome).Topo -= 2;
        b.Controle(nome).Fonte.Altura = ValorParte;
    }
    // The four parties form a grid of two columns and two rows with the field table from
    // CamposParte().
    BlocoParte(b, "Rem", "REMETENTE", "PAÍS", CamposParte(), 0, TopoPartes, Metade, AlturaParte);
    BlocoParte(b, "Dest", "DESTINATÁRIO", "PAIS", CamposParte(), Metade, TopoPartes, Metade, AlturaParte);
    BlocoParte(b, "Exped", "EXPEDIDOR", "PAIS", CamposParte(), 0, TopoPartes + AlturaParte, Metade, AlturaParte);
    BlocoParte(b, "Receb", "RECEBEDOR", "PAÍS", CamposParte(), Metade, TopoPartes + AlturaParte, Metade, AlturaParte);
    // The payer spans both columns and so needs its own, wider table; the handler has to use
    // CamposTomador for it as well.
    BlocoParte(b, "Toma", "TOMADOR DO SERVIÇO", "PAÍS", CamposTomador, 0, TopoTomador, Largura, AlturaTomador);
}

// The three boxes fill the width: 280 + 280 = 560, and the route takes the remaining 182.
void MontarDadosDACTeOS(TBanda& b) {
    const struct {
        const char* Nome;
        const char* Legenda;
        double x, w;
    } caixas[] = {
        {"rllInicio", "INÍCIO DA PRESTAÇÃO", 0, 280},
        {"rllTermino", "TÉRMINO DA PRESTAÇÃO", 280, 280},
        {"rllPercurso", "PERCURSO DO VEÍCULO", 560, Largura - 560},
    };
    for (const auto& c : caixas) {
        Campo(FonteBandas, b, c.Nome, c.Legenda, c.x, 0, c.w, TopoTomadorOS, TAlinhamento::Esquerda);
        b.Controle(c.Nome).Fonte.Altura = ValorParte;
    }
    BlocoParte(b, "Toma", "TOMADOR DO SERVIÇO", "PAÍS", CamposTomador, 0, TopoTomadorOS, Largura, AlturaTomadorOS);
}

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_03_DadosDACTeBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    // The code is padded to four digits, so an unset CFOP prints as 0000; 5353 prints as 5353,
    // then a dash and the nature of the operation.
    b.Controle("rllCFOP").Texto = FormatFloat("0000", c.ide.CFOP) + " - " + c.ide.natOp;
    b.Controle("rllOrigem").Texto = Local(c.ide.xMunIni, c.ide.UFIni, c.ide.cMunIni);
    b.Controle("rllDestino").Texto = Local(c.ide.xMunFim, c.ide.UFFim, c.ide.cMunFim);
    // Sender and recipient are passed with their own address records, while the shipper, the
    // receiver and the payer come from helpers that pick the data themselves.
    PreencherParte(b, "Rem", TextosParte(ParteCTe(c.rem, c.rem.enderReme)), CamposParte());
    PreencherParte(b, "Dest", TextosParte(ParteCTe(c.dest, c.dest.enderDest)), CamposParte());
    PreencherParte(b, "Exped", TextosParte(Expedidor(c)), CamposParte());
    PreencherParte(b, "Receb", TextosParte(Recebedor(c)), CamposParte());
    // Uses the local Tomador and not TomadorCTe directly, so that the rule for shipper and
    // receiver applies.
    PreencherParte(b, "Toma", TextosParte(Tomador(c), true), CamposTomador);
}

void TfrmDACTeRLRetrato::rlb_03_DadosDACTe_OSBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    b.Controle("rllInicio").Texto = Local(c.ide.xMunIni, c.ide.UFIni, c.ide.cMunIni);
    b.Controle("rllTermino").Texto = Local(c.ide.xMunFim, c.ide.UFFim, c.ide.cMunFim);
    std::string percurso;
    // The dash goes before each state but the first: SP, PR and SC give SP - PR - SC, and a
    // service without listed states leaves the box empty.
    for (int i = 0; i < c.ide.infPercurso.Count(); ++i) percurso += (i ? " - " : "") + c.ide.infPercurso.Items(i).UFPer;
    b.Controle("rllPercurso").Texto = percurso;
    tomadorMod67(b);
}

// The CT-e OS carries its payer in a group of its own, so neither toma03 nor toma4 is consulted
// here.
void TfrmDACTeRLRetrato::tomadorMod67(TBanda& b) {
    PreencherParte(b, "Toma", TextosParte(ParteCTe(fpCTe->toma, fpCTe->toma.enderToma), true), CamposTomador);
}

}  // namespace cte
