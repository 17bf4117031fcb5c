#pragma once

// The A4 portrait document of an MDF-e event: a title naming the event kind, the manifest and its issuer (only
// when the event has its manifest), the event's registration, and a description of the event's details for the
// kinds that have one (or only the homologation mark for the others in homologation), with a footer at the
// bottom of the page. Every band is filled from the event, the manifest and the printing component by its
// before-print step.

#include <memory>
#include <span>
#include <string>

#include "fiscal/print/ROZuMDFeDAEventoRL.h"
#include "fiscal/xml/pcnConversao.h"

namespace mdfe {

class TfrmMDFeDAEventoRLRetrato : public TfrmMDFeDAEventoRL {
public:
    TfrmMDFeDAEventoRLRetrato();

    static std::unique_ptr<TfrmMDFeDAEventoRL> Criar() { return std::make_unique<TfrmMDFeDAEventoRLRetrato>(); }
    static void Imprimir(TROZuMDFeDAMDFeRL& ADAMDFe, const TInfEventoCollectionItem& AEventoMDFe, const TMDFe* AMDFe) {
        TfrmMDFeDAEventoRL::Imprimir(Criar, ADAMDFe, AEventoMDFe, AMDFe);
    }
    static void SalvarPDF(TROZuMDFeDAMDFeRL& ADAMDFe, const TInfEventoCollectionItem& AEventoMDFe, const TMDFe* AMDFe,
                          const std::string& AFile) {
        TfrmMDFeDAEventoRL::SalvarPDF(Criar, ADAMDFe, AEventoMDFe, AMDFe, AFile);
    }

    // The three title lines and the event block's title of an event kind.
    struct TTitulosEvento {
        TpcnTpEvento Tipo;
        const char* Linha1;
        const char* Linha2;
        const char* Linha3;
        const char* Evento;
    };
    // The row of the kind, or for a kind without one those of a correction letter. Listado tells which.
    static const TTitulosEvento& Titulos(TpcnTpEvento Tipo, bool* Listado = nullptr);

    // The band table: name, kind, design height, the controls and the before-print step.
    struct TLinhaBanda {
        const char* Nome;
        TTipoBanda Tipo;
        double Altura;
        void (*Montar)(TBanda& Banda);                                                    // null: no controls
        void (TfrmMDFeDAEventoRLRetrato::*AntesImprimir)(TBanda& Banda, bool& Imprimir);  // null: always prints
    };

private:
    void rlb_01_TituloBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_02_DocumentoBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_03_EmitenteBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_05_EventoBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_06_DescricaoBeforePrint(TBanda& Banda, bool& Imprimir);
    void rlb_10_SistemaBeforePrint(TBanda& Banda, bool& Imprimir);

    static std::span<const TLinhaBanda> Bandas();
};

}  // namespace mdfe
