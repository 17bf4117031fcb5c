#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/ibgemdf.h"
#include "app/mdfe/locmdfe.h"
#include "app/mdfe/locnotas.h"
#include "app/mdfe/regtransp.h"

// The desk's lookup windows. The desk is modal: a window it opens takes input when the desk owns it or when it is
// modal itself.

template <class T>
T* TFRMMDFENEW::JanelaResidente(const char* Classe) {
    if (auto* feita = dynamic_cast<T*>(sessao_.Janela.findChild<QWidget*>(Classe, Qt::FindDirectChildrenOnly)))
        return feita;
    auto* janela = new T(sessao_, this);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    return janela;
}

void TFRMMDFENEW::SelecionarCtes() {
    if (!Aberto("tblmdfe").IsEmpty()) ExigirConteudoAlteravelAntes();
    JanelaResidente<Tfrmlocnotas>("Tfrmlocnotas")->exec();
}

void TFRMMDFENEW::AlterarMotorista() {
    if (!Aberto("tblmdfe").IsEmpty()) ExigirConteudoAlteravelAntes();
    auto* janela = JanelaResidente<Tfrmregtransp>("Tfrmregtransp");
    janela->motorista = "MDFE";
    janela->exec();
}

void TFRMMDFENEW::LocalizarMdfe() { (new Tfrmlocmdfe(sessao_, this))->show(); }

void TFRMMDFENEW::TrocarCidadeCarga() {
    bibge.clear();
    (new Tfrmibgemdf(sessao_, bibge, this))->show();
}

void TFRMMDFENEW::BuscarCidadeDescarga() {
    bibge = "EX";
    (new Tfrmibgemdf(sessao_, bibge, this))->show();
}
