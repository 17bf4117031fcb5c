#pragma once

// The A4 portrait DACTE of a CT-e (model 57) or CT-e OS (model 67): 25 page-header bands in a fixed order, each
// printing on the first page of its CT-e or on every page by its row of the band table, filled from the CT-e and
// the printing component by its before-print step. Page-1 bands that no longer fit go on to the next page.
//
// The groups of this file: ROZuCTeDACTeRLRetrato.cpp (band table, report start), _cabecalho.cpp (header and
// protocol block), _recibos.cpp (receipt stubs), _partes.cpp (parties of a CT-e and a CT-e OS), _carga.cpp
// (cargo and insurance, complemented CT-e, service of a CT-e OS), _valores.cpp (value components and taxes),
// _obs.cpp (observations and marks, notes, footer), _documentos.cpp (the originating documents over page 1 and
// continuation pages), _especiais.cpp (annulled or substituted CT-e, cargo flow, dangerous goods, new vehicles,
// trip insurance), _modais.cpp (road, full load, air and waterway).
//
// The documents list shows ten rows (two documents each) on page 1; the rows after them go on over continuation
// pages (header, the bands that repeat, up to 71 rows each) until every document is printed.

#include <memory>
#include <string>
#include <vector>

#include "fiscal/print/ROZuCTeDACTeRL.h"

namespace cte {

class TfrmDACTeRLRetrato : public TfrmDACTeRL {
public:
    TfrmDACTeRLRetrato();

    static std::unique_ptr<TfrmDACTeRL> Criar() { return std::make_unique<TfrmDACTeRLRetrato>(); }
    static void Imprimir(TROZuCTeDACTeRL& aDACTe, const std::vector<const TCTe*>& ACTes) {
        TfrmDACTeRL::Imprimir(Criar, aDACTe, ACTes);
    }
    static void SalvarPDF(TROZuCTeDACTeRL& aDACTe, const TCTe& ACTe, const std::string& AFile) {
        TfrmDACTeRL::SalvarPDF(Criar, aDACTe, ACTe, AFile);
    }

    // A protocol text that, while not empty, replaces the protocol line of every later A4 header of the program.
    static void ProtocoloCTe(const std::string& sProtocolo);

    int Linhas = 0;  // rows of the documents list printed on pages after the first since the last page break

    // The bands in print order with their design heights and their conditions.
    struct TLinhaBanda {
        const char* Nome;
        double Altura;
        bool SoNaPrimeiraPagina;
        bool (*Imprime)(const TCTe& CTe, const TROZuCTeDACTeRL& DACTe);
        void (*Montar)(TBanda& Banda);                         // the band's controls; null: none
        void (TfrmDACTeRLRetrato::*Preencher)(TBanda& Banda);  // the fill of the before-print step; null: none
        void (TfrmDACTeRLRetrato::*DepoisImprimir)(TBanda& Banda, bool& NovaPagina) = nullptr;
    };

private:
    void RLCTeBeforePrint();
    void rlb_01_ReciboBeforePrint(TBanda& Banda);
    void rlb_02_CabecalhoBeforePrint(TBanda& Banda);
    void rlb_03_DadosDACTeBeforePrint(TBanda& Banda);
    void rlb_03_DadosDACTe_OSBeforePrint(TBanda& Banda);
    void rlb_04_DadosNotaFiscalBeforePrint(TBanda& Banda);
    void rlb_05_ComplementoBeforePrint(TBanda& Banda);
    void rlb_CTeOS_PrestacaoServicoBeforePrint(TBanda& Banda);
    void rlb_06_ProdutosPerigososBeforePrint(TBanda& Banda);
    void rlb_06_ValorPrestacaoBeforePrint(TBanda& Banda);
    void rlb_07_HeaderItensBeforePrint(TBanda& Banda);
    void rlb_07_HeaderItensAfterPrint(TBanda& Banda, bool& NovaPagina);
    void rlb_Cte_Anulado_SubstituidoBeforePrint(TBanda& Banda);
    void rlb_Fluxo_CargaBeforePrint(TBanda& Banda);
    void rlb_09_ObsBeforePrint(TBanda& Banda);
    void rlb_06_VeiculosNovosBeforePrint(TBanda& Banda);
    void rlb_Dados_SeguradoraBeforePrint(TBanda& Banda);
    void rlb_10_ModRodFracionadoBeforePrint(TBanda& Banda);
    void rlb_11_ModRodLot104BeforePrint(TBanda& Banda);
    void rlb_12_ModAereoBeforePrint(TBanda& Banda);
    void rlb_13_ModAquaviarioBeforePrint(TBanda& Banda);
    void rlb_16_DadosExcEmitenteBeforePrint(TBanda& Banda);
    void rlb_17_SistemaBeforePrint(TBanda& Banda);
    void rlb_18_ReciboBeforePrint(TBanda& Banda);

    void cabecalhoVersao30(TBanda& Banda);
    void BlocoProtocolo(TBanda& Banda);
    void AreaQRCode(TBanda& Banda);
    void tomadorMod67(TBanda& Banda);
    void dadosNotaFiscalVersao30(TBanda& Banda);
    void modalRodoviarioVersao30(TBanda& Banda);
    void modalRodoviarioMod67(TBanda& Banda);

    // Fills the documents table, two documents to a row, and puts its cursor on the first row.
    void PreencherDocumentos();
    // The heights of the bands after the documents that print on every page, as their steps set them.
    double AlturaDasBandasSeguintes();

    static const std::vector<TLinhaBanda>& Bandas();
    // The text ProtocoloCTe keeps for the whole program.
    static std::string& ProtocoloCompartilhado();
};

}  // namespace cte
