/*
 * Links a print component to its CT-e component and works out the folder for its PDFs; the print
 * operations themselves raise until a derived class overrides them. SetROZuCTE changes both ends
 * of the link together, and Notification handles the removal of the partner. AjustarPastaPDF reads
 * through that link, taking the folder rules from the component's file settings and the values
 * from its first document.
 */
#include "fiscal/cte/ROZuCTeDACTEClass.h"

#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/dfe/ROZuDFeLigacao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace cte {

namespace {

// The literal folder of a PDF by the document's model code; 0 means the component's own model. A GTV-e gets
// none.
std::string LiteralDoModelo(TROZuCTe& Componente, int Modelo) {
    switch (Modelo) {
        case 0:
            return Componente.GetNomeModeloDFe();
        case 57:
            return ModeloCTeToNome(moCTe);
        case 67:
            return ModeloCTeToNome(moCTeOS);
        default:
            return "";
    }
}

}  // namespace

void TROZuCTeDACTEClass::SetROZuCTE(TROZuComponent* AValue) {
    // The type check is an argument, so it finishes before TrocarLigacao starts and a wrong type
    // raises with the old link still whole. The two lambdas read and set the partner's end.
    TrocarLigacao(
        *this, FROZuCTe, ParceiroDoTipo<TROZuCTe, EROZuException>(AValue, "DACTE deve ser do tipo TROZuCTE"),
        [](TROZuCTe& C) { return C.DACTE(); }, [](TROZuCTe& C, TROZuCTeDACTEClass* D) { C.SetDACTE(D); });
}

void TROZuCTeDACTEClass::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFeReport::Notification(AComponent, Operation);
    // AjustarPastaPDF tests the link only for null, so a pointer kept after its component is gone
    // would be dereferenced there.
    SoltarSeRemovido(FROZuCTe, AComponent, Operation);
}

void TROZuCTeDACTEClass::ImprimirDACTe(const TCTe* /*ACTE*/) { throw EROZuException("ImprimirDACTE"); }
void TROZuCTeDACTEClass::ImprimirDACTePDF(const TCTe* /*ACTE*/) { throw EROZuException("ImprimirDACTEPDF"); }
void TROZuCTeDACTEClass::ImprimirEVENTO(const TCTe* /*ACTE*/) { throw EROZuException("ImprimirEVENTO"); }
void TROZuCTeDACTEClass::ImprimirEVENTOPDF(const TCTe* /*ACTE*/) { throw EROZuException("ImprimirEVENTOPDF"); }
void TROZuCTeDACTEClass::ImprimirINUTILIZACAO(const TCTe* /*ACTE*/) { throw EROZuException("ImprimirINUTILIZACAO"); }
void TROZuCTeDACTEClass::ImprimirINUTILIZACAOPDF(const TCTe* /*ACTE*/) {
    throw EROZuException("ImprimirINUTILIZACAOPDF");
}

std::string TROZuCTeDACTEClass::AjustarPastaPDF(const std::string& Pasta) {
    if (!FROZuCTe || FROZuCTe->Conhecimentos().Empty()) return Pasta;
    // Only the first document counts: a list with several issuers or emission dates still shares
    // one folder.
    const TCTe& cte = FROZuCTe->Conhecimentos().Items(0).CTe;
    TArquivosConfCTe& arquivos = FROZuCTe->Configuracoes().Arquivos();
    const TDateTime data = arquivos.EmissaoPathCTe ? cte.ide.dhEmi : Now();
    const std::string literal = arquivos.AdicionarLiteral ? LiteralDoModelo(*FROZuCTe, cte.ide.modelo) : "";
    return arquivos.GetPath(Pasta, literal, cte.emit.CNPJ, cte.emit.IE, data, literal);
}

}  // namespace cte
