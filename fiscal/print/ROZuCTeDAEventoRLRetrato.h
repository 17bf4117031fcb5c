#pragma once

// The A4 portrait event document of a CT-e event: a page header with the event kind's title, the CT-e, its
// issuer and its service taker (only when the event has its CT-e), the event's registration, a description
// block by event kind, the corrections of a correction letter, and a footer at the bottom of the last page.
// Every band is filled from the event, the CT-e and the printing component by its before-print step.
//
// The groups of this file: ROZuCTeDAEventoRLRetrato.cpp (band table, report start, header, event and footer
// bands), _cte.cpp (the CT-e, issuer and taker blocks), _descricao.cpp (the description and correction blocks).

#include <memory>
#include <span>
#include <string>

#include "fiscal/print/ROZuCTeDAEventoRL.h"
#include "fiscal/xml/pcnConversao.h"

namespace cte {

class TfrmCTeDAEventoRLRetrato : public TfrmCTeDAEventoRL {
public:
    TfrmCTeDAEventoRLRetrato();

    static std::unique_ptr<TfrmCTeDAEventoRL> Criar() { return std::make_unique<TfrmCTeDAEventoRLRetrato>(); }
    static void Imprimir(TROZuCTeDACTeRL& aDACTe, const TInfEventoCollectionItem& AEventoCTe, const TCTe* ACTe) {
        TfrmCTeDAEventoRL::Imprimir(Criar, aDACTe, AEventoCTe, ACTe);
    }
    static void SalvarPDF(TROZuCTeDACTeRL& aDACTe, const TInfEventoCollectionItem& AEventoCTe, const TCTe* ACTe,
                          const std::string& AFile) {
        TfrmCTeDAEventoRL::SalvarPDF(Criar, aDACTe, AEventoCTe, ACTe, AFile);
    }

    // The titles of an event kind: the page header's, the event block's and the description block's heading.
    struct TTitulosEvento {
        TpcnTpEvento Tipo;
        const char* Cabecalho;
        const char* Evento;
        const char* Descricao;
    };
    // The row of the kind, or for a kind without one the designed captions (those of a correction letter, with
    // the heading "CONDICÕES DE USO"). Listado tells which.
    static const TTitulosEvento& Titulos(TpcnTpEvento Tipo, bool* Listado = nullptr);

    // The band table: name, kind, design height, the controls and the before-print step.
    struct TLinhaBanda {
        const char* Nome;
        TTipoBanda Tipo;
        double Altura;
        void (*Montar)(TBanda& Banda);                                                   // null: no controls
        void (TfrmCTeDAEventoRLRetrato::*AntesImprimir)(TBanda& Banda, bool& Imprimir);  // null: always prints
    };

private:
    void RLCTeEventoBeforePrint();
    void rlb_01_TituloBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_02_DocumentoBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_03_EmitenteBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_04_TomadorBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_05_EventoBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_06_CondicoesBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_07_CorrecaoBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_10_SistemaBeforePrint(TBanda& Banda, bool& Imprimir);

    static void MontarTitulo(TBanda& Banda);
    static void MontarDocumento(TBanda& Banda);
    static void MontarEmitente(TBanda& Banda);
    static void MontarTomador(TBanda& Banda);
    static void MontarEvento(TBanda& Banda);
    static void MontarCondicoes(TBanda& Banda);
    static void MontarCorrecao(TBanda& Banda);
    static void MontarItens(TBanda& Banda);
    static void MontarSistema(TBanda& Banda);

    static std::span<const TLinhaBanda> Bandas();
};

// Design measures shared by the files of the layout, in design pixels.
namespace evento {
inline constexpr double ValorEvento = 11;        // the values under the captions
inline constexpr double TituloBloco = 11;        // a block's title over its rule
inline constexpr double TopoLinhas = 15;         // the first row of fields, under the title's rule
inline constexpr double AlturaLinhaCampos = 34;  // one row of fields
inline constexpr int MenorValor = 6;  // points: a value too wide for its box shrinks down to this, then is cut
}  // namespace evento

}  // namespace cte
