/*
 * Fills the window registry with one maker per back-office class. Registration only stores the
 * makers; a window and its data module are looked up when a maker runs with an owner. Four of the
 * registrations also plug the new window into the CT-e editor's pickers through an adapter object.
 */
#include "app/backoffice/JanelasRetaguarda.h"

#include <memory>

#include "app/backoffice/fimdemes/Frm_SPEDPisCofins.h"
#include "app/backoffice/financeiro/ALTERAVALOR.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/CANCELAMENTO.h"
#include "app/backoffice/financeiro/CONSULTA1.h"
#include "app/backoffice/financeiro/DATA.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/backoffice/financeiro/LOCLANCA.h"
#include "app/backoffice/financeiro/locforn.h"
#include "app/backoffice/relatorios/RELNOTAS.h"
#include "app/backoffice/relatorios/relctes.h"
#include "app/backoffice/seletores/LISTNOTAS.h"
#include "app/backoffice/seletores/LOCPED.h"
#include "app/backoffice/seletores/NOTAIMPORTACAO.h"
#include "app/backoffice/seletores/Registro1.h"
#include "app/backoffice/seletores/Registropresumido1.h"
#include "app/backoffice/seletores/ValesDoCte.h"
#include "app/backoffice/seletores/paisexportacao.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"

namespace {

template <class TJanela>
void Registrar(const char* Classe) {
    // The session is read inside the maker, so registering needs neither a main window nor a data
    // module yet. The owner passed later must lead to a session.
    RegistrarJanela(Classe, [](QWidget* Dono) -> QWidget* { return new TJanela(SessaoDaJanela(Dono).Modulo, Dono); });
}

// A window that, made for the main window, also serves the CT-e editor: Papel puts its role into the editor's
// pickers.
template <class TJanela>
void RegistrarComPapel(const char* Classe, void (*Papel)(TSeletoresCte& Seletores, TJanela* Janela)) {
    // Papel is captured by value because the maker runs after this function has returned.
    RegistrarJanela(Classe, [Papel](QWidget* Dono) -> QWidget* {
        const TSessaoFiscal sessao = SessaoDaJanela(Dono);
        auto* janela = new TJanela(sessao.Modulo, Dono);
        // Only a window owned directly by the main window takes the role; one made for another
        // owner leaves the editor's pickers alone.
        if (Dono == &sessao.Janela) Papel(sessao.Seletores, janela);
        return janela;
    });
}

}  // namespace

void RegistrarJanelasRetaguarda() {
    // The text is the lookup key. Some keys, such as "Tfrmlanca1", are repeated in the start-up
    // table of app/Programa.cpp; others, such as this one, are not there and are made only on
    // request.
    Registrar<TFRMSINTEGRA>("TFRMSINTEGRA");
    Registrar<Tfrmlanca1>("Tfrmlanca1");
    Registrar<TFRMLOCLANCA>("TFRMLOCLANCA");
    Registrar<TfrmlocFORN>("TfrmlocFORN");
    Registrar<TFRMBAIXA>("TFRMBAIXA");
    Registrar<TFRMALTERAVALOR>("TFRMALTERAVALOR");
    Registrar<TFRMDATA>("TFRMDATA");
    Registrar<TFRMCANCELAMENTO>("TFRMCANCELAMENTO");
    Registrar<TFRMCONSULTA1>("TFRMCONSULTA1");
    Registrar<TFRMRELNOTAS>("TFRMRELNOTAS");
    Registrar<TFRMNOTAIMPORTACAO>("TFRMNOTAIMPORTACAO");
    Registrar<TfrmrelCtes>("TfrmrelCtes");
    Registrar<TFrmSPEDPisCofins>("TFrmSPEDPisCofins");
    Registrar<Tfrmvales>("Tfrmvales");
    Registrar<TFRMLOCPED>("TFRMLOCPED");
    // Naming the window type explicitly lets the lambda convert to the function pointer Papel, so
    // these lambdas must capture nothing.
    RegistrarComPapel<Tfrmdupli>("Tfrmdupli", [](TSeletoresCte& S, Tfrmdupli* J) {
        // Making the window again for the main window replaces the earlier adapter, so the role
        // follows the newest window.
        S.Duplicatas = std::make_unique<TJanelaDuplicatasRetaguarda>(J);
    });
    RegistrarComPapel<Tfrmregistro1>("Tfrmregistro1", [](TSeletoresCte& S, Tfrmregistro1* J) {
        S.Clientes = std::make_unique<TSeletorClientesRetaguarda>(J);
    });
    // The country picker, made anew on each call, comes with the presumed-profit picker that opens it too.
    RegistrarComPapel<Tfrmregistropresumido1>(
        "Tfrmregistropresumido1", [](TSeletoresCte& S, Tfrmregistropresumido1* J) {
            S.ClientesPresumido = std::make_unique<TSeletorClientesPresumidoRetaguarda>(J);
            S.Pais = std::make_unique<TSeletorPaisRetaguarda>();
        });
    RegistrarComPapel<TFRMLISTNOTAS>("TFRMLISTNOTAS", [](TSeletoresCte& S, TFRMLISTNOTAS* J) {
        S.ListaCtes = std::make_unique<TListaCtesRetaguarda>(J);
    });
}
