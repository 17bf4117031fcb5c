#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "app/base/ArquivosEstacao.h"
#include "app/base/ClientesNFe.h"
#include "app/base/FabricaControles.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/rtl/TextUtil.h"

// The CT-e editor's field and combo handlers, "Ok", the export "ok", "Atualizar", and the wiring of every editor
// control to its handler.

namespace {

// Editing starts only on a row that exists: on an empty dataset it would add a blank row.
void Editar(TDataSet& DataSet) {
    if (DataSet.Active() && !DataSet.IsEmpty()) DataSet.Edit();
}

}  // namespace

void Tfrmnota::EditCnpjCpfExit() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    if (!nota.Active()) return;
    if (ApenasNumeros(nota.FieldByName("Cnpj/Cpf").AsString()).size() == 11)
        combobox1->setEditText(QString::fromUtf8("Venda para Não Contribuinte"));
}

void Tfrmnota::EditValorTotalProdutosChange() { Editar(modulo_.DataSet("tblnota")); }

void Tfrmnota::EditValorTotalNOTAChange() { Editar(modulo_.DataSet("tblnota")); }

void Tfrmnota::DBComboBox2Exit() { Editar(modulo_.DataSet("tblnota")); }

void Tfrmnota::DBComboBox1Exit() {
    if (DBComboBox1->currentText() == "A PRAZO") Seletores().Duplicatas->Mostrar(EdicaoCte());
}

void Tfrmnota::dbgriditensCellClick() { Editar(modulo_.DataSet("tblitensnota")); }

// Whether ticked or not, every line of the record counts again as not included in, nor sent with, an MDF-e.
void Tfrmnota::DBCheckBox8Click() {
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    if (!itens.Active()) return;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        itens.Edit();
        itens.FieldByName("incluidomdfe").SetAsString("0");
        itens.FieldByName("mdfeenviado").SetAsString("0");
        itens.Post();
    }
}

void Tfrmnota::BitBtn18Click() {
    regime = TIniEstacao(TArquivoEstacao::Nota).Ler(chave::TIPONOTA, regime);
    TDataSet& nota = modulo_.DataSet("tblnota");
    ConferirMudanca({"\"Cfop\""});
    Editar(nota);
    if (!nota.Editando()) return;
    nota.FieldByName("Cfop").SetAsString(Utf8Prefixo(combobox1->currentText().toStdString(), 4));
}

void Tfrmnota::BitBtn60Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    if (DBCheckBox6->isChecked()) ConferirMudanca({"\"Cfop\" e \"Cnpj/Cpf\"", true});
    Editar(nota);
    if (!DBCheckBox6->isChecked() || !nota.Editando()) return;
    nota.FieldByName("Cfop").SetAsString("7101");
    nota.FieldByName("Cst").SetAsString("300");
    localFronteira = Prompter().PerguntarOuManter("INFORME SIGLA/ESTADO P/ SAIDA DA MERCADORIA", "LOCAL DA FRONTEIRA",
                                                  localFronteira);
    TField documento = nota.FieldByName("Cnpj/Cpf");
    documento.SetAsString(IDestrangeiro);
    if (documento.AsString().empty()) documento.SetAsString(DocumentoExteriorSemIdentificacao);
    if (IDestrangeiro.empty()) IDestrangeiro = documento.AsString();
    Seletores().Pais->Mostrar(EdicaoCte());
}

// What the record holds typed is stored first; then the record and its lines are read as the server holds them,
// on the same record (a refused save leaves them as they were, and lines still being typed keep them as read).
void Tfrmnota::BitBtn61Click() {
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    TDataSet& nota = modulo_.DataSet("tblnota");
    conexao.StartTransaction();
    try {
        nota.Open();
        nota.ApplyUpdates();
        conexao.Commit();
    } catch (...) {
        if (conexao.EmTransacao()) conexao.Rollback();
        throw;
    }
    nota.AbrirOuReler();  // its lines follow it
}

