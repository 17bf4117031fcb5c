#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <optional>
#include <string>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/Decimal.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Largura = 742;
constexpr double Metade = Largura / 2;
constexpr double AlturaLinha = 9.6;  // one row of a party block
constexpr double ValorParte = 8;     // party values, a little smaller than the header's

// Identification band: CFOP, origin and destination, two rows of two parties, the payer.
constexpr double TopoPrestacao = 20;
constexpr double TopoPartes = 40;
constexpr double AlturaParte = 60;
constexpr double TopoTomador = TopoPartes + 2 * AlturaParte;
constexpr double AlturaTomador = 42;
// CT-e OS band: start, end and route of the service, then the payer.
constexpr double TopoTomadorOS = 24;
constexpr double AlturaTomadorOS = 45;

// The texts of one party, each under its caption.
struct TParte {
    std::string Nome, Endereco1, Endereco2, Municipio, CEP, CNPJCPF, IE, Pais, Fone;
};

TParte Parte(const std::string& xNome, const std::string& CNPJCPF, const std::string& IE, const std::string& fone,
             const TEndereco& e, bool EnderecoNumaLinha) {
    TParte p;
    p.Nome = xNome;
    if (EnderecoNumaLinha) {
        p.Endereco1 = e.xLgr + ", " + e.nro + " - " + e.xCpl + " - " + e.xBairro;
    } else {
        p.Endereco1 = e.xLgr + ", " + e.nro;
        p.Endereco2 = e.xCpl + " - " + e.xBairro;
    }
    p.Municipio = e.xMun + " - " + e.UF;
    p.CEP = MascararCEPNumero(e.CEP);
    p.CNPJCPF = MascararCNPJouCPF(CNPJCPF);
    p.IE = IE;
    p.Pais = e.xPais;
    p.Fone = MascararTelefone(fone);
    return p;
}

template <class P>
TParte Parte(const P& p, const TEndereco& e, bool EnderecoNumaLinha = false) {
    return Parte(p.xNome, p.CNPJCPF, p.IE, p.fone, e, EnderecoNumaLinha);
}

// The parties a block may show; nothing when the party is not there.
std::optional<TParte> Expedidor(const TCTe& c, bool NumaLinha = false) {
    if (c.exped.xNome.empty()) return std::nullopt;
    return Parte(c.exped, c.exped.enderExped, NumaLinha);
}

std::optional<TParte> Recebedor(const TCTe& c, bool NumaLinha = false) {
    if (c.receb.xNome.empty()) return std::nullopt;
    return Parte(c.receb, c.receb.enderReceb, NumaLinha);
}

// The other payer when named, else the party the payer indicator names; nothing for any other indicator.
std::optional<TParte> Tomador(const TCTe& c) {
    if (!c.ide.toma4.xNome.empty()) return Parte(c.ide.toma4, c.ide.toma4.enderToma, true);
    switch (c.ide.toma03.Toma) {
        case tmRemetente:
            return Parte(c.rem, c.rem.enderReme, true);
        case tmExpedidor:
            return Expedidor(c, true);
        case tmRecebedor:
            return Recebedor(c, true);
        case tmDestinatario:
            return Parte(c.dest, c.dest.enderDest, true);
        default:
            return std::nullopt;
    }
}

// One field of a party block: caption and value on one row, at offsets from the block's left edge.
struct TCampoParte {
    const char* Sufixo;  // the value's name after the block's prefix
    const char* Legenda;
    std::string TParte::*Texto;
    int Linha;
    double Legenda_x, Valor_x, Largura;
};

// A two-column block: name, address on two rows, then three rows of two fields each.
constexpr double ColunaDireita = 180;
constexpr double ValorDireita = 268;
const TCampoParte CamposParte[] = {
    {"Nome", nullptr, &TParte::Nome, 0, 0, 62, 305},
    {"Endereco1", "ENDEREÇO", &TParte::Endereco1, 1, 0, 62, 305},
    {"Endereco2", nullptr, &TParte::Endereco2, 2, 0, 62, 305},
    {"Municipio", "MUNICÍPIO", &TParte::Municipio, 3, 0, 62, 178},
    {"CEP", "CEP", &TParte::CEP, 3, 248, 268, 100},
    {"CNPJ", "CNPJ/CPF", &TParte::CNPJCPF, 4, 0, 62, 115},
    {"IE", "INSCRIÇÃO ESTADUAL", &TParte::IE, 4, ColunaDireita, ValorDireita, 100},
    {"Pais", "PAÍS", &TParte::Pais, 5, 0, 62, 115},
    {"Fone", "FONE", &TParte::Fone, 5, ColunaDireita, ValorDireita, 100},
};

// The payer across the whole width: name, address on one row, then the place and the documents.
const TCampoParte CamposTomador[] = {
    {"Nome", nullptr, &TParte::Nome, 0, 0, 90, 640},
    {"Endereco1", "ENDEREÇO", &TParte::Endereco1, 1, 0, 90, 640},
    {"Municipio", "MUNICÍPIO", &TParte::Municipio, 2, 0, 90, 300},
    {"CEP", "CEP", &TParte::CEP, 2, 420, 445, 100},
    {"CNPJ", "CNPJ/CPF", &TParte::CNPJCPF, 3, 0, 90, 120},
    {"IE", "INSCRIÇÃO ESTADUAL", &TParte::IE, 3, 215, 300, 110},
    {"Pais", "PAÍS", &TParte::Pais, 3, 420, 445, 100},
    {"Fone", "FONE", &TParte::Fone, 3, 560, 585, 150},
};

