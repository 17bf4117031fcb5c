/*
 * Joins a printing component to one MDF-e component and supplies the base behaviour that layout
 * components build on. SetROZuMDFe changes both ends of the link together, and Notification lets
 * go of the pointer when the linked component is removed. AjustarPastaPDF works through that same
 * link, so without it the folder comes back as given.
 */
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"

#include "fiscal/dfe/ROZuDFeLigacao.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace mdfe {

void TROZuMDFeDAMDFeClass::SetROZuMDFe(TROZuComponent* AValue) {
    // The type check is an argument, so it finishes before TrocarLigacao starts: a wrong type
    // raises with FROZuMDFe untouched.
    TrocarLigacao(
        *this, FROZuMDFe, ParceiroDoTipo<TROZuMDFe, EROZuException>(AValue, "DAMDFe deve ser do tipo TROZuMDFe"),
        [](TROZuMDFe& M) { return M.DAMDFE(); }, [](TROZuMDFe& M, TROZuMDFeDAMDFeClass* D) { M.SetDAMDFE(D); });
}

void TROZuMDFeDAMDFeClass::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFeReport::Notification(AComponent, Operation);
    SoltarSeRemovido(FROZuMDFe, AComponent, Operation);
}

void TROZuMDFeDAMDFeClass::ImprimirDAMDFe(const TMDFe* /*AMDFe*/) { throw EROZuException("ImprimirDAMDFe"); }
void TROZuMDFeDAMDFeClass::ImprimirDAMDFePDF(const TMDFe* /*AMDFe*/) { throw EROZuException("ImprimirDAMDFePDF"); }
void TROZuMDFeDAMDFeClass::ImprimirEVENTO(const TMDFe* /*AMDFe*/) { throw EROZuException("ImprimirEVENTO"); }
void TROZuMDFeDAMDFeClass::ImprimirEVENTOPDF(const TMDFe* /*AMDFe*/) { throw EROZuException("ImprimirEVENTOPDF"); }

std::string TROZuMDFeDAMDFeClass::AjustarPastaPDF(const std::string& Pasta) {
    if (!FROZuMDFe || FROZuMDFe->Manifestos().Empty()) return Pasta;
    // Only the first manifest decides the folder, even when the list mixes issuers or dates.
    const TMDFe& mdfe = FROZuMDFe->Manifestos().Items(0).MDFe;
    TArquivosConfMDFe& arquivos = FROZuMDFe->Configuracoes().Arquivos();
    const TDateTime data = arquivos.EmissaoPathMDFe ? mdfe.Ide.dhEmi : Now();
    const std::string literal = FROZuMDFe->GetNomeModeloDFe();
    return arquivos.GetPath(Pasta, literal, mdfe.emit.CNPJCPF, mdfe.emit.IE, data, literal);
}

}  // namespace mdfe
