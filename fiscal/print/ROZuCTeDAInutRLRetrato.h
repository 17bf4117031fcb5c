#pragma once

// The A4 portrait inutilization document: a title, the voided range with the authority's status, protocol and
// justification, and a footer on every page with the issuing system's credit. No issuer data is printed.

#include <memory>
#include <string>

#include "fiscal/print/ROZuCTeDAInutRL.h"

namespace cte {

class TfrmCTeDAInutRLRetrato : public TfrmCTeDAInutRL {
public:
    TfrmCTeDAInutRLRetrato();

    static std::unique_ptr<TfrmCTeDAInutRL> Criar() { return std::make_unique<TfrmCTeDAInutRLRetrato>(); }
    static void Imprimir(TROZuCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe, const TCTe* ACTe) {
        TfrmCTeDAInutRL::Imprimir(Criar, ADACTe, AInutCTe, ACTe);
    }
    static void SalvarPDF(TROZuCTeDACTeRL& ADACTe, const TinutCTe& AInutCTe, const TCTe* ACTe,
                          const std::string& AFile) {
        TfrmCTeDAInutRL::SalvarPDF(Criar, ADACTe, AInutCTe, ACTe, AFile);
    }

private:
    void rlb_03_InutilizacaoBeforePrint(TBanda& Banda);
    void rlb_07_RodapeBeforePrint(TBanda& Banda);
};

}  // namespace cte
