#pragma once

// The printing component of the MDF-e: the contract between the MDF-e component and a layout component that
// prints, or saves as PDF, the auxiliary document (DAMDFE) and the event document. It adds the DAMDFE print
// settings to the printed-document base, the two-way link with an MDF-e component, and the PDF folder split like
// the manifest folders of that component. The four print operations raise here; a layout component overrides
// them. Not thread-safe.

#include <cstdint>
#include <set>
#include <string>

#include "fiscal/print/base/ROZuDFeReport.h"
#include "fiscal/xml/pcnConversao.h"

namespace mdfe {

class TMDFe;
class TROZuMDFe;

enum TDadosExtrasMDFe : uint8_t { deValorTotal, deRelacaoDFe };
using TConjuntoDadosExtrasMDFe = std::set<TDadosExtrasMDFe>;

class TROZuMDFeDAMDFeClass : public TROZuDFeReport {
public:
    TROZuMDFeDAMDFeClass() = default;

    bool ImprimeHoraSaida = false;
    std::string ImprimeHoraSaida_Hora;
    TpcnTipoImpressao TipoDAMDFe = tiSemGeracao;
    TpcnTamanhoPapel TamanhoPapel = tpA4;  // the layout is A4 whatever this says
    std::string Protocolo;                 // printed instead of the manifest's own
    bool Cancelada = false;
    bool Encerrado = false;  // the closed mark, printed on an authorized manifest only
    TConjuntoDadosExtrasMDFe ImprimeDadosExtras = {deValorTotal, deRelacaoDFe};
    bool ExibirMunicipioDescarregamento = false;

    // The linked MDF-e component, kept in step with its DAMDFE. Setting a component that is no TROZuMDFe raises
    // EROZuException "DAMDFe deve ser do tipo TROZuMDFe" and keeps the current link; null unlinks. The component
    // must not be destroyed while it is being set.
    TROZuMDFe* ROZuMDFe() const { return FROZuMDFe; }
    void SetROZuMDFe(TROZuComponent* AValue);

    // Null means every manifest of the linked component (the first two) or every queued event (the last two).
    // Each raises EROZuException with its own name here.
    virtual void ImprimirDAMDFe(const TMDFe* AMDFe);
    virtual void ImprimirDAMDFePDF(const TMDFe* AMDFe);
    virtual void ImprimirEVENTO(const TMDFe* AMDFe);
    virtual void ImprimirEVENTOPDF(const TMDFe* AMDFe);

protected:
    // With a linked component that holds manifests: the folder below Pasta that the component's file settings
    // give the first manifest (its issuer's CNPJ or CPF and IE, its emission date or today, the literal "MDFe"),
    // created; otherwise Pasta unchanged.
    std::string AjustarPastaPDF(const std::string& Pasta) override;
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

private:
    TROZuMDFe* FROZuMDFe = nullptr;
};

}  // namespace mdfe