template <size_t N>
void BlocoParte(TBanda& b, const std::string& Prefixo, const char* Titulo, const char* LegendaPais,
                const TCampoParte (&Campos)[N], double x, double y, double w, double h) {
    b.Adicionar(Caixa("", x, y, w, h));
    for (const TCampoParte& campo : Campos) {
        const double topo = y + 1.5 + campo.Linha * AlturaLinha;
        const char* legenda = campo.Legenda;
        if (campo.Texto == &TParte::Nome) legenda = Titulo;
        if (campo.Texto == &TParte::Pais) legenda = LegendaPais;
        if (legenda)
            b.Adicionar(Texto("", legenda, x + 3 + campo.Legenda_x, topo + 1, campo.Valor_x - campo.Legenda_x, Legenda,
                              campo.Texto == &TParte::Nome));
        b.Adicionar(Texto("rll" + Prefixo + campo.Sufixo, "", x + 3 + campo.Valor_x, topo, campo.Largura, ValorParte,
                          campo.Texto == &TParte::Nome));
    }
}

template <size_t N>
void PreencherParte(TBanda& b, const std::string& Prefixo, const std::optional<TParte>& Parte,
                    const TCampoParte (&Campos)[N]) {
    for (const TCampoParte& campo : Campos)
        b.Controle("rll" + Prefixo + campo.Sufixo).Texto = Parte ? (*Parte).*campo.Texto : "";
}

std::string Local(const std::string& xMun, const std::string& UF, int cMun) {
    return xMun + " - " + UF + " - " + FormatFloat("000", cMun);
}

}  // namespace

namespace dacte {

void MontarDadosDACTe(TBanda& b) {
    Campo(b, "rllCFOP", "CFOP - NATUREZA DA OPERAÇÃO", 0, 0, Largura, TopoPrestacao, TAlinhamento::Esquerda);
    Campo(b, "rllOrigem", "ORIGEM DA PRESTAÇÃO", 0, TopoPrestacao, Metade, TopoPartes - TopoPrestacao,
          TAlinhamento::Esquerda);
    Campo(b, "rllDestino", "DESTINO DA PRESTAÇÃO", Metade, TopoPrestacao, Metade, TopoPartes - TopoPrestacao,
          TAlinhamento::Esquerda);
    for (const char* nome : {"rllCFOP", "rllOrigem", "rllDestino"}) {
        b.Controle(nome).Topo -= 2;
        b.Controle(nome).Fonte.Altura = ValorParte;
    }
    BlocoParte(b, "Rem", "REMETENTE", "PAÍS", CamposParte, 0, TopoPartes, Metade, AlturaParte);
    BlocoParte(b, "Dest", "DESTINATÁRIO", "PAIS", CamposParte, Metade, TopoPartes, Metade, AlturaParte);
    BlocoParte(b, "Exped", "EXPEDIDOR", "PAIS", CamposParte, 0, TopoPartes + AlturaParte, Metade, AlturaParte);
    BlocoParte(b, "Receb", "RECEBEDOR", "PAÍS", CamposParte, Metade, TopoPartes + AlturaParte, Metade, AlturaParte);
    BlocoParte(b, "Toma", "TOMADOR DO SERVIÇO", "PAÍS", CamposTomador, 0, TopoTomador, Largura, AlturaTomador);
}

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
        Campo(b, c.Nome, c.Legenda, c.x, 0, c.w, TopoTomadorOS, TAlinhamento::Esquerda);
        b.Controle(c.Nome).Fonte.Altura = ValorParte;
    }
    BlocoParte(b, "Toma", "TOMADOR DO SERVIÇO", "PAÍS", CamposTomador, 0, TopoTomadorOS, Largura, AlturaTomadorOS);
}

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_03_DadosDACTeBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    b.Controle("rllCFOP").Texto = FormatFloat("0000", c.ide.CFOP) + " - " + c.ide.natOp;
    b.Controle("rllOrigem").Texto = Local(c.ide.xMunIni, c.ide.UFIni, c.ide.cMunIni);
    b.Controle("rllDestino").Texto = Local(c.ide.xMunFim, c.ide.UFFim, c.ide.cMunFim);
    PreencherParte(b, "Rem", Parte(c.rem, c.rem.enderReme), CamposParte);
    PreencherParte(b, "Dest", Parte(c.dest, c.dest.enderDest), CamposParte);
    PreencherParte(b, "Exped", Expedidor(c), CamposParte);
    PreencherParte(b, "Receb", Recebedor(c), CamposParte);
    PreencherParte(b, "Toma", Tomador(c), CamposTomador);
}

void TfrmDACTeRLRetrato::rlb_03_DadosDACTe_OSBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    b.Controle("rllInicio").Texto = Local(c.ide.xMunIni, c.ide.UFIni, c.ide.cMunIni);
    b.Controle("rllTermino").Texto = Local(c.ide.xMunFim, c.ide.UFFim, c.ide.cMunFim);
    std::string percurso;
    for (int i = 0; i < c.ide.infPercurso.Count(); ++i) percurso += (i ? " - " : "") + c.ide.infPercurso.Items(i).UFPer;
    b.Controle("rllPercurso").Texto = percurso;
    tomadorMod67(b);
}

void TfrmDACTeRLRetrato::tomadorMod67(TBanda& b) {
    PreencherParte(b, "Toma", Parte(fpCTe->toma, fpCTe->toma.enderToma, true), CamposTomador);
}

}  // namespace cte