// Buttons run their handler through Executar (the failure in the error box); leaving a field runs its handler
// the same way.
void Tfrmnota::LigarEventosEditor() {
    const std::pair<QPushButton*, void (Tfrmnota::*)()> botoes[] = {
        {BitBtn4, &Tfrmnota::BitBtn4Click},     {BtIncluir, &Tfrmnota::BtIncluirClick},
        {BitBtn5, &Tfrmnota::BitBtn5Click},     {BitBtn3, &Tfrmnota::BitBtn3Click},
        {BtExcluir, &Tfrmnota::BtExcluirClick}, {BitBtn23, &Tfrmnota::BitBtn23Click},
        {BitBtn12, &Tfrmnota::BitBtn12Click},   {BitBtn61, &Tfrmnota::BitBtn61Click},
        {BitBtn18, &Tfrmnota::BitBtn18Click},   {BitBtn1, &Tfrmnota::BitBtn1Click},
        {BitBtn60, &Tfrmnota::BitBtn60Click},   {BitBtn32, &Tfrmnota::BitBtn32Click},
        {BitBtn36, &Tfrmnota::BitBtn36Click},   {BitBtn68, &Tfrmnota::BitBtn68Click},
        {BitBtn48, &Tfrmnota::BitBtn48Click},   {BitBtn50, &Tfrmnota::BitBtn50Click},
        {BitBtn49, &Tfrmnota::BitBtn49Click},   {BitBtn20, &Tfrmnota::BitBtn20Click},
        {BitBtn39, &Tfrmnota::BitBtn39Click},   {BitBtn56, &Tfrmnota::BitBtn56Click},
        {BitBtn7, &Tfrmnota::BitBtn7Click},     {btniten2, &Tfrmnota::btniten2Click},
        {BitBtn55, &Tfrmnota::BitBtn55Click},   {BitBtn33, &Tfrmnota::BitBtn33Click},
        {BitBtn34, &Tfrmnota::BitBtn34Click},   {Regravaplanilha, &Tfrmnota::RegravaplanilhaClick},
        {BitBtn62, &Tfrmnota::BitBtn62Click},
    };
    for (const auto& [botao, handler] : botoes) {
        const std::string nome = botao->text().remove('&').toStdString();
        connect(botao, &QPushButton::clicked, this, [this, nome, handler] { Executar(nome.c_str(), handler); });
    }
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { Executar("?", &Tfrmnota::SpeedButton3Click); });
    connect(DBCheckBox8, &QCheckBox::clicked, this, [this] { Executar("Gerar MDFE", &Tfrmnota::DBCheckBox8Click); });
    connect(dbgriditens, &QTableView::clicked, this,
            [this] { Executar("Notas fiscais", &Tfrmnota::dbgriditensCellClick); });
    connect(EditNotaFiscal, &QLineEdit::textChanged, this,
            [this] { Executar("Numero CTE", &Tfrmnota::EditNotaFiscalChange); });
    // Values the user types put the record into editing; values shown by moving do not.
    connect(EditValorTotalProdutos, &QLineEdit::textEdited, this,
            [this] { Executar("Valor Liquido", &Tfrmnota::EditValorTotalProdutosChange); });
    connect(EditValorTotalNOTA, &QLineEdit::textEdited, this,
            [this] { Executar("ValorTotalCTE", &Tfrmnota::EditValorTotalNOTAChange); });

    const std::pair<QWidget*, void (Tfrmnota::*)()> saidas[] = {
        {EditNotaFiscal, &Tfrmnota::EditNotaFiscalExit},
        {EditCnpjCpf, &Tfrmnota::EditCnpjCpfExit},
        {DBComboBox2, &Tfrmnota::DBComboBox2Exit},
        {DBComboBox1, &Tfrmnota::DBComboBox1Exit},
        {DBEdit31, &Tfrmnota::AtualizarTelefoneDestinatario},
        {DBEdit17, &Tfrmnota::AtualizarTelefoneContato},
        {DBEdit22, &Tfrmnota::AtualizarTelefoneContato},
        {DBEdit23, &Tfrmnota::AtualizarTelefoneContato},
        {DBEdit39, &Tfrmnota::AtualizarTelefoneContato},
        {DBEdit10, &Tfrmnota::AtualizarTelefoneContato},
    };
    // A failure on leaving a box is told under the box's caption.
    for (const auto& [controle, handler] : saidas)
        controles::AoSair(controle, [this, nome = controle->accessibleName().toStdString(), handler] {
            Executar(nome.c_str(), handler);
        });
}
