#pragma once

// Test support of the DAMDFE and the MDF-e event document: the MDF-e writer tests' road manifest with its key set
// by one writer run, an authorization protocol and a QR text; registered events of the kinds the document
// knows; and the texts of prepared pages.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "platform/report/DocumentoPreparado.h"
#include "print/FerramentasPdf.h"

namespace damdfe_teste {

inline constexpr const char* TextoQRCode =
    "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=31240312345678000195580010000001231876543214&tpAmb=2";
inline constexpr const char* URLConsultaEmbutida = "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta";

// The fixture's whole road manifest (layout 3.00, homologation, number nMDF, insurance and notes), authorized (cStat
// 100, nProt 931240000000123 received 09/03/2024 14:10), with TextoQRCode and qCarga 1500.5 kg; Ajuste runs before the
// writer builds the key.
mdfe::TMDFe DocumentoDAMDFe(int nMDF = 123, const std::function<void(mdfe::TMDFe&)>& Ajuste = {});
// Replaces the documents of the first unloading municipality by Quantidade CT-e, keys numbered from 1.
void TrocarCTe(mdfe::TMDFe& MDFe, int Quantidade);
// The key of the CT-e number Numero of the fixture's issuer.
std::string ChaveCTe(int Numero);

// A registered event of the kind for the key Chave in the environment, sequence 1, sent 10/03/2024 09:00 and
// registered (cStat 135 "Evento registrado e vinculado a MDF-e", protocol 931240000000200 at 10/03/2024
// 09:00:05), its Id set as the writer sets it, with the kind's details.
mdfe::TInfEventoCollectionItem Evento(TpcnTpEvento Tipo, const std::string& Chave, TpcnTipoAmbiente tpAmb = taProducao);

// The texts drawn on a page (from 1) of a prepared document, in drawing order.
std::vector<std::string> Textos(const TDocumentoPreparado& Documento, int Pagina);
// Whether Linha is one of the Linhas.
bool TemTexto(const std::vector<std::string>& Linhas, const std::string& Linha);
// The items of the texts drawn on a page whose text is Texto.
std::vector<TItemPreparado> ItensComTexto(const TDocumentoPreparado& Documento, int Pagina, const std::string& Texto);

class DAMDFeTeste : public ::testing::Test {
protected:
    void SetUp() override;
    // Writes the DAMDFE of the manifest to <folder>/<Nome>.pdf and returns its path.
    std::string Pdf(const mdfe::TMDFe& MDFe, const std::string& Nome);
    // The event document to <folder>/<Nome>.pdf.
    std::string PdfEvento(const mdfe::TInfEventoCollectionItem& Evento, const mdfe::TMDFe* MDFe,
                          const std::string& Nome);
    // The DAMDFE laid out without output.
    TDocumentoPreparado Preparado(const mdfe::TMDFe& MDFe);
    TDocumentoPreparado EventoPreparado(const mdfe::TInfEventoCollectionItem& Evento, const mdfe::TMDFe* MDFe);
    // The codes zbarimg reads on page 1 rendered at 300 dpi, one a line; empty for none.
    std::string Codigos(const std::string& Pdf, const std::string& Nome);
    TComServicoGravador servico;  // the report adapter sets the process's printer
    mdfe::TROZuMDFeDAMDFeRL damdfe;
    std::string pasta;
};

}  // namespace damdfe_teste
