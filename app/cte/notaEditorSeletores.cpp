/*
 * Opens the pickers that fill the CT-e being edited, and starts the reading of a processed CT-e
 * file. Each picker receives the bundle built by EdicaoCte, which ties it to the window's
 * datasets, members and callbacks. The client, carrier and city handlers call ConferirMudanca
 * before their picker opens. The city lookup is the one whose result is written to the record
 * here, after it closes.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

#include "app/base/ArquivosEstacao.h"
#include "app/base/ChaveCteProcessado.h"
#include "app/base/GravacoesCTe.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SessaoFiscal.h"
#include "app/cte/nota.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "platform/rtl/TextUtil.h"

// The CT-e editor's pickers (client, carrier, contact, city), and the loader of a processed CT-e file.

void Tfrmnota::BitBtn1Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    RegistrarAcao("Editando CTE ", nota.Active() ? nota.FieldByName("NotaFiscal").AsString() : std::string());
    const TIniEstacao ini(TArquivoEstacao::Nota);
    regime = ini.Ler(chave::TIPONOTA, regime);
    const TTaxasCliente taxas{ini.Ler(chave::ICMSREG), ini.Ler(chave::PISREG), ini.Ler(chave::CONFINSREG)};
    // The comparison is exact: with a regime other than these two spellings nothing is checked and
    // no picker opens.
    if (regime == "PRESUMIDO" || regime == "SIMPLES") ConferirMudanca(MudancaRemetente);
    if (regime == "PRESUMIDO")
        Seletores().ClientesPresumido->Mostrar(EdicaoCte(), taxas);
    else if (regime == "SIMPLES")
        Seletores().Clientes->Mostrar(EdicaoCte(), "CLI", taxas);
}

// The entries are matched by position, and several neighbours are strings, so two swapped ones
// would still compile. The callbacks capture the window and read its controls when called, not
// when the bundle is built.
TEdicaoCte Tfrmnota::EdicaoCte() {
    return {*this,
            modulo_.DataSet("tblnota"),
            modulo_.DataSet("tblitensnota"),
            cMunIni1,
            xmun1,
            ufmun1,
            codmunnormal,
            cidadenormal,
            ufnormal,
            codestnormal,
            IDestrangeiro,
            localFronteira,
            codpaisext,
            paisext,
            [this](const std::string& Natureza) { combobox1->setEditText(QString::fromStdString(Natureza)); },
            [this] { return combobox1->currentText().toStdString(); },
            [this] { return PadroesAtuais(); },
            [this](const std::string& Acao, const std::string& Numero) { RegistrarAcao(Acao, Numero); },
            [this](const std::string& Classe) { return Janela(Classe); },
            [this](const TMudancaDocumentoCTe& Mudanca) { ConferirMudanca(Mudanca); }};
}

void Tfrmnota::ConferirMudanca(const TMudancaDocumentoCTe& Mudanca, bool NaTransacao) {
    ConferirMudancaDocumentoCTe(modulo_, modulo_.DataSet("tblnota"), AmbienteEscolhido(), EstacaoAtual(usuario),
                                Mudanca, NaTransacao);
}

TPadroesCte Tfrmnota::PadroesAtuais() const {
    const auto texto = [](const QLineEdit* Edit) { return Edit->text().toStdString(); };
    // A combo with nothing chosen has index -1; the prompt text then stands in for the type.
    return {combotiponota->currentIndex() < 0 ? "DEFINA O TIPO" : combotiponota->currentText().toStdString(),
            texto(ALIQPIS),
            texto(ALIQCONFINS),
            texto(CODIPI1),
            texto(CODPIS1),
            texto(CODCOFINS1)};
}

// The carrier's ANTT (its RNTRC) goes into the document.
void Tfrmnota::BitBtn32Click() {
    ConferirMudanca({"\"ANTT\""});
    Seletores().Transportador->Mostrar(EdicaoCte(), "");
}

void Tfrmnota::BitBtn36Click() { Seletores().Contato->Mostrar(EdicaoCte()); }

// The values of an earlier pick or save left in cMunIni1, xmun1 and ufmun1 are written too when the lookup
// closes without a pick.
void Tfrmnota::BitBtn68Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    nota.Open();
    ConferirMudanca({"o município do remetente"});
    const auto campo = [&](const char* Nome) { return nota.FieldByName(Nome).AsString(); };
    // Taken from the record before EdicaoCte is built, so the lookup starts from the city the
    // record has now.
    codmunnormal = campo("Codcidade");
    cidadenormal = campo("Municipio");
    ufnormal = campo("Uf");
    codestnormal = campo("Codest");
    Seletores().Cidade->MostrarModal(EdicaoCte());
    // Without a record, Edit would add a blank row.
    if (nota.IsEmpty()) return;
    nota.Edit();
    if (!cMunIni1.empty()) {
        nota.FieldByName("Codcidade").SetAsString(cMunIni1);
        // The first two digits of a municipality code are its state's: "3550308" gives "35".
        nota.FieldByName("Codest").SetAsString(Utf8Prefixo(cMunIni1, 2));
    }
    if (!xmun1.empty()) nota.FieldByName("Municipio").SetAsString(xmun1);
    if (!ufmun1.empty()) nota.FieldByName("Uf").SetAsString(ufmun1);
}

void Tfrmnota::BitBtn48Click() {
    // The bar runs from 0 to 100 (MontarBotoesCte); Qt ignores a value outside that range.
    LerChaveCteProcessado(Sessao(), [this](int Valor) { Gauge1->setValue(Valor); });
}
