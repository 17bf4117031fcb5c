#pragma once

// The printing component of the NF-e: the contract between the NF-e component and a layout component that
// prints, or saves as PDF, the auxiliary document (DANFE), the event document and the inutilization document.
// It adds the two-way link with an NF-e component to the printed-document base. The print operations raise
// here; a layout component overrides them. Not thread-safe.

#include <iosfwd>
#include <string>

#include "fiscal/print/base/ROZuDFeReport.h"
#include "fiscal/xml/pcnConversao.h"

namespace nfe {

class TNFe;
class TROZuNFe;

class TROZuDFeDANFeReport : public TROZuDFeReport {
public:
    TROZuDFeDANFeReport() = default;

    // The linked NF-e component, kept in step with its DANFE. Setting a component that is no TROZuNFe raises
    // EROZuNFeException "ROZuDANFE.NFE deve ser do tipo TROZuNFe" and keeps the current link; null unlinks. The
    // component must not be destroyed while it is being set.
    TROZuNFe* ROZuNFe() const { return FROZuNFe; }
    void SetROZuNFe(TROZuComponent* AValue);

    TpcnTipoImpressao TipoDANFE() const { return FTipoDANFE; }
    virtual void SetTipoDANFE(TpcnTipoImpressao Valor);

    bool Cancelada = false;  // true only while ImprimirDANFECancelado prints

    // Null means the documents of the linked component (the DANFE operations), its queued events or its
    // inutilization request. Each raises EROZuNFeException "<operation> não implementado em: <class name>"
    // here; a stream form gives the name of its file form.
    virtual void ImprimirDANFE(const TNFe* ANFe = nullptr);
    // Prints ImprimirDANFE with Cancelada set, cleared afterwards also when it throws.
    virtual void ImprimirDANFECancelado(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumido(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirDANFEResumidoPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirEVENTOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(std::ostream& AStream, const TNFe* ANFe = nullptr);

    // The class name the print operations report; a derived component gives its own.
    virtual std::string NomeClasse() const { return "TROZuDFeDANFeReport"; }

protected:
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

private:
    [[noreturn]] void NaoImplementado(const char* Operacao) const;

    TROZuNFe* FROZuNFe = nullptr;
    TpcnTipoImpressao FTipoDANFE = tiRetrato;
};

}  // namespace nfe
