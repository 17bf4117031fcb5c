#include "app/backoffice/JanelasRetaguarda.h"

#include <memory>

#include "app/backoffice/ALTERAVALOR.h"
#include "app/backoffice/BAIXA.h"
#include "app/backoffice/CANCELAMENTO.h"
#include "app/backoffice/CONSULTA1.h"
#include "app/backoffice/DATA.h"
#include "app/backoffice/Frm_SPEDPisCofins.h"
#include "app/backoffice/LANCA1.h"
#include "app/backoffice/LOCLANCA.h"
#include "app/backoffice/RELNOTAS.h"
#include "app/backoffice/SINTEGRA.h"
#include "app/backoffice/dupli.h"
#include "app/backoffice/locforn.h"
#include "app/backoffice/relctes.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"

namespace {

template <class TJanela>
void Registrar(const char* Classe) {
    RegistrarJanela(Classe, [](QWidget* Dono) -> QWidget* { return new TJanela(SessaoDaJanela(Dono).Modulo, Dono); });
}

}  // namespace

void RegistrarJanelasRetaguarda() {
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
    Registrar<TfrmrelCtes>("TfrmrelCtes");
    Registrar<TFrmSPEDPisCofins>("TFrmSPEDPisCofins");
    // Made for the main window, the instalment window also serves the CT-e editor's payment condition.
    RegistrarJanela("Tfrmdupli", [](QWidget* Dono) -> QWidget* {
        const TSessaoFiscal sessao = SessaoDaJanela(Dono);
        auto* janela = new Tfrmdupli(sessao.Modulo, Dono);
        if (Dono == &sessao.Janela) sessao.Seletores.Duplicatas = std::make_unique<TJanelaDuplicatasRetaguarda>(janela);
        return janela;
    });
}
