#include "fiscal/nfe/ROZuDFeDANFeReport.h"

#include "fiscal/dfe/ROZuDFeLigacao.h"
#include "fiscal/nfe/ROZuNFe.h"

namespace nfe {

void TROZuDFeDANFeReport::SetROZuNFe(TROZuComponent* AValue) {
    TrocarLigacao(
        *this, FROZuNFe, ParceiroDoTipo<TROZuNFe, EROZuNFeException>(AValue, "ROZuDANFE.NFE deve ser do tipo TROZuNFe"),
        [](TROZuNFe& N) { return N.DANFE(); }, [](TROZuNFe& N, TROZuDFeDANFeReport* D) { N.SetDANFE(D); });
}

void TROZuDFeDANFeReport::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFeReport::Notification(AComponent, Operation);
    SoltarSeRemovido(FROZuNFe, AComponent, Operation);
}

void TROZuDFeDANFeReport::SetTipoDANFE(TpcnTipoImpressao Valor) { FTipoDANFE = Valor; }

void TROZuDFeDANFeReport::NaoImplementado(const char* Operacao) const {
    throw EROZuNFeException(std::string(Operacao) + " não implementado em: " + NomeClasse());
}

void TROZuDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe) {
    Cancelada = true;
    try {
        ImprimirDANFE(ANFe);
    } catch (...) {
        Cancelada = false;
        throw;
    }
    Cancelada = false;
}

void TROZuDFeDANFeReport::ImprimirDANFE(const TNFe*) { NaoImplementado("ImprimirDANFE"); }
void TROZuDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) { NaoImplementado("ImprimirDANFEResumido"); }
void TROZuDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TROZuDFeDANFeReport::ImprimirDANFEPDF(std::ostream&, const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TROZuDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) { NaoImplementado("ImprimirDANFEResumidoPDF"); }
void TROZuDFeDANFeReport::ImprimirDANFEResumidoPDF(std::ostream&, const TNFe*) {
    NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TROZuDFeDANFeReport::ImprimirEVENTO(const TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TROZuDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TROZuDFeDANFeReport::ImprimirEVENTOPDF(std::ostream&, const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TROZuDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TROZuDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TROZuDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::ostream&, const TNFe*) {
    NaoImplementado("ImprimirINUTILIZACAOPDF");
}

}  // namespace nfe
