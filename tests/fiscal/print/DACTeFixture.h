#pragma once

// Test support of the DACTE layouts: the CT-e writer tests' document with its access key set by one writer run,
// an authorization protocol and a QR text, and the text of its printed pages.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"
#include "print/FerramentasPdf.h"

namespace dacte_teste {

inline constexpr const char* TextoQRCode =
    "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=35230311222333000181570010000012341102030406&tpAmb=1";

// The fixture's CT-e of the model, authorized (cStat 100, nProt 135230000012345 received 09/03/2023 10:20:30),
// with TextoQRCode; Ajuste runs before the writer builds the key (so emission type and environment count).
cte::TCTe DocumentoDACTe(int Modelo = 57, const std::function<void(cte::TCTe&)>& Ajuste = {});

// pdftotext -raw of one page (0: all): the words in the order they were drawn.
std::string TextoBruto(const std::string& Pdf, int Pagina);

// The text with every run of blanks and line breaks made one blank.
std::string Compacto(const std::string& Texto);

// The words of Frase drawn one after the other on page 1, below the height Abaixo (points), as one box; nothing
// when they are not there.
std::optional<TPalavraPdf> AcharFrase(const std::vector<TPalavraPdf>& Palavras, const std::string& Frase,
                                      double Abaixo = 0);
// Every place where the words of Frase are drawn one after the other on page 1, below Abaixo, in drawing order.
std::vector<TPalavraPdf> AcharFrases(const std::vector<TPalavraPdf>& Palavras, const std::string& Frase,
                                     double Abaixo = 0);
// The caption whose column holds the phrase Valor (found below Abaixo): of the Legendas on the nearest row above
// the value, the one starting furthest right but not right of it. Empty when the value or such a caption is
// missing.
std::string LegendaSobre(const std::vector<TPalavraPdf>& Palavras, const std::string& Valor,
                         const std::vector<std::string>& Legendas, double Abaixo = 0);

// The A4 layout of a CT-e prepared without output, for checks on the laid-out page.
struct FormularioPreparado {
    FormularioPreparado(const cte::TCTe& CTe, cte::TROZuCTeDACTeRL& DACTe);
    cte::TfrmDACTeRLRetrato form;
    TDocumentoPreparado documento;
};

// The texts drawn on a page (from 1) of a prepared document, in drawing order, with their fonts and boxes.
std::vector<TItemPreparado> TextosPreparados(const TDocumentoPreparado& Documento, int Pagina);
// The key of the NF-e number Numero (nine digits from position 26) of the fixture's sender; the check digit is not
// computed, the layout takes the key as it stands.
std::string ChaveNFe(int Numero);

// The box around the bars that are Altura high on page 1 (design pixels on the page); empty when none.
QRectF CaixaBarras(const TDocumentoPreparado& Documento, double Altura);
// The modules of the Code 128 C symbol of a 44-digit key: start, 22 digit pairs, check and stop.
inline constexpr int ModulosChave = 11 + 22 * 11 + 11 + 13;
// Whether Linha is one of the lines of Codigos.
bool TemLinha(const std::string& Codigos, const std::string& Linha);

class DACTeTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the DACTE of the CT-e to <folder>/<Nome>.pdf and returns its path.
    std::string Pdf(const cte::TCTe& CTe, const std::string& Nome);
    // The compact text of page 1 of the CT-e's DACTE in drawing order (pdftotext -raw).
    std::string TextoPagina1(const cte::TCTe& CTe, const std::string& Nome);
    // The codes zbarimg reads on the whole of page 1 rendered at 300 dpi, one a line; empty for none.
    std::string Codigos(const std::string& Pdf, const std::string& Nome);
    TComServicoGravador servico;  // the report adapter sets the process's printer
    cte::TROZuCTeDACTeRL dacte;
    std::string pasta;
};

}  // namespace dacte_teste
