#pragma once

// The party blocks of the DACTE layouts: a party's texts under their captions, laid out by a table of fields
// (the A4's sender, recipient, shipper and receiver, and the A5's, share one table). Internal to fiscal/print.

#include <optional>
#include <span>
#include <string>

#include "fiscal/print/DACTeTomador.h"

class TBanda;

namespace cte::dacte {

// The texts of one party, each under its caption.
struct TTextosParte {
    std::string Nome, Endereco1, Endereco2, Municipio, CEP, CNPJCPF, IE, Pais, Fone;
};

// The masked documents, zip code and phone and the address as "xLgr, nro" over "xCpl - xBairro", or all four
// on the first line.
TTextosParte TextosParte(const TParteCTe& Parte, bool EnderecoNumaLinha = false);
std::optional<TTextosParte> TextosParte(const std::optional<TParteCTe>& Parte, bool EnderecoNumaLinha = false);

// The shipper and the receiver when named; nothing otherwise.
std::optional<TParteCTe> Expedidor(const TCTe& CTe);
std::optional<TParteCTe> Recebedor(const TCTe& CTe);

// xMun + " - " + UF + " - " + the code as "000".
std::string Local(const std::string& xMun, const std::string& UF, int cMun);

// One field of a party block: caption and value on one row, at offsets from the block's left edge.
struct TCampoParte {
    const char* Sufixo;   // the value's name after the block's prefix
    const char* Legenda;  // null: the block's title (the name) or none (the second address line)
    std::string TTextosParte::*Texto;
    int Linha;
    double Legenda_x, Valor_x, Largura;
};

// Name, address on two rows, then three rows of two fields each, in a block 371 pixels wide.
std::span<const TCampoParte> CamposParte();

// A framed block at (x, y): the title bold over the name, the captions (the country's as LegendaPais) and one
// label per value named "rll" + Prefixo + the field's suffix.
void BlocoParte(TBanda& Banda, const std::string& Prefixo, const char* Titulo, const char* LegendaPais,
                std::span<const TCampoParte> Campos, double x, double y, double w, double h);
// The block's values; every value empty without a party.
void PreencherParte(TBanda& Banda, const std::string& Prefixo, const std::optional<TTextosParte>& Parte,
                    std::span<const TCampoParte> Campos);

}  // namespace cte::dacte
