#pragma once

// The A5 DACTE of a CT-e: a page 210 mm wide and 148 mm high with 18 bands of every kind. Page headers (receipt
// stubs, header, identification with the parties, cargo and taxes, values, observations) open the page, the
// originating documents follow as detail rows, two documents and at most four rows to a page, under their column
// header, the modal block closes the list as a column footer, and the bottom stub and the footer are summary
// bands. Almost every band prints on the first page only: a CT-e whose rows go on to a second page prints its
// later pages with the header, the column header and the rows, and prints neither the bottom stub nor the
// footer. A page never holds only the header and the column header.
//
// The groups of this file: ROZuCTeDACTeRLRetratoA5.cpp (band table, report start, document rows and paging,
// footer), _cabecalho.cpp (header and protocol), _blocos.cpp (stubs, parties, cargo and taxes, values,
// observations and marks, the air block).
//
// A logo that does not load stops the report with EROZuException naming it; nothing is written then.

#include <memory>
#include <string>
#include <vector>

#include "fiscal/print/ROZuCTeDACTeRL.h"

namespace cte {

class TfrmDACTeRLRetratoA5 : public TfrmDACTeRL {
public:
    TfrmDACTeRLRetratoA5();

    static std::unique_ptr<TfrmDACTeRL> Criar() { return std::make_unique<TfrmDACTeRLRetratoA5>(); }
    static void Imprimir(TROZuCTeDACTeRL& aDACTe, const std::vector<const TCTe*>& ACTes) {
        TfrmDACTeRL::Imprimir(Criar, aDACTe, ACTes);
    }
    static void SalvarPDF(TROZuCTeDACTeRL& aDACTe, const TCTe& ACTe, const std::string& AFile) {
        TfrmDACTeRL::SalvarPDF(Criar, aDACTe, ACTe, AFile);
    }

    // A protocol text that, while not empty, replaces the protocol line of every later A5 header of the program
    // (the A4 layout keeps its own).
    static void ProtocoloCTe(const std::string& sProtocolo);

    int Linhas = 0;  // document rows printed on the current page

    // On which pages a band prints, besides its own condition.
    enum class TPaginas {
        Todas,
        Primeira,
        Colunas,  // every page, when a row still fits under it
        Lista,    // the page where the document rows begin: the modal blocks under them
        Resumo,   // the first page, when the band still fits on it
        Nenhuma,  // kept in the form, never printed
    };
    // The bands in print order with their kinds, design heights and conditions.
    struct TLinhaBanda {
        const char* Nome;
        TTipoBanda Tipo;
        double Altura;
        TPaginas Paginas;
        bool (*Habilitada)(const TCTe& CTe, const TROZuCTeDACTeRL& DACTe);  // set at the report's start; null: always
        bool (*Imprime)(const TCTe& CTe, const TROZuCTeDACTeRL& DACTe);     // null: always
        void (*Montar)(TBanda& Banda);                                      // the band's controls; null: none
        void (TfrmDACTeRLRetratoA5::*Preencher)(TBanda& Banda);             // null: nothing to fill
        void (TfrmDACTeRLRetratoA5::*DepoisImprimir)(TBanda& Banda, bool& NovaPagina) = nullptr;
    };

private:
    void RLCTeBeforePrint();
    void rlb_01_ReciboBeforePrint(TBanda& Banda);
    void rlb_02_CabecalhoBeforePrint(TBanda& Banda);
    void rlb_03_DadosDACTeBeforePrint(TBanda& Banda);
    void rlb_03_DadosRedespachoExpedidorBeforePrint(TBanda& Banda);
    void rlb_04_DadosNotaFiscalBeforePrint(TBanda& Banda);
    void rlb_06_ValorPrestacaoBeforePrint(TBanda& Banda);
    void rlb_09_ObsBeforePrint(TBanda& Banda);
    void rlb_07_HeaderItensBeforePrint(TBanda& Banda);
    void rlb_08_ItensBeforePrint(TBanda& Banda);
    void rlb_08_ItensAfterPrint(TBanda& Banda, bool& NovaPagina);
    void rlb_12_ModAereoBeforePrint(TBanda& Banda);
    void rlb_18_ReciboBeforePrint(TBanda& Banda);
    void rlb_17_SistemaBeforePrint(TBanda& Banda);

    // The protocol heading and line by the emission type and the status.
    void BlocoProtocolo(TBanda& Banda);
    // Whether a band of these pages prints where the report stands.
    bool NaPagina(TPaginas Paginas, const TBanda& Banda) const;

    static const std::vector<TLinhaBanda>& Bandas();
    // The text ProtocoloCTe keeps for the whole program.
    static std::string& ProtocoloCompartilhado();

    int PaginaColunas = 0;  // the last page that printed the column header
    int PaginaLista = 0;    // the first one
};

}  // namespace cte
