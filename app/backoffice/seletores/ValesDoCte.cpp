/*
 * Offers a window with one button per paper voucher of the current CT-e and previews the chosen
 * one. BotoesVales drives the constructor and ties each button to its TVale, while Colunas says
 * which dataset supplies each value. A press takes the time, gathers the current rows into a
 * TDadosVale, lets MontarVale lay out a fresh report and hands the prepared pages to the preview.
 * No dataset is read before a press, so each preview reflects the rows as they stand then.
 */
#include "app/backoffice/seletores/ValesDoCte.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/backoffice/seletores/ValesFrete.h"
#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/report/Relatorio.h"
#include "platform/report/ServicoImpressao.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"

namespace {

struct TBotaoVale {
    // A pointer to member, so the constructor's loop can store each new button in its own public
    // field of the window.
    QPushButton* Tfrmvales::*Botao;
    const char* Nome;
    const char* Texto;
    TVale Vale;
};
constexpr TBotaoVale BotoesVales[] = {
    {&Tfrmvales::btnMiniBranco, "btnMiniBranco", "Imprimir Mini Vale em brnaco", TVale::ComprovantesEmBranco},
    {&Tfrmvales::btnMiniNormal, "btnMiniNormal", "Imprimir Mini Vale Normal", TVale::Comprovantes},
    {&Tfrmvales::btnMaiorBranco, "btnMaiorBranco", "Imprimir vale Maior em Branco", TVale::RecibosEmBranco},
    {&Tfrmvales::btnMaiorDuasVias, "btnMaiorDuasVias", "Imprimir Vale Maior Normal 2 vias", TVale::RecibosDuasVias},
    {&Tfrmvales::btnMaiorUmaVia, "btnMaiorUmaVia", "Imprimir Vale Maior 1 via", TVale::ReciboUmaVia},
};

// The columns the vouchers print and the dataset each comes from.
constexpr std::pair<const char*, const char*> Colunas[] = {
    {"tblnota", "NotaFiscal"},  {"tblnota", "nomecliente"}, {"tblnota", "Campo3"},
    {"tblnota", "Campo1"},      {"tblnota", "Obs1"},        {"tblitensnota", "Descprod"},
    {"tblitensnota", "FCI"},    {"tblitensnota", "Modbc"},  {"tblitensnota", "LocalEstoque"},
    {"tblitensnota", "Qte"},    {"tblitensnota", "COMB"},   {"tblempresa", "Fantasia"},
    {"tblempresa", "Endereco"}, {"tblempresa", "Num"},      {"tblempresa", "Bairro"},
    {"tblempresa", "Cidade"},   {"tblempresa", "Estado"},   {"tblempresa", "Telefone"},
};

// The values of the current rows; a dataset without one gives empty values.
TDadosVale DadosAtuais(Tfrmmodule& M) {
    TDadosVale dados;
    for (const auto& [tabela, coluna] : Colunas) {
        // The result is keyed by column name alone, so a name may stand only once in Colunas
        // whatever its table; a second one would overwrite the first.
        TDataSet& d = M.DataSet(tabela);
        dados[coluna] = d.Active() && !d.IsEmpty() ? d.FieldByName(coluna).AsString() : std::string();
    }
    return dados;
}

std::string Carimbo(TDateTime Agora) {
    return DataCurtaSistema(Agora) + " - " + FormatarDataSistema(ConfiguracaoFormato().HoraLonga, Agora);
}

}  // namespace

Tfrmvales::Tfrmvales(Tfrmmodule& Modulo, QWidget* Dono) : QDialog(Dono), modulo_(Modulo) {
    setObjectName("Tfrmvales");
    setWindowTitle("Vales");
    auto* layout = new QVBoxLayout(this);
    for (const TBotaoVale& b : BotoesVales) {
        QPushButton* botao = controles::Botao(b.Nome, b.Texto, this);
        botao->setMinimumHeight(36);
        this->*b.Botao = botao;
        layout->addWidget(botao);
        connect(botao, &QPushButton::clicked, this, [this, vale = b.Vale] {
            // The stamp is the moment of the press, taken before the rows are read. It joins the
            // values under "Carimbo", a key that no entry of Colunas uses.
            carimbo_ = Carimbo(Now());
            ExecutarMostrandoErro([&] {
                TDadosVale dados = DadosAtuais(modulo_);
                dados["Carimbo"] = carimbo_;
                TRelatorio relatorio;
                MontarVale(relatorio, vale, dados);
                TTrabalhoImpressao trabalho;
                trabalho.Nome = relatorio.Titulo;
                trabalho.TituloPreview = relatorio.TituloPreview;
                trabalho.SalvarPDF = true;
                ServicoImpressao().Visualizar(relatorio.Preparar(), trabalho);
            });
        });
    }
    resize(340, 240);
}
