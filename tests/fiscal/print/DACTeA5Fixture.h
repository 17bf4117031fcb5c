#pragma once

// Test support of the A5 DACTE: the layout under the printing component's default margins, and where its design
// positions land in the written PDF.

#include <string>
#include <vector>

#include "DACTeFixture.h"

namespace dacte_teste {

class DACTeA5Teste : public DACTeTeste {
protected:
    // The default margins of the printing component, A5 paper and no receipt stub.
    void SetUp() override;
    void TearDown() override;
    // Writes the A5 DACTE of the CT-e to <folder>/<Nome>.pdf and returns its path.
    std::string PdfA5(const cte::TCTe& CTe, const std::string& Nome);
};

// Points from the page's left edge of a design x of the A5 bands under the default left margin.
double XA5(double Design);
// Replaces the CT-e's documents with Quantidade NF-e (numbers 1 on, ChaveNFe) and, with SemRedespacho, leaves
// out the shipper and the receiver.
void SoNFes(cte::TCTe& CTe, int Quantidade, bool SemRedespacho = true);
// The words of a page (from 1).
std::vector<TPalavraPdf> PalavrasDaPagina(const std::vector<TPalavraPdf>& Palavras, int Pagina);
// How many words of the page (0: of every page) read Texto.
int ContarPalavra(const std::vector<TPalavraPdf>& Palavras, const std::string& Texto, int Pagina = 0);

}  // namespace dacte_teste
