#pragma once

#include <string>
#include <vector>

#include "MesaMdfeFixture.h"
#include "app/mdfe/locnotas.h"

class Tfrmregtransp;

// The desk on the carrier's manifest "5" (current, without documents or vehicle) and the pick window made as the
// program makes it, owned by the main window.
class BuscasMdfe : public MesaMdfe {
protected:
    BuscasMdfe();
    ~BuscasMdfe() override;

    Tfrmlocnotas& L() { return *notas_; }

    // A sent CT-e numbered Numero with the access key Chave and its carrier, plus Nota's columns; its invoice lines
    // (free to pick, in Belo Horizonte, MG, weight "1", freight 10) each with the columns given over those.
    void Cte(const std::string& Numero, const std::string& Chave, const TColunas& Nota = {},
             const std::vector<TColunas>& Itens = {{}});
    // The invoice lines of CT-e Numero listed through the "CTE" box, the line Linha (0-based) double-clicked.
    void Escolher(const std::string& Numero, int Linha = 0);
    // The same through the window shown, as a clerk does: Numero typed into the "CTE" box, its first line clicked and
    // double-clicked.
    void EscolherComCliques(const std::string& Numero);
    // Every row of the tables a pick writes, as text: to show that a refused or failed pick changed nothing.
    std::vector<std::vector<std::string>> Tabelas();
    // A carrier and an IBGE city.
    void Transportadora(const std::string& Cnpj, const std::string& Nome, const std::string& Placa);
    void Cidade(const std::string& Codigo, const std::string& Nome, const std::string& Uf);
    // The carriers window Transp shown in the pick of Modo ("MDFE": the manifest's vehicle; "": the CT-e record),
    // Nome typed and its only row clicked: the pick copies Copiado into the manifest vehicle's column ColunaMdfe or
    // the record's ColunaCte, or, with Copiado null, is refused with the document's name and Recusa, the window left
    // shown and nothing copied.
    void CopiarDaTransportadora(Tfrmregtransp& Transp, const char* Modo, const char* Nome, const char* ColunaMdfe,
                                const char* ColunaCte, const char* Copiado, const std::string& Recusa);

    QPointer<Tfrmlocnotas> notas_;
};
