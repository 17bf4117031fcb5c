#pragma once

// The printing component of the CT-e: the contract between the CT-e component and a layout component that
// prints, or saves as PDF, the auxiliary document (DACTE), the event document and the inutilization document.
// It adds the CT-e print settings to the printed-document base, the two-way link with a CT-e component, and
// the PDF folder split like the XML folders of that component. The six print operations raise here; a layout
// component overrides all six. Not thread-safe.

#include <string>

#include "fiscal/print/base/ROZuDFeReport.h"
#include "fiscal/xml/pcnConversao.h"

namespace cte {

struct TCTe;
class TROZuCTe;

class TROZuCTeDACTEClass : public TROZuDFeReport {
public:
    TROZuCTeDACTEClass() = default;

    bool ImprimirHoraSaida = false;
    std::string ImprimirHoraSaida_Hora;
    TpcnTipoImpressao TipoDACTE = tiSemGeracao;  // copied into ide.tpImp of every new document
    TpcnTamanhoPapel TamanhoPapel = tpA4;
    std::string Protocolo;  // printed instead of the document's own
    bool Cancelada = false;
    bool ExibeResumoCanhoto = false;
    bool EPECEnviado = false;
    TPosRecibo PosCanhoto = prCabecalho;
    bool ImprimeDescPorc = false;

    // The linked CT-e component, kept in step with its DACTE. Setting a component that is no TROZuCTe raises
    // EROZuException "DACTE deve ser do tipo TROZuCTE" and keeps the current link; null unlinks. The component
    // must not be destroyed while it is being set.
    TROZuCTe* ROZuCTE() const { return FROZuCTe; }
    void SetROZuCTE(TROZuComponent* AValue);

    // Null means every document of the linked component (the first two), every queued event (the next two) or
    // the component's inutilization request (the last two). Each raises EROZuException with its own name here.
    virtual void ImprimirDACTe(const TCTe* ACTE);
    virtual void ImprimirDACTePDF(const TCTe* ACTE);
    virtual void ImprimirEVENTO(const TCTe* ACTE);
    virtual void ImprimirEVENTOPDF(const TCTe* ACTE);
    virtual void ImprimirINUTILIZACAO(const TCTe* ACTE);
    virtual void ImprimirINUTILIZACAOPDF(const TCTe* ACTE);

protected:
    // With a linked component that holds documents: the folder below Pasta that the component's file settings
    // give the first document (its issuer's CNPJ and IE, its emission date or today, its model's literal),
    // created; otherwise Pasta unchanged.
    std::string AjustarPastaPDF(const std::string& Pasta) override;
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

private:
    TROZuCTe* FROZuCTe = nullptr;
};

}  // namespace cte
