/*
 * Turns a party of the CT-e into printable texts and lays them out as a framed block. One table of
 * fields drives both BlocoParte, which creates the labels, and PreencherParte, which later finds
 * them by name and writes the texts. Both therefore need the same prefix and the same fields, and
 * the block must be built before it is filled.
 */
#include "fiscal/print/DACTePartes.h"

#include "fiscal/print/DACTeControles.h"
#include "fiscal/xml/ROZuValidador.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Decimal.h"

namespace cte::dacte {

namespace {

constexpr double AlturaLinha = 9.6;  // one row of a party block
constexpr double ValorParte = 8;     // party values, a little smaller than the header's

constexpr double ColunaDireita = 180;
constexpr double ValorDireita = 268;
// Offsets exclude the block's inner margin of 3 pixels: the right-hand values end at 3 + 268 + 100
// = 371, the full width of the block. A caption's room is the distance to its value, 20 pixels for
// the CEP and 88 for the state registration.
constexpr TCampoParte CamposDuasColunas[] = {
    {"Nome", nullptr, &TTextosParte::Nome, 0, 0, 62, 305},
    {"Endereco1", "ENDEREÇO", &TTextosParte::Endereco1, 1, 0, 62, 305},
    {"Endereco2", nullptr, &TTextosParte::Endereco2, 2, 0, 62, 305},
    {"Municipio", "MUNICÍPIO", &TTextosParte::Municipio, 3, 0, 62, 178},
    {"CEP", "CEP", &TTextosParte::CEP, 3, 248, 268, 100},
    {"CNPJ", "CNPJ/CPF", &TTextosParte::CNPJCPF, 4, 0, 62, 115},
    {"IE", "INSCRIÇÃO ESTADUAL", &TTextosParte::IE, 4, ColunaDireita, ValorDireita, 100},
    {"Pais", "PAÍS", &TTextosParte::Pais, 5, 0, 62, 115},
    {"Fone", "FONE", &TTextosParte::Fone, 5, ColunaDireita, ValorDireita, 100},
};

}  // namespace

std::span<const TCampoParte> CamposParte() { return CamposDuasColunas; }

TTextosParte TextosParte(const TParteCTe& Parte, bool EnderecoNumaLinha) {
    const TEndereco& e = Parte.Endereco;
    TTextosParte p;
    p.Nome = Parte.xNome;
    // On one line Endereco2 stays empty, so its row of the block prints blank.
    if (EnderecoNumaLinha) {
        p.Endereco1 = e.xLgr + ", " + e.nro + " - " + e.xCpl + " - " + e.xBairro;
    } else {
        p.Endereco1 = e.xLgr + ", " + e.nro;
        p.Endereco2 = e.xCpl + " - " + e.xBairro;
    }
    p.Municipio = e.xMun + " - " + e.UF;
    p.CEP = MascararCEPNumero(e.CEP);
    // A party abroad's identification is printed as it stands, never masked as a CPF or CNPJ its digits may
    // resemble.
    p.CNPJCPF = PaisExterior(e.cPais) ? Parte.CNPJCPF : MascararCNPJouCPF(Parte.CNPJCPF);
    p.IE = Parte.IE;
    p.Pais = e.xPais;
    p.Fone = MascararTelefone(Parte.fone);
    return p;
}

std::optional<TTextosParte> TextosParte(const std::optional<TParteCTe>& Parte, bool EnderecoNumaLinha) {
    if (!Parte) return std::nullopt;
    // The dereferenced party matches the other overload exactly, so this does not call itself.
    return TextosParte(*Parte, EnderecoNumaLinha);
}

std::optional<TParteCTe> Expedidor(const TCTe& c) {
    // The name alone decides: without it the party counts as absent, whatever its other fields
    // hold.
    if (c.exped.xNome.empty()) return std::nullopt;
    return ParteCTe(c.exped, c.exped.enderExped);
}

std::optional<TParteCTe> Recebedor(const TCTe& c) {
    if (c.receb.xNome.empty()) return std::nullopt;
    return ParteCTe(c.receb, c.receb.enderReceb);
}

std::string Local(const std::string& xMun, const std::string& UF, int cMun) {
    // "000" is a minimum width: 7 becomes "007", while a seven-digit code such as 3550308 is
    // printed whole.
    return xMun + " - " + UF + " - " + FormatFloat("000", cMun);
}

void BlocoParte(TBanda& b, const std::string& Prefixo, const char* Titulo, const char* LegendaPais,
                std::span<const TCampoParte> Campos, double x, double y, double w, double h) {
    b.Adicionar(Caixa("", x, y, w, h));
    for (const TCampoParte& campo : Campos) {
        // Row 3 starts at y + 1.5 + 28.8 = y + 30.3.
        const double topo = y + 1.5 + campo.Linha * AlturaLinha;
        // The field is recognised by the member it points to, so suffixes may change without
        // losing the title or the bold type.
        const bool nome = campo.Texto == &TTextosParte::Nome;
        // LegendaPais replaces the table's own caption for the country. A null result draws no
        // caption, as for the second address line.
        const char* legenda = nome ? Titulo : campo.Texto == &TTextosParte::Pais ? LegendaPais : campo.Legenda;
        if (legenda)
            b.Adicionar(Texto(FonteBandas, "", legenda, x + 3 + campo.Legenda_x, topo + 1,
                              campo.Valor_x - campo.Legenda_x, Legenda, nome));
        b.Adicionar(Texto(FonteBandas, "rll" + Prefixo + campo.Sufixo, "", x + 3 + campo.Valor_x, topo, campo.Largura,
                          ValorParte, nome));
    }
}

void PreencherParte(TBanda& b, const std::string& Prefixo, const std::optional<TTextosParte>& Parte,
                    std::span<const TCampoParte> Campos) {
    // Every label is written even without a party, so no text of a previously printed document
    // remains.
    for (const TCampoParte& campo : Campos)
        b.Controle("rll" + Prefixo + campo.Sufixo).Texto = Parte ? (*Parte).*campo.Texto : "";
}

}  // namespace cte::dacte
