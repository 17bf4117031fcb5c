#include "fiscal/mdfe/ROZuMDFe.h"

#include "fiscal/dfe/ROZuDFeLigacao.h"
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"

namespace mdfe {

TROZuMDFe::TROZuMDFe() : FManifestos(*this) {}

TROZuMDFe::~TROZuMDFe() = default;

std::unique_ptr<TConfiguracoes> TROZuMDFe::InstanciarConfiguracoes() {
    return std::make_unique<TConfiguracoesMDFe>(this);
}

void TROZuMDFe::SetDAMDFE(TROZuMDFeDAMDFeClass* AValue) {
    TrocarLigacao(
        *this, FDAMDFE, AValue, [](TROZuMDFeDAMDFeClass& D) { return D.ROZuMDFe(); },
        [](TROZuMDFeDAMDFeClass& D, TROZuMDFe* M) { D.SetROZuMDFe(M); });
}

TROZuMDFeDAMDFeClass& TROZuMDFe::DAMDFEAssociado() const {
    if (!FDAMDFE) throw EROZuMDFeException("Componente DAMDFE não associado.");
    return *FDAMDFE;
}

void TROZuMDFe::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFe::Notification(AComponent, Operation);
    SoltarSeRemovido(FDAMDFE, AComponent, Operation);
}

void TROZuMDFe::SetStatus(TStatusROZuMDFe stNewStatus) { MudarStatus(FStatus, stNewStatus); }

void TROZuMDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                            const TStringList* sCC, const TStringList* Anexos, std::istream* StreamMDFe,
                            const std::string& NomeArq, const TStringList* sReplyTo) {
    EnviarEmailSobStatus(FStatus, stMDFeEmail, stMDFeIdle, sPara, sAssunto, sMensagem, sCC, Anexos, StreamMDFe, NomeArq,
                         sReplyTo);
}

}  // namespace mdfe
